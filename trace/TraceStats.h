// Statistics of a trace's exchanges: how many were answered, failures by
// status, the round trip's distribution, what else came on the line, and the
// reply window that would have covered the replies that came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "trace/TraceExchanges.h"

namespace trace {

struct RoundTrips {
  int64_t min = 0, median = 0, p95 = 0, p99 = 0, max = 0;  // microseconds, nearest rank
};

// The smallest setting whose reply window covers 99.9 % of the replies of one
// link setting (late replies included) with half as much again as margin.
struct WindowAdvice {
  LinkSetting inUse;
  size_t replies = 0;
  int64_t coveringMicros = 0;  // 99.9 % of the replies came within this
  bool atMost = false;         // a drained late reply is among them: its time is an upper bound
  int32_t timing = 0;          // serial: the suggested timing value
  int32_t udpTimeoutMs = 0;    // UDP: the suggested timeout
  int64_t windowMicros = 0;    // the reply window the suggestion gives
};

struct Stats {
  size_t exchanges = 0;
  size_t answered = 0;                  // a reply came (with any module status)
  std::map<int32_t, size_t> failures;   // by status, the module's statuses included
  std::optional<RoundTrips> roundTrip;  // of the answered exchanges
  size_t lateReplies = 0;
  bool echoSeen = false;
  size_t noiseBytes = 0;
  size_t damagedFrames = 0;
  size_t drainedBytes = 0;
  size_t reopens = 0;
  std::vector<WindowAdvice> windows;  // one per link setting with replies and a known window
};

class StatsCollector {
 public:
  void Add(const Exchange& e);
  Stats Result() const;

 private:
  struct Sample {
    int64_t micros;
    bool atMost;
  };
  Stats counts_;
  std::vector<int64_t> roundTrips_;
  std::map<LinkSetting, std::vector<Sample>> replies_;
};

// Element at the nearest rank of a permille (500: median) of sorted values.
int64_t NearestRank(const std::vector<int64_t>& sorted, int permille);

}  // namespace trace
