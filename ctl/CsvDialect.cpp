/*
 * Turns a format name into a dialect, then uses that dialect to build quoted CSV lines and time
 * texts; nothing is kept between calls.
 */
#include "ctl/CsvDialect.h"

std::optional<CsvDialect> CsvDialectNamed(const QString& name) {
  if (name.isEmpty() || name == QStringLiteral("machine"))
    return CsvDialect{u',', QLocale::c(), true};
  if (name == QStringLiteral("cs")) return CsvDialect{u';', QLocale(QLocale::Czech), false};
  return std::nullopt;
}

QString CsvLine(const CsvDialect& dialect, const QStringList& fields) {
  QStringList out;
  for (const QString& f : fields) {
    if (!f.contains(dialect.separator) && !f.contains(u'"') && !f.contains(u'\n') &&
        !f.contains(u'\r')) {
      out << f;
    } else {
      QString quoted = f;
      out << u'"' + quoted.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    }
  }
  return out.join(dialect.separator);
}

QString CsvTime(const CsvDialect& dialect, const QDateTime& time) {
  const QDateTime local = time.toLocalTime();
  if (!dialect.isoTime) return local.toString(QStringLiteral("d.M.yyyy HH:mm:ss,zzz"));
  // Giving the time a fixed UTC offset makes ISODateWithMs print it, as in +02:00; a plain local
  // time would be written without a zone.
  return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}
