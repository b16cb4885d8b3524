// The trace's line format: lines written and read back, times in zones on
// both sides of UTC, and lines that are not trace lines.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "trace/TraceLine.h"

namespace {

using trace::Event;
using trace::Record;

// Microseconds since the epoch of a UTC date and time, by the C library.
int64_t Utc(int y, int mo, int d, int h, int mi, int s, int us) {
  tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return int64_t{timegm(&t)} * 1000000 + us;
}

Record Make(int64_t utc, int32_t offset, Event event, std::string word = {},
            std::vector<uint8_t> bytes = {},
            std::vector<std::pair<std::string, std::string>> fields = {}) {
  Record r;
  r.utcMicros = utc;
  r.utcOffsetSeconds = offset;
  r.library = "ZCOM380";
  r.pid = 4242;
  r.handle = 1;
  r.event = event;
  r.word = std::move(word);
  r.bytes = std::move(bytes);
  r.fields = std::move(fields);
  return r;
}

TEST(TraceLine, WrittenAsDocumentedAndReadBack) {
  const int64_t t = Utc(2026, 12, 14, 10, 26, 4, 124001);
  const struct {
    Record record;
    std::string line;
  } cases[] = {
      {Make(t, 3600, Event::Tx, {}, {0x05, 0x66, 0x00, 0x00, 0x3F, 0x3F, 0x00, 0x00, 0xB9, 0x5C}),
       "2026-12-14T11:26:04.124001+01:00 ZCOM380 4242 1 tx 05 66 00 00 3F 3F 00 00 B9 5C"},
      {Make(t, 0, Event::Rx, "other-tag", {0x0A, 0xFF}),
       "2026-12-14T10:26:04.124001+00:00 ZCOM380 4242 1 rx other-tag 0A FF"},
      // A zone west of UTC with half an hour; the local date is the day before.
      {Make(Utc(2026, 1, 1, 2, 0, 0, 5), -(3 * 3600 + 30 * 60), Event::Noise, {}, {0x5A}),
       "2025-12-31T22:30:00.000005-03:30 ZCOM380 4242 1 noise 5A"},
      // East of UTC into the next year, and a leap day.
      {Make(Utc(2026, 12, 31, 23, 30, 0, 0), 7200, Event::Close),
       "2027-01-01T01:30:00.000000+02:00 ZCOM380 4242 1 close"},
      {Make(Utc(2024, 2, 29, 12, 0, 59, 999999), 0, Event::Timeout, {}, {}, {{"status", "1"}}),
       "2024-02-29T12:00:59.999999+00:00 ZCOM380 4242 1 timeout status=1"},
      {Make(t, 3600, Event::Config, {}, {},
            {{"baud", "115200"}, {"timing", "5"}, {"window-us", "71736"}}),
       "2026-12-14T11:26:04.124001+01:00 ZCOM380 4242 1 config baud=115200 timing=5 "
       "window-us=71736"},
      // Blanks, '%' and control characters in a value are escaped.
      {Make(t, 3600, Event::Open, "serial", {}, {{"device", "/dev/serial/by-id/My Adapter%1\t"}}),
       "2026-12-14T11:26:04.124001+01:00 ZCOM380 4242 1 open serial "
       "device=/dev/serial/by-id/My%20Adapter%251%09"},
      {Make(t, 3600, Event::IoError, {}, {}, {{"status", "7"}}),
       "2026-12-14T11:26:04.124001+01:00 ZCOM380 4242 1 io-error status=7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trace::FormatLine(c.record), c.line + "\n");
    const auto parsed = trace::ParseLine(c.line);
    ASSERT_TRUE(parsed.has_value()) << c.line;
    EXPECT_EQ(*parsed, c.record) << c.line;
    EXPECT_EQ(trace::ParseLine(c.line + "\r"), parsed) << "a CR before the LF";
  }
  EXPECT_EQ(trace::ParseLine(cases[5].line)->IntField("window-us"), 71736);
  EXPECT_EQ(trace::ParseLine(cases[5].line)->IntField("missing"), std::nullopt);
}

TEST(TraceLine, WhatIsNotATraceLine) {
  const std::string time = "2026-12-14T11:26:04.124001+01:00";
  for (const std::string& line : std::vector<std::string>{
           std::string(), time,
           time + " ZCOM380 4242 1",                                 // no event
           time + " ZCOM380 4242 1 send 05",                         // unknown event
           time + " ZCOM380 0 1 close",                              // no process has id 0
           time + " ZCOM380 42x 1 close",                            // not a number
           time + " ZCOM380 4242 1 tx 05 6",                         // half a byte
           time + " ZCOM380 4242 1 tx 05 666",                       // three digits
           time + " ZCOM380 4242 1 rx reply  05",                    // two blanks
           time + " ZCOM380 4242 1 timeout status=1 05",             // a byte after a field
           time + " ZCOM380 4242 1 rx reply echo",                   // two words
           time + " ZCOM380 4242 1 open serial device=%2",           // a cut escape
           time + " ZCOM380 4242 1 open serial Device=x",            // keys are lower case
           "2026-12-14 11:26:04.124001+01:00 ZCOM380 4242 1 close",  // a blank for the T
           "2026-12-14T11:26:04.124+01:00 ZCOM380 4242 1 close",     // milliseconds only
           "2026-13-14T11:26:04.124001+01:00 ZCOM380 4242 1 close",  // month 13
           "2026-12-14T11:26:04.124001Z ZCOM380 4242 1 close",       // no offset
       }) {
    EXPECT_FALSE(trace::ParseLine(line).has_value()) << line;
  }
}

TEST(TraceLine, LocalTimeCarriesTheZonesOffset) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  int64_t utc = 0;
  int32_t offset = 0;
  trace::LocalNow(utc, offset);
  EXPECT_TRUE(offset == -5 * 3600 || offset == -4 * 3600) << offset;
  const std::string text = trace::TimeText(utc, offset);
  EXPECT_EQ(text.substr(26), offset == -5 * 3600 ? "-05:00" : "-04:00");
  const auto back = trace::ParseLine(text + " ZCOM380 1 1 close");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->utcMicros, utc);
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
