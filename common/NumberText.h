// Measured values as text and typed values as numbers, with the decimal
// separator of a locale (the user's regional settings in the windows).
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The value rounded to `significant` significant digits, then in fixed-point
// notation with exactly `decimals` decimals (none, and no separator, when
// `decimals` is 0 or negative). No group separators; a value that shows as
// zero shows without a sign.
QString NumberText(double value, int decimals, int significant, const QLocale& locale);

// A typed number with the locale's decimal separator; nullopt for anything
// else (another separator, group separators, trailing text, inf or nan).
std::optional<double> ParseNumber(const QString& text, const QLocale& locale);
