#include "ctl/WatchFormat.h"

#include "common/NumberText.h"
#include "common/StatusLine.h"
#include "ctl/MaskText.h"
#include "live/AnalogPoll.h"
#include "live/StatusRegister.h"

QString CsvField(const QString& text) {
  if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')) return text;
  QString t = text;
  return u'"' + t.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString IsoLocalTime(const QDateTime& time) {
  const QDateTime local = time.toLocalTime();
  return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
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

QString CsvHeader(const WatchUnits& u) {
  return QStringLiteral("time,elapsed_ms,ain0 [%1],temperature [%2],din,status,error")
      .arg(u.ain, u.temperature);
}

QString CsvRow(const QDateTime& time, int64_t elapsedMs, const WatchSample& s,
               const QString& errorText) {
  QStringList f{IsoLocalTime(time), QString::number(elapsedMs)};
  if (s.status == 0) {
    const QLocale c = QLocale::c();
    f << ValueText(s.ain, c) << ValueText(s.temperature, c) << MaskText(s.din)
      << MaskText(s.statusRegister) << QString();
  } else {
    f << QString() << QString() << QString() << QString() << CsvField(errorText);
  }
  return f.join(u',');
}

QString WatchLine(const QDateTime& time, const WatchSample& s, const WatchUnits& u,
                  const QString& errorText, const QLocale& locale) {
  const QString when = time.toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz"));
  if (s.status != 0) return when + QStringLiteral("  ") + errorText;
  const QString bits = StatusBitsText(s.statusRegister);
  return when + QStringLiteral("  AIN0 ") + ValueWithUnit(s.ain, u.ain, locale) +
         QStringLiteral("  teplota ") + ValueWithUnit(s.temperature, u.temperature, locale) +
         QStringLiteral("  DIN ") + MaskText(s.din) + QStringLiteral("  status ") +
         MaskText(s.statusRegister) +
         (bits.isEmpty() ? QString() : QStringLiteral(" (") + bits + u')');
}

QString WatchSummary(const ExchangeStats& stats, uint8_t kind) {
  QString out = QStringLiteral("Požadavků odesláno: %1\nOdpovědí: %2\n")
                    .arg(stats.Sent())
                    .arg(stats.Answered());
  for (const auto& [status, count] : stats.Failures())
    out +=
        QStringLiteral("Chyby (%1):%2: %3\n").arg(status).arg(StatusLine(kind, status)).arg(count);
  out += QStringLiteral("Ztráta: %1 %\nNejpomalejší výměna: %2 ms\n")
             .arg(NumberText(stats.LossPercent(), 1, 8, QLocale::c()))
             .arg(NumberText(stats.SlowestMicros() / 1000.0, 1, 8, QLocale::c()));
  return out;
}
