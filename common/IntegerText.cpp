/*
 * Scans the text once from left to right (blanks, sign, prefix, digits) and accepts nothing after
 * the last digit, not even a space.
 */
#include "common/IntegerText.h"

std::optional<int32_t> ParseInteger(const QString& text) {
  int i = 0;
  const int n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  bool hex = false;
  if (i < n && text[i] == u'$') {
    hex = true;
    ++i;
  } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Empty text ends here, as does a sign or prefix without digits, such as "-" or "0x".
  if (i >= n) return std::nullopt;

  uint64_t value = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    int digit = -1;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (hex && c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (hex && c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    }
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // A hexadecimal number may use all 32 bits; a decimal one must fit the signed range.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    // Checked after each digit, so value fits 32 bits before the next multiplication and cannot
    // overflow 64 bits, however long the text is.
    if (value > limit) return std::nullopt;
  }
  const auto bits = static_cast<uint32_t>(value);
  const auto result = static_cast<int32_t>(bits);
  // Negated as unsigned because 2147483648 does not fit int32_t: 0x80000000 negates to itself,
  // which gives -2147483648.
  return negative ? static_cast<int32_t>(0u - bits) : result;
}
