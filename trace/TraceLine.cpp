/*
 * Turns a Record into its line of text and back. FormatLine writes the time through TimeText, then
 * the fixed columns, the word, the bytes and the escaped fields; ParseLine splits a line at its
 * blanks and checks each token with the helpers above it, refusing the whole line if one does not
 * fit. Both directions share the event names and the rule for characters to escape, so a change
 * there alters what is written and what is accepted alike. Nothing is kept between calls.
 */
#include "trace/TraceLine.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace trace {
namespace {

// Indexed by the value of Event, and ParseLine casts a found index back to an Event: the order
// here must follow the enum's.
constexpr std::array<const char*, 10> kEventNames = {
    "open", "reopen", "close", "config", "tx", "rx", "noise", "timeout", "drain", "io-error"};
// In the order of Verdict; the first name is the empty one of None.
constexpr std::array<const char*, 7> kVerdictNames = {
    "", "reply", "echo", "other-address", "other-command", "other-tag", "bad-crc"};

constexpr int64_t kMicrosPerDay = int64_t{86400} * 1000000;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February are counted to the year before, so a leap day is the last day of its
  // counted year.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is shifted first to round down: year -1
  // gives era -1 and year 399 of it.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: 0 for 1 March, 306 for 1 January. Adding -3 to the unsigned month wraps
  // round to the right result.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
  // 1970-01-01 itself era is 4 and doe 135080, so 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing, or the last day of a four-year cycle would count as a
  // new year: day 1460 gives 1459 / 365 = 3, not 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // Undoes the shift of January and February to the year before.
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// Rounds down where "/" truncates: -1 by a day gives -1, not 0, so a moment before 1970 falls into
// the day before it.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Takes lower-case digits too, although FormatLine writes upper-case ones. The value is left alone
// on false.
bool HexDigit(char c, int& value) {
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else
    return false;
  return true;
}

bool HexByte(std::string_view token, uint8_t& byte) {
  int hi = 0, lo = 0;
  if (token.size() != 2 || !HexDigit(token[0], hi) || !HexDigit(token[1], lo)) return false;
  byte = static_cast<uint8_t>(hi * 16 + lo);
  return true;
}

// Digits of a fixed-width decimal field.
bool Digits(std::string_view text, size_t pos, size_t count, int64_t& value) {
  // Callers ask for at most 18 digits, so the sum below cannot overflow.
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool ParseInteger(std::string_view text, int64_t& value) {
  // 18 characters, a sign included, always fit into 64 bits. A lone "-" is refused below, and a
  // "+" because Digits takes nothing but digits.
  if (text.empty() || text.size() > 18) return false;
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || !Digits(text, 0, text.size(), value)) return false;
  if (negative) value = -value;
  return true;
}

// "YYYY-MM-DDTHH:MM:SS.ffffff+HH:MM"
bool ParseTime(std::string_view t, int64_t& utcMicros, int32_t& offsetSeconds) {
  int64_t y, mo, d, h, mi, s, us, oh, om;
  // The length is tested first, which keeps all the fixed positions below within the text.
  if (t.size() != 32 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
      t[16] != ':' || t[19] != '.' || (t[26] != '+' && t[26] != '-') || t[29] != ':') {
    return false;
  }
  if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) || !Digits(t, 11, 2, h) ||
      !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s) || !Digits(t, 20, 6, us) ||
      !Digits(t, 27, 2, oh) || !Digits(t, 30, 2, om)) {
    return false;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || oh > 23 || om > 59) {
    return false;
  }
  // The sign holds for hours and minutes together: "-05:30" gives -19800.
  offsetSeconds = static_cast<int32_t>((oh * 3600 + om * 60) * (t[26] == '-' ? -1 : 1));
  const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  const int64_t local = days * kMicrosPerDay + ((h * 60 + mi) * 60 + s) * 1000000 + us;
  // Local time is UTC plus the offset, so 11:26 at +01:00 is 10:26 UTC.
  utcMicros = local - int64_t{offsetSeconds} * 1000000;
  return true;
}

// Takes an unsigned char because bytes from 0x80 up, such as those of UTF-8 text, must pass as
// they are; as negative values they would count as control characters.
bool NeedsEscape(unsigned char c) {
  return c <= 0x20 || c == 0x7F || c == '%';
}

// Keeps a value within one token, since ParseLine splits at blanks: "a b" becomes "a%20b", and "%"
// itself "%25".
std::string Escape(const std::string& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (!NeedsEscape(c)) {
      out += ch;
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// Undoes Escape. An escape cut short by the end of the text gives HexByte fewer than two
// characters and so fails; out then holds the part decoded so far.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    uint8_t byte = 0;
    if (!HexByte(text.substr(i + 1, 2), byte)) return false;
    out += static_cast<char>(byte);
    i += 2;
  }
  return true;
}

bool IsWord(std::string_view token) {
  if (token.empty()) return false;
  for (const char c : token) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

bool IsKey(std::string_view key) {
  return IsWord(key);
}

}  // namespace

// With a repeated key the first field wins.
std::optional<std::string> Record::Field(std::string_view key) const {
  for (const auto& [k, v] : fields) {
    if (k == key) return v;
  }
  return std::nullopt;
}

