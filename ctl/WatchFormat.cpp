/*
 * Turns the sample of one tick and the counters of a whole run into text, without reading the
 * module or keeping state between calls. A tick's line starts with the time and then holds either
 * the error text or the readings, depending on the sample's status. Measured values follow the
 * caller's locale, whereas the summary's loss and slowest time use the C locale.
 */
#include "ctl/WatchFormat.h"

#include "common/MaskText.h"
#include "common/NumberText.h"
#include "common/StatusLine.h"
#include "ctl/CtlTexts.h"
#include "live/StatusRegister.h"
#include "live/ValueWord.h"

using namespace texts::ctl;

// The time passes through as milliseconds since the epoch, so the zone set in the QDateTime has no
// influence. The clock is new on each call and carries nothing over.
QString IsoLocalTime(const QDateTime& time) {
  TCsvClock clock;
  return clock.Time(MachineCsv(), time.toMSecsSinceEpoch());
}

QString ValueWithUnit(uint32_t raw, const QString& unit, const QLocale& locale) {
  return RawText(raw, locale) + u' ' + unit;
}

// Set bits whose table entry is "---" have no name and are skipped; if no named bit is set, the
// result is empty, which WatchLine uses to leave out the parentheses.
QString StatusBitsText(uint32_t statusRegister) {
  QStringList names;
  for (int n = 0; n < 32; ++n) {
    if ((statusRegister >> n & 1) && StatusBitNames()[n] != QStringLiteral("---"))
      names << StatusBitNames()[n];
  }
  return names.join(u' ');
}

QString WatchLine(const QDateTime& time, const WatchSample& s, const WatchColumns& c,
                  const QString& errorText, const QLocale& locale, std::optional<uint8_t> address) {
  QString when = time.toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz"));
  // Padded to three characters, so addresses 7 and 255 take the same width and the columns of
  // several modules line up.
  if (address) when += QStringLiteral("  ") + kWatchAddress.arg(*address, 3);
  // A failed sample may be partly filled, for example with analog values but no status register,
  // so none of its readings are shown.
  if (s.status != 0) return when + QStringLiteral("  ") + errorText;
  QString line = when;
  for (int ch = 0; ch < kAnalogInputCount; ++ch) {
    // Goes by the channels actually read in this sample, not by those listed in the columns. The
    // temperature below is printed regardless.
    if (HasChannel(s.values.read, ch))
      line +=
          QStringLiteral("  AIN%1 ").arg(ch) + ValueWithUnit(s.values.raw[ch], c.units[ch], locale);
  }
  const QString bits = StatusBitsText(s.statusRegister);
  return line + QStringLiteral("  ") + kWatchTemperature + u' ' +
         ValueWithUnit(s.values.raw[kTemperatureChannel], c.units[kTemperatureChannel], locale) +
         QStringLiteral("  DIN ") + MaskText(s.din) + QStringLiteral("  status ") +
         MaskText(s.statusRegister) +
         (bits.isEmpty() ? QString() : QStringLiteral(" (") + bits + u')');
}
QString WatchSummary(const ExchangeStats& stats, uint8_t kind) {
  QString out = kSummarySent.arg(stats.Sent()) + kSummaryAnswered.arg(stats.Answered());
  if (stats.Refused() > 0) out += kSummaryRefused.arg(stats.Refused());
  out += kSummaryRetries.arg(stats.Retries());
  for (const auto& [status, count] : stats.Failures())
    out += kSummaryFailures.arg(status).arg(StatusLine(kind, status)).arg(count);
  // Dividing by 1000.0 keeps the fraction: 12345 microseconds go in as 12.345 milliseconds.
  return out + kSummaryLoss.arg(NumberText(stats.LossPercent(), 1, 8, QLocale::c())) +
         kSummarySlowest.arg(NumberText(stats.SlowestMicros() / 1000.0, 1, 8, QLocale::c()));
}
