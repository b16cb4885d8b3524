// The two forms of qr360ctl's CSV: the machine format (",", decimal point,
// ISO 8601 time with zone) and the one a Czech spreadsheet reads as it is
// (";", decimal comma, local time).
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
};

// "machine" (also an empty name) or "cs"; nullopt for any other name.
std::optional<CsvDialect> CsvDialectNamed(const QString& name);

// Fields joined by the separator, each quoted where it holds the separator, a
// quote or a line break.
QString CsvLine(const CsvDialect& dialect, const QStringList& fields);

// A point in time in the dialect's form.
QString CsvTime(const CsvDialect& dialect, const QDateTime& time);
