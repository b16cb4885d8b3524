// What the record's two HTML pages share: escaping, numbers and times in
// Czech form, the outcome's word and colour, and the page around a body.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/RunRecord.h"

namespace records::html {

// The text safe inside an element and inside a quoted attribute: & < > " ' escaped.
QString Escape(const QString& text);

// At most six significant digits with a decimal comma, no trailing zeros, no
// group separators ("4,5", "-0,012", "1234"); a dash for inf or nan.
QString Number(double value);

// A number and its unit, joined by a no-break space; the number alone without a unit.
QString WithUnit(double value, const QString& unit);

// A measurement's value (or a limit) as shown: a mask check's numbers as
// masks ("0x0000FFFF"), any other value as a number and its unit.
QString MeasurementValue(const Measurement& m, double value);

// "dolní – horní" with dashes where a limit is missing.
QString LimitsText(const Measurement& m);

// A moment in local time with its zone: "15.12.2026 02:24:49 CET (UTC+01:00)",
// or without it where the page names the zone once; a dash for an invalid one.
QString LocalTime(const QDateTime& time, bool withZone = true);

// A run's outcome, none for an unfinished run: the Czech word and the CSS class.
QString OutcomeWord(std::optional<Outcome> outcome);
QString OutcomeClass(std::optional<Outcome> outcome);

// A step's kind in Czech ("kontrola" for check); an unknown kind as it is.
QString StepKindWord(const QString& kind);

// A table cell of markup already escaped, with a class when one is given; a
// row of such cells; a row of header cells whose names are escaped here.
QString Cell(const QString& markup, const QString& cls = {});
QString Row(const QStringList& cells);
QString HeaderRow(const QStringList& names);

// A whole self-contained page: UTF-8, the title escaped, the style inline and
// sized for an A4 sheet; body is markup already escaped.
QString Page(const QString& title, const QString& body);

}  // namespace records::html
