// The traffic trace's reader on any file. Properties: a line that parses is
// written back as one line that parses to the same record; the exchanges and
// statistics of any sequence of lines keep their counts consistent, and the
// reply window suggested for the earliest arrivals is never longer than the
// one for the latest.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzCheck.h"
#include "trace/TraceExchanges.h"
#include "trace/TraceLine.h"
#include "trace/TraceStats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  trace::ExchangeAssembler assembler;
  trace::StatsCollector stats;
  size_t ended = 0;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const auto record = trace::ParseLine(text.substr(start, end - start));
    start = end + 1;
    if (!record) continue;

    const std::string line = trace::FormatLine(*record);
    FUZZ_CHECK(!line.empty() && line.back() == '\n', "a written line ends with LF");
    FUZZ_CHECK(line.find_first_of("\r\n") == line.size() - 1, "one line, no CR");
    const auto again = trace::ParseLine(std::string_view(line).substr(0, line.size() - 1));
    FUZZ_CHECK(again.has_value() && *again == *record, "written and read back, the same record");

    if (auto exchange = assembler.Feed(*record)) {
      ++ended;
      stats.Add(*exchange);
    }
  }
  const trace::Stats s = stats.Result();
  FUZZ_CHECK(s.exchanges == ended, "every exchange that ended is counted");
  size_t failed = 0;
  for (const auto& [status, count] : s.failures) {
    FUZZ_CHECK(status != 0 && count > 0, "failures are non-zero statuses");
    failed += count;
  }
  FUZZ_CHECK(s.answered <= s.exchanges && failed <= s.exchanges, "counts within the exchanges");
  FUZZ_CHECK(s.roundTrip.has_value() == (s.answered > 0), "round trips exactly when answered");
  if (s.roundTrip) {
    const trace::RoundTrips& r = *s.roundTrip;
    FUZZ_CHECK(r.min <= r.median && r.median <= r.p95 && r.p95 <= r.p99 && r.p99 <= r.max,
               "percentiles in order");
  }
  for (const trace::WindowAdvice& w : s.windows) {
    FUZZ_CHECK(w.replies > 0, "advice only from replies");
    FUZZ_CHECK(w.atLeast.coveringMicros <= w.atMost.coveringMicros, "earliest within latest");
    FUZZ_CHECK(w.atLeast.windowMicros <= w.atMost.windowMicros, "the least window within the safe");
    FUZZ_CHECK(w.inUse.udp ? w.atLeast.udpTimeoutMs >= 1 : w.atLeast.timing >= 1,
               "a setting from 1 up");
  }
  return 0;
}
