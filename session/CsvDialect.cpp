/*
 * Turns lists of fields and points in time into CSV text of a chosen dialect, and back again. A
 * caller picks a dialect by name and passes it to the line writer and the time functions, while
 * the splitter needs only the separator. The non-ISO time form is written and parsed with one
 * shared format, so both directions must change together. What is remembered between calls is the
 * zone offset in the clock object, which pays off when one clock serves many rows.
 */
#include "session/CsvDialect.h"

namespace {
const QString kLocalTimeFormat = QStringLiteral("d.M.yyyy HH:mm:ss,zzz");
}  // namespace

std::optional<CsvDialect> CsvDialectNamed(const QString& name) {
  if (name.isEmpty() || name == QStringLiteral("machine")) return MachineCsv();
  if (name == QStringLiteral("cs")) return CsvDialect{u';', QLocale(QLocale::Czech), false, true};
  return std::nullopt;
}

const CsvDialect& MachineCsv() {
  // Built once on the first call, so the returned reference stays valid for callers that keep it.
  static const CsvDialect machine{u',', QLocale::c(), true, false};
  return machine;
}

QString CsvLine(const CsvDialect& dialect, const QStringList& fields) {
  QStringList out;
  for (const QString& f : fields) {
    // The test depends on the dialect: "1,5" is quoted when the separator is a comma and stays
    // bare when it is a semicolon. A field a"b is written as "a""b".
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

QStringList SplitCsvRecord(const QString& record, QChar separator) {
  QStringList fields;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < record.size(); ++i) {
    const QChar c = record[i];
    if (quoted) {
      if (c != u'"') {
        // Inside quotes a separator or line break is plain text, so "b;c" stays one field.
        field += c;
      } else if (i + 1 < record.size() && record[i + 1] == u'"') {
        // Two quotes in a row stand for one: it is added here and the index steps over the second,
        // which would otherwise end the quoting.
        field += c;
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == separator) {
      fields << field;
      field.clear();
    } else if (c != u'\r') {
      field += c;
    }
  }
  // No separator follows the last field, so it is added here; an empty record therefore gives one
  // empty field, not an empty list.
  fields << field;
  return fields;
}

QString TCsvClock::Time(const CsvDialect& dialect, int64_t wallMs) {
  // A zone changes its offset on a quarter of an hour (in UTC too, since every
  // offset is whole quarters): one look-up of the local zone per quarter.
  const int64_t quarter = wallMs >= 0 ? wallMs / 900'000 : (wallMs - 899'999) / 900'000;
  // The initial INT64_MIN is no possible quotient, so the first call looks the offset up. Negative
  // times are rounded down: -1 ms falls in quarter -1, not in quarter 0 with the times after the
  // epoch.
  if (quarter != quarter_) {
    quarter_ = quarter;
    offset_ = QDateTime::fromMSecsSinceEpoch(wallMs).offsetFromUtc();
  }
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(wallMs, Qt::OffsetFromUTC, offset_);
  return dialect.isoTime ? local.toString(Qt::ISODateWithMs) : local.toString(kLocalTimeFormat);
}

std::optional<int64_t> ParseCsvTime(const CsvDialect& dialect, const QString& text) {
  // The ISO text can carry its own offset; the other form has none, so Qt takes it as local time.
  const QDateTime time = dialect.isoTime ? QDateTime::fromString(text, Qt::ISODateWithMs)
                                         : QDateTime::fromString(text, kLocalTimeFormat);
  if (!time.isValid()) return std::nullopt;
  return time.toMSecsSinceEpoch();
}
