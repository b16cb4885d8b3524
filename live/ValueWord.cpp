/*
 * Converts a module value between parameter bytes, one packed word and text. Packing moves the
 * four bytes unchanged, so the number of decimals survives.
 */
#include "live/ValueWord.h"

#include "common/NumberText.h"
#include "driver/ValueEncodings.h"

namespace {
constexpr int kSignificantDigits = 8;
constexpr uint32_t kMaxMagnitude = 0x7FFFFF;
}  // namespace

QString ValueText(const TCommandBytes& bytes, const QLocale& locale) {
  const float value = static_cast<float>(DecodeDecimal(bytes[1], bytes[2], bytes[3], bytes[4]));
  return NumberText(value, DecimalPlaces(bytes[4]), kSignificantDigits, locale);
}

uint32_t RawOfBytes(const TCommandBytes& b) {
  // The bytes are widened before the shift: as an int, a byte of 0x80 or more shifted by 24 would
  // not fit.
  return b[1] | uint32_t{b[2]} << 8 | uint32_t{b[3]} << 16 | uint32_t{b[4]} << 24;
}

TCommandBytes BytesOfRaw(uint32_t raw) {
  return {0, static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8),
          static_cast<uint8_t>(raw >> 16), static_cast<uint8_t>(raw >> 24)};
}

double RawValue(uint32_t raw) {
  const TCommandBytes b = BytesOfRaw(raw);
  return DecodeDecimal(b[1], b[2], b[3], b[4]);
}

int RawDecimals(uint32_t raw) {
  return DecimalPlaces(static_cast<uint8_t>(raw >> 24));
}

QString RawText(uint32_t raw, const QLocale& locale) {
  return ValueText(BytesOfRaw(raw), locale);
}

std::optional<uint32_t> ParseRaw(const QString& text, QChar decimalPoint) {
  int i = 0;
  const bool negative = text.startsWith(u'-');
  if (negative) ++i;
  uint64_t magnitude = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == decimalPoint && !point) {
      point = true;
      continue;
    }
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number.
    if (!c.isDigit() || c.unicode() > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (c.unicode() - u'0');
    ++digits;
    if (point) ++decimals;
    // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text is.
    if (magnitude > kMaxMagnitude || decimals > 0x7F) return std::nullopt;
  }
  if (digits == 0 || (point && decimals == 0)) return std::nullopt;
  // "-12.345" gives magnitude 0x3039, the sign bit and 3 decimals: 0x03803039. Zero drops the
  // sign, so "-0" and "0" give the same word.
  const uint32_t sign = negative && magnitude != 0 ? 0x800000 : 0;
  return static_cast<uint32_t>(magnitude) | sign | uint32_t(decimals) << 24;
}