// A missing field and one that ParseInteger refuses both give nullopt.
std::optional<int64_t> Record::IntField(std::string_view key) const {
  const auto text = Field(key);
  int64_t value = 0;
  if (!text || !ParseInteger(*text, value)) return std::nullopt;
  return value;
}

const char* EventName(Event event) {
  return kEventNames[static_cast<size_t>(event)];
}

const char* VerdictName(Verdict verdict) {
  return kVerdictNames[static_cast<size_t>(verdict)];
}

Verdict VerdictOf(std::string_view name) {
  for (size_t i = 1; i < kVerdictNames.size(); ++i) {
    if (name == kVerdictNames[i]) return static_cast<Verdict>(i);
  }
  return Verdict::None;
}

// Shifts to local time first, then splits off the day by rounding down, so the time within the day
// is never negative: -1 with offset 0 gives 1969-12-31T23:59:59.999999.
std::string TimeText(int64_t utcMicros, int32_t utcOffsetSeconds) {
  const int64_t local = utcMicros + int64_t{utcOffsetSeconds} * 1000000;
  const int64_t days = FloorDiv(local, kMicrosPerDay);
  const int64_t inDay = local - days * kMicrosPerDay;
  int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  const int64_t seconds = inDay / 1000000;
  // The sign is written on its own, or it would be lost for offsets under an hour: -1800 gives
  // "-00:30".
  const int offsetMinutes = (utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds) / 60;
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%06lld%c%02d:%02d",
                static_cast<long long>(y), m, d, static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                static_cast<long long>(inDay % 1000000), utcOffsetSeconds < 0 ? '-' : '+',
                offsetMinutes / 60, offsetMinutes % 60);
  return text;
}

void LocalNow(int64_t& utcMicros, int32_t& utcOffsetSeconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  // Fills tm_gmtoff with the offset valid at this very moment, daylight saving time included.
  localtime_r(&now.tv_sec, &local);
  utcMicros = int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
  utcOffsetSeconds = static_cast<int32_t>(local.tm_gmtoff);
}

// Only the field values are escaped. The library, the word and the keys go out as they are, so
// they must already have the form ParseLine accepts.
std::string FormatLine(const Record& r) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string line = TimeText(r.utcMicros, r.utcOffsetSeconds);
  // Three characters for each byte, a blank and two digits; the 80 for the rest is no limit, as
  // the string can still grow.
  line.reserve(80 + 3 * r.bytes.size());
  line += ' ';
  line += r.library;
  line += ' ';
  line += std::to_string(r.pid);
  line += ' ';
  line += std::to_string(r.handle);
  line += ' ';
  line += EventName(r.event);
  if (!r.word.empty()) {
    line += ' ';
    line += r.word;
  }
  for (const uint8_t b : r.bytes) {
    line += ' ';
    line += kHex[b >> 4];
    line += kHex[b & 15];
  }
  for (const auto& [key, value] : r.fields) {
    line += ' ';
    line += key;
    line += '=';
    line += Escape(value);
  }
  line += '\n';
  return line;
}

std::optional<Record> ParseLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string_view> tokens;
  for (size_t start = 0;;) {
    const size_t blank = line.find(' ', start);
    // Two blanks in a row or one at the end give an empty token, which the checks below refuse.
    tokens.push_back(line.substr(start, blank == std::string_view::npos ? blank : blank - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  if (tokens.size() < 5) return std::nullopt;
  Record r;
  int64_t value = 0;
  if (!ParseTime(tokens[0], r.utcMicros, r.utcOffsetSeconds)) return std::nullopt;
  if (tokens[1].empty() || tokens[1].find('=') != std::string_view::npos ||
      std::any_of(tokens[1].begin(), tokens[1].end(),
                  [](char c) { return NeedsEscape(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  r.library = tokens[1];
  if (!ParseInteger(tokens[2], value) || value <= 0) return std::nullopt;
  r.pid = value;
  if (!ParseInteger(tokens[3], value) || value < INT32_MIN || value > INT32_MAX) {
    return std::nullopt;
  }
  r.handle = static_cast<int32_t>(value);
  bool known = false;
  for (size_t i = 0; i < kEventNames.size() && !known; ++i) {
    if (tokens[4] == kEventNames[i]) {
      r.event = static_cast<Event>(i);
      known = true;
    }
  }
  if (!known) return std::nullopt;
  for (size_t i = 5; i < tokens.size(); ++i) {
    const std::string_view t = tokens[i];
    uint8_t byte = 0;
    const size_t eq = t.find('=');
    // Bytes are tried first, so a word of two hexadecimal digits would be read as a byte.
    if (HexByte(t, byte)) {
      if (!r.fields.empty()) return std::nullopt;  // bytes come before the fields
      r.bytes.push_back(byte);
    } else if (eq != std::string_view::npos) {
      std::string v;
      // Splits at the first "=", so a value may hold further ones, which Escape leaves alone.
      if (!IsKey(t.substr(0, eq)) || !Unescape(t.substr(eq + 1), v)) return std::nullopt;
      r.fields.emplace_back(std::string(t.substr(0, eq)), std::move(v));
    } else if (i == 5 && IsWord(t)) {
      // A word may stand only directly after the event; which word belongs to which event is not
      // checked.
      r.word = t;
    } else {
      return std::nullopt;
    }
  }
  return r;
}

}  // namespace trace
