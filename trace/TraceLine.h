// One line of the bus traffic trace, written by the driver libraries and read
// by qr360ctl and other tools:
//
//   TIME LIBRARY PID HANDLE EVENT [WORD] [TOKEN ...]
//
//   2026-12-14T11:26:04.124001+01:00 ZCOM380 4242 1 tx 05 66 00 00 3F 3F 00 00 B9 5C
//
// TIME is the writer's local time with microseconds and its offset from UTC;
// LIBRARY the driver library's name; PID the writing process; HANDLE the
// connection's handle; EVENT one of the names below. The data that follows is
// an optional WORD (the link kind of open, the verdict of rx), then tokens:
// a byte as two upper-case hexadecimal digits, or KEY=VALUE where VALUE has
// blanks, '%' and control characters written as %XX. Fields are separated by
// one blank; a line ends with LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trace {

enum class Event { Open, Reopen, Close, Config, Tx, Rx, Noise, Timeout, Drain, IoError };

// What a frame that arrived during an exchange was, as the driver judged it.
enum class Verdict { None, Reply, Echo, OtherAddress, OtherCommand, OtherTag, BadCrc };

struct Record {
  int64_t utcMicros = 0;         // wall-clock time, microseconds since 1970-01-01 UTC
  int32_t utcOffsetSeconds = 0;  // the writer's local offset from UTC at that time
  std::string library;
  int64_t pid = 0;
  int32_t handle = 0;
  Event event = Event::Open;
  std::string word;  // open: "serial" or "udp"; rx: the verdict's name
  std::vector<uint8_t> bytes;
  std::vector<std::pair<std::string, std::string>> fields;

  bool operator==(const Record&) const = default;

  // The value of a field, or nullopt.
  std::optional<std::string> Field(std::string_view key) const;
  std::optional<int64_t> IntField(std::string_view key) const;
};

const char* EventName(Event event);
const char* VerdictName(Verdict verdict);  // "" for None
Verdict VerdictOf(std::string_view name);  // None for an unknown name

// The whole line, LF included.
std::string FormatLine(const Record& record);

// A line without its LF (a CR before it is allowed); nullopt when it is not a
// trace line.
std::optional<Record> ParseLine(std::string_view line);

// "2026-12-14T11:26:04.124001+01:00"
std::string TimeText(int64_t utcMicros, int32_t utcOffsetSeconds);

// The current wall-clock time and the local zone's offset at that time.
void LocalNow(int64_t& utcMicros, int32_t& utcOffsetSeconds);

}  // namespace trace
