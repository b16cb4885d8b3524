// The two forms of the programs' CSV: the machine format (",", decimal point,
// ISO 8601 time with zone, English column names) and the one a Czech
// spreadsheet reads as it is (";", decimal comma, local time, Czech column
// names, and a UTF-8 byte-order mark so that "°C" is read as UTF-8).
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

struct CsvDialect {
  QChar separator;
  QLocale locale;  // its decimal separator is the numbers'
  bool isoTime;    // ISO 8601 with zone; otherwise "6.5.2024 14:03:07,120"
  bool czech;      // Czech column names and a byte-order mark at the file's start
};

// "machine" (also an empty name) or "cs"; nullopt for any other name.
std::optional<CsvDialect> CsvDialectNamed(const QString& name);
const CsvDialect& MachineCsv();

// The UTF-8 byte-order mark as the first character of a text.
inline constexpr char16_t kByteOrderMark = u'\uFEFF';

// Fields joined by the separator, each quoted where it holds the separator, a
// quote or a line break.
QString CsvLine(const CsvDialect& dialect, const QStringList& fields);

// The fields of one record in the dialect (quotes around a field, "" for a
// quote in it).
QStringList SplitCsvRecord(const QString& record, QChar separator);

// A point in time (ms since the epoch) in the dialect's form, in the local
// zone; the zone's offset is looked up once a quarter of an hour, so that a
// long export does not look it up for every row.
class TCsvClock {
 public:
  QString Time(const CsvDialect& dialect, int64_t wallMs);

 private:
  int64_t quarter_ = INT64_MIN;
  int offset_ = 0;
};

// A time in the dialect's form back to ms since the epoch; nullopt if it is none.
std::optional<int64_t> ParseCsvTime(const CsvDialect& dialect, const QString& text);
