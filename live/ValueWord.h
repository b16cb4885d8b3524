// A measured value as the module sends it in parameter bytes 2 to 5, its text
// as the windows show it, and the value packed into one word (byte 2 lowest:
// magnitude, sign and decimal exponent), so that the number of decimals is
// kept exactly as the module gave it.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

#include "driver/CommandExchange.h"

// The decimal number in parameter bytes 2..5, kept as the module's 32-bit
// floating-point value, as text with the number's own decimals (8
// significant digits, the locale's decimal separator).
QString ValueText(const TCommandBytes& bytes, const QLocale& locale);

uint32_t RawOfBytes(const TCommandBytes& bytes);
TCommandBytes BytesOfRaw(uint32_t raw);
double RawValue(uint32_t raw);
int RawDecimals(uint32_t raw);
// The word's value text, as ValueText gives it.
QString RawText(uint32_t raw, const QLocale& locale);
// A number as RawText writes it in the locale ("-12.345" in the C locale,
// "-12,345" in the Czech) back into a word; nullopt when it is no such number
// or does not fit the module's 23-bit magnitude.
std::optional<uint32_t> ParseRaw(const QString& text, QChar decimalPoint = u'.');
