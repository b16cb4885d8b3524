#include "trace/TraceStats.h"

#include <algorithm>

namespace trace {
namespace {

constexpr int kCoveredPermille = 999;

// The replies' 99.9 % with half as much again.
int64_t Needed(int64_t coveringMicros) {
  return coveringMicros + (coveringMicros + 1) / 2;
}

// The advice for one link setting from its replies' times.
WindowAdvice Advise(const LinkSetting& setting, const std::vector<int64_t>& sorted, bool atMost) {
  WindowAdvice a;
  a.inUse = setting;
  a.replies = sorted.size();
  a.coveringMicros = NearestRank(sorted, kCoveredPermille);
  a.atMost = atMost;
  const int64_t needed = Needed(a.coveringMicros);
  if (setting.udp) {
    a.udpTimeoutMs = static_cast<int32_t>(std::max<int64_t>(1, (needed + 999) / 1000));
    a.windowMicros = int64_t{a.udpTimeoutMs} * 1000;
    return a;
  }
  const auto baud = static_cast<uint32_t>(setting.baud);
  const int64_t base = zframe::SerialReplyWindowMicros(baud, 0);
  const int64_t step = zframe::SerialReplyWindowMicros(baud, 1) - base;
  a.timing = static_cast<int32_t>(std::max<int64_t>(1, (needed - base + step - 1) / step));
  a.windowMicros = zframe::SerialReplyWindowMicros(baud, a.timing);
  return a;
}

}  // namespace

int64_t NearestRank(const std::vector<int64_t>& sorted, int permille) {
  if (sorted.empty()) return 0;
  const size_t rank = (static_cast<size_t>(permille) * sorted.size() + 999) / 1000;
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

void StatsCollector::Add(const Exchange& e) {
  ++counts_.exchanges;
  if (e.reply) {
    ++counts_.answered;
    roundTrips_.push_back(e.roundTripMicros);
    replies_[e.setting].push_back({e.roundTripMicros, false});
  }
  if (e.status != 0) ++counts_.failures[e.status];
  for (const LateReply& late : e.lateReplies) {
    ++counts_.lateReplies;
    if (late.roundTripMicros >= 0) {
      replies_[e.setting].push_back({late.roundTripMicros, late.atMost});
    }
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
    if (setting.windowMicros == 0 || samples.empty()) continue;
    std::vector<int64_t> sorted;
    for (const Sample& x : samples) sorted.push_back(x.micros);
    std::sort(sorted.begin(), sorted.end());
    // The advice is an upper bound when a drained reply's time reaches into it.
    const int64_t covering = NearestRank(sorted, kCoveredPermille);
    bool atMost = false;
    for (const Sample& x : samples) atMost = atMost || (x.atMost && x.micros <= covering);
    s.windows.push_back(Advise(setting, sorted, atMost));
  }
  return s;
}

}  // namespace trace
