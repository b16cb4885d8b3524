/*
 * Converts between code page bytes and UTF-8 one character at a time, with a Unicode code point as
 * the step between. One table serves both directions: it is indexed by byte towards Unicode and
 * searched on the way back. Neither direction reports an error; what cannot be converted to the
 * code page becomes '?'.
 */
#include "driver/Cp1250.h"

#include <array>

namespace cp1250 {
namespace {

// Upper half of the code page, 0x80..0xFF. 0 marks a byte the code page leaves
// undefined.
constexpr std::array<char16_t, 128> kUpper = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Decodes one UTF-8 sequence at text[i], advancing i; malformed input gives
// U+FFFD for one byte.
char32_t NextUtf8(std::string_view text, size_t& i) {
  // Unsigned, because a negative plain char would pass the test below as ASCII.
  const auto b0 = static_cast<unsigned char>(text[i]);
  int extra = 0;
  char32_t ch = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    ch = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    ch = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    ch = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The last byte of the sequence would be text[i + extra]; if that lies past the end, the text is
  // cut off.
  if (i + extra >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    // Only the lead byte is consumed, so the offending byte is decoded afresh: C4 41 gives U+FFFD
    // and then 'A'.
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: C4 8D gives 4, then 4 * 64 + 13 = 0x10D, which
    // FromUnicode finds at byte 0xE8.
    ch = (ch << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return ch;
}

}  // namespace

char32_t ToUnicode(uint8_t byte) {
  if (byte < 0x80) return byte;
  const char16_t u = kUpper[byte - 0x80];
  // An undefined byte keeps its value, 0x81 becoming U+0081.
  return u != 0 ? char32_t{u} : char32_t{byte};
}

uint8_t FromUnicode(char32_t ch) {
  if (ch < 0x80) return static_cast<uint8_t>(ch);
  for (int b = 0; b < 128; ++b) {
    const char16_t u = kUpper[b];
    // The second half reverses that fallback for undefined slots only: U+0081 returns to 0x81, but
    // U+0080 finds no match, since slot 0x80 holds the euro sign.
    if ((u != 0 && u == ch) || (u == 0 && ch == char32_t(0x80 + b))) {
      return static_cast<uint8_t>(0x80 + b);
    }
  }
  // U+FFFD from malformed input ends here too.
  return '?';
}

// The length follows from the size of the value: U+010D takes two bytes, C4 8D, and U+20AC three,
// E2 82 AC. The caller must pass a value of at most 0x10FFFF.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  // An estimate only: ASCII needs one byte and some table entries three, so the string may still
  // grow.
  out.reserve(bytes.size() * 2);
  for (char c : bytes) AppendUtf8(out, ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  // Enough for the whole result, because each output byte uses up at least one input byte.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) out += static_cast<char>(FromUnicode(NextUtf8(utf8, i)));
  return out;
}

}  // namespace cp1250
