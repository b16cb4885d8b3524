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

// The share of the replies, in thousandths, that a suggested reply window covers.
inline constexpr int kCoveredPermille = 999;

// A reply window for a share of the replies: 99.9 % of them came within
// coveringMicros; with half as much again the smallest setting that covers it.
struct WindowBound {
  int64_t coveringMicros = 0;
  int32_t timing = 0;        // serial: the timing value
  int32_t udpTimeoutMs = 0;  // UDP: the timeout
  int64_t windowMicros = 0;  // the reply window that setting gives

  bool operator==(const WindowBound&) const = default;
};

// The suggested reply window of one link setting beside the one in use, from
// its replies, late ones included. A late reply that was drained before a
// later request came at an unknown moment between the end of its window and
// its draining: then the suggestion is a range, from taking every such reply
// at the earliest (atLeast) to taking it at the latest (atMost, the safe one).
struct WindowAdvice {
  LinkSetting inUse;
  size_t replies = 0;
  WindowBound atLeast;
  WindowBound atMost;

  bool Exact() const { return atLeast == atMost; }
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
  // One per link setting with replies and a known window (a scan's excepted).
  std::vector<WindowAdvice> windows;
};

class StatsCollector {
 public:
  void Add(const Exchange& e);
  Stats Result() const;

 private:
  struct Sample {
    int64_t earliest;  // the round trip, or the earliest it can have been
    int64_t latest;
  };
  Stats counts_;
  std::vector<int64_t> roundTrips_;
  std::map<LinkSetting, std::vector<Sample>> replies_;
};

// Element at the nearest rank of a permille (500: median) of sorted values.
int64_t NearestRank(const std::vector<int64_t>& sorted, int permille);

}  // namespace trace
