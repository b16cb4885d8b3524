#include "ctl/WatchFormat.h"

#include "common/NumberText.h"
#include "common/StatusLine.h"
#include "ctl/CtlTexts.h"
#include "ctl/MaskText.h"
#include "live/AnalogPoll.h"
#include "live/StatusRegister.h"

using namespace texts::ctl;

QString IsoLocalTime(const QDateTime& time) {
  return CsvTime(*CsvDialectNamed(QString()), time);
}

QString ValueWithUnit(const TCommandBytes& bytes, const QString& unit, const QLocale& locale) {
  return ValueText(bytes, locale) + u' ' + unit;
}

QString StatusBitsText(uint32_t statusRegister) {
  QStringList names;
  for (int n = 0; n < 32; ++n) {
    if ((statusRegister >> n & 1) && StatusBitNames()[n] != QStringLiteral("---"))
      names << StatusBitNames()[n];
  }
  return names.join(u' ');
}

QString CsvHeader(const CsvDialect& dialect, const WatchUnits& u) {
  QStringList f{QStringLiteral("time"), QStringLiteral("elapsed_ms")};
  for (size_t i = 0; i < u.inputs.size(); ++i)
    f << QStringLiteral("ain%1 [%2]").arg(u.inputs[i]).arg(u.ain[i]);
  f << QStringLiteral("temperature [%1]").arg(u.temperature) << QStringLiteral("din")
    << QStringLiteral("status") << QStringLiteral("error");
  return CsvLine(dialect, f);
}

QString CsvRow(const CsvDialect& dialect, const QDateTime& time, int64_t elapsedMs,
               const WatchSample& s, const WatchUnits& u, const QString& errorText) {
  QStringList f{CsvTime(dialect, time), QString::number(elapsedMs)};
  if (s.status == 0) {
    for (const TCommandBytes& ain : s.ain) f << ValueText(ain, dialect.locale);
    f << ValueText(s.temperature, dialect.locale) << MaskText(s.din) << MaskText(s.statusRegister)
      << QString();
  } else {
    for (size_t i = 0; i < u.inputs.size() + 3; ++i) f << QString();
    f << errorText;
  }
  return CsvLine(dialect, f);
}

QString WatchLine(const QDateTime& time, const WatchSample& s, const WatchUnits& u,
                  const QString& errorText, const QLocale& locale) {
  const QString when = time.toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz"));
  if (s.status != 0) return when + QStringLiteral("  ") + errorText;
  QString line = when;
  for (size_t i = 0; i < s.ain.size(); ++i)
    line += QStringLiteral("  AIN%1 ").arg(u.inputs[i]) + ValueWithUnit(s.ain[i], u.ain[i], locale);
  const QString bits = StatusBitsText(s.statusRegister);
  return line + QStringLiteral("  ") + kWatchTemperature + u' ' +
         ValueWithUnit(s.temperature, u.temperature, locale) + QStringLiteral("  DIN ") +
         MaskText(s.din) + QStringLiteral("  status ") + MaskText(s.statusRegister) +
         (bits.isEmpty() ? QString() : QStringLiteral(" (") + bits + u')');
}

QString WatchSummary(const ExchangeStats& stats, uint8_t kind) {
  QString out = kSummarySent.arg(stats.Sent()) + kSummaryAnswered.arg(stats.Answered());
  if (stats.Refused() > 0) out += kSummaryRefused.arg(stats.Refused());
  out += kSummaryRetries.arg(stats.Retries());
  for (const auto& [status, count] : stats.Failures())
    out += kSummaryFailures.arg(status).arg(StatusLine(kind, status)).arg(count);
  return out + kSummaryLoss.arg(NumberText(stats.LossPercent(), 1, 8, QLocale::c())) +
         kSummarySlowest.arg(NumberText(stats.SlowestMicros() / 1000.0, 1, 8, QLocale::c()));
}
