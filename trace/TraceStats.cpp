/*
 * Sums up exchanges one at a time and works out the distributions at the end. Add updates the
 * counters and files each reply's round trip under its link setting; Result sorts copies of these
 * samples and has Bound derive the suggested windows, so it can be called at any time between
 * further calls of Add.
 */
#include "trace/TraceStats.h"

#include <algorithm>

namespace trace {
namespace {

// The replies' 99.9 % with half as much again.
int64_t Needed(int64_t coveringMicros) {
  // The half is rounded up: 1001 gives 1502.
  return coveringMicros + (coveringMicros + 1) / 2;
}

// The bound for one link setting from its replies' round trips.
WindowBound Bound(const LinkSetting& setting, std::vector<int64_t> micros) {
  std::sort(micros.begin(), micros.end());
  WindowBound b;
  b.coveringMicros = NearestRank(micros, kCoveredPermille);
  const int64_t needed = Needed(b.coveringMicros);
  // Settings are 32-bit values from 1 up.
  const auto setting32 = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 1, INT32_MAX));
  };
  if (setting.udp) {
    // Rounds up to whole milliseconds, so the timeout is not shorter than needed: 1500 gives 2.
    b.udpTimeoutMs = setting32((needed + 999) / 1000);
    b.windowMicros = int64_t{b.udpTimeoutMs} * 1000;
    return b;
  }
  const auto baud = static_cast<uint32_t>(setting.baud);
  const int64_t base = zframe::SerialReplyWindowMicros(baud, 0);
  const int64_t step = zframe::SerialReplyWindowMicros(baud, 1) - base;
  // Takes the window to grow by the same step with each timing value and rounds up: one
  // microsecond over the base already needs timing 1. A need below the base is raised to 1 by
  // setting32.
  b.timing = setting32((needed - base + step - 1) / step);
  b.windowMicros = zframe::SerialReplyWindowMicros(baud, b.timing);
  return b;
}

}  // namespace

int64_t NearestRank(const std::vector<int64_t>& sorted, int permille) {
  if (sorted.empty()) return 0;
  // The rank is rounded up and counts from 1: 500 of four values gives the second, 999 of ten the
  // last.
  const size_t rank = (static_cast<size_t>(permille) * sorted.size() + 999) / 1000;
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

void StatsCollector::Add(const Exchange& e) {
  ++counts_.exchanges;
  if (e.reply) {
    ++counts_.answered;
    roundTrips_.push_back(e.roundTripMicros);
    replies_[e.setting].push_back({e.roundTripMicros, e.roundTripMicros});
  }
  if (e.status != 0) ++counts_.failures[e.status];
  for (const LateReply& late : e.lateReplies) {
    ++counts_.lateReplies;
    // A negative round trip counts as a late reply but gives no sample.
    if (late.roundTripMicros < 0) continue;
    // A drained reply came after its window ended, at the latest when drained.
    const int64_t earliest =
        late.atMost ? std::min(e.setting.windowMicros, late.roundTripMicros) : late.roundTripMicros;
    replies_[e.setting].push_back({earliest, late.roundTripMicros});
  }
  counts_.echoSeen = counts_.echoSeen || e.echo;
  counts_.noiseBytes += e.noiseBytes;
  counts_.damagedFrames += static_cast<size_t>(e.damagedFrames);
  counts_.drainedBytes += e.drainedBytes;
  counts_.reopens += e.reopened ? 1 : 0;
}

Stats StatsCollector::Result() const {
  Stats s = counts_;
  if (!roundTrips_.empty()) {
    std::vector<int64_t> sorted = roundTrips_;
    std::sort(sorted.begin(), sorted.end());
    s.roundTrip = RoundTrips{sorted.front(), NearestRank(sorted, 500), NearestRank(sorted, 950),
                             NearestRank(sorted, 990), sorted.back()};
  }
  for (const auto& [setting, samples] : replies_) {
    if (setting.windowMicros == 0 || setting.scan || samples.empty()) continue;
    std::vector<int64_t> earliest, latest;
    for (const Sample& x : samples) {
      earliest.push_back(x.earliest);
      latest.push_back(x.latest);
    }
    // Without drained replies both lists are equal, and so are both bounds.
    s.windows.push_back(WindowAdvice{setting, samples.size(), Bound(setting, std::move(earliest)),
                                     Bound(setting, std::move(latest))});
  }
  return s;
}

}  // namespace trace
