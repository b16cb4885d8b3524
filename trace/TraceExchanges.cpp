/*
 * Turns a stream of trace records into finished exchanges, one state per connection. A request
 * opens an exchange; its reply, a timeout or an I/O error closes it and hands it to the caller.
 * Bytes drained between exchanges wait in the connection until the next request goes out or a send
 * fails, and are then searched for replies to earlier requests. Records must be fed in file order,
 * because matching relies on the newest request being at the front of the connection's list.
 */
#include "trace/TraceExchanges.h"

#include <algorithm>
#include <cstring>

namespace trace {
namespace {

// The requests a late reply is looked for among: half a minute of polling.
constexpr size_t kRecentRequests = 1024;
constexpr int64_t kScanMode = 3;  // SetConfig's mode of a bus scan

std::optional<zframe::Frame> FrameOf(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != zframe::kFrameSize) return std::nullopt;
  zframe::Frame f{};
  std::memcpy(f.data(), bytes.data(), f.size());
  return f;
}

}  // namespace

ExchangeAssembler::Connection& ExchangeAssembler::Of(const Record& r) {
  auto [it, added] = connections_.try_emplace(Key{r.library, r.pid, r.handle});
  Connection& c = it->second;
  if (added) {
    // Without its open line (a rotated trace) the LAN library is the one on UDP.
    c.setting.udp = r.library == "ZQR1380";
    c.current.library = r.library;
    c.current.pid = r.pid;
    c.current.handle = r.handle;
  }
  return c;
}

std::optional<LateReply> ExchangeAssembler::Late(const Connection& c, const zframe::Frame& frame,
                                                 int64_t arrivedMicros, bool atMost) const {
  if (!zframe::CrcOk(frame)) return std::nullopt;
  const Sent* found = nullptr;
  for (const Sent& s : c.recent) {
    // Only while an exchange is active is the front entry its own request; between exchanges the
    // front is an earlier request like the others and may be matched.
    if (c.active && &s == &c.recent.front()) continue;  // the exchange in progress
    if (!zframe::Answers(frame, s.frame)) continue;
    // The newest match is kept as a fallback while the search goes on for an unanswered one. With
    // two equal requests, the newer answered and the older not, the older is taken.
    if (!found) found = &s;
    if (!s.answered) {
      found = &s;
      break;
    }
  }
  if (!found) return std::nullopt;
  return LateReply{frame, arrivedMicros - found->utcMicros, atMost};
}

// On a request this must run before the new one is pushed, or drained bytes could be matched to a
// request sent after they arrived. Drain records are joined first, so a frame split over two of
// them is still found.
void ExchangeAssembler::TakeDrained(Connection& c) {
  c.current.drainedBytes += c.drained.size();
  // The frames among the drained bytes, found as the driver finds them.
  for (size_t i = 0; i + zframe::kFrameSize <= c.drained.size();) {
    zframe::Frame f{};
    std::memcpy(f.data(), c.drained.data() + i, f.size());
    if (!zframe::CrcOk(f)) {
      // A frame may start at any byte, so a bad CRC moves on by one byte and a good one by a whole
      // frame.
      ++i;
      continue;
    }
    // The drain time is only an upper bound: a request at 1,000,000 us whose reply was drained at
    // 1,450,000 us gives at most 450,000 us.
    if (auto late = Late(c, f, c.drainedAt, true)) c.current.lateReplies.push_back(*late);
    i += zframe::kFrameSize;
  }
  c.drained.clear();
}

Exchange ExchangeAssembler::Finish(Connection& c) {
  Exchange done = std::move(c.current);
  c.current = Exchange{};
  // Of() fills in the identity only when it creates a connection, so it is carried over here. The
  // setting and the recent requests live in the connection and survive.
  c.current.library = done.library;
  c.current.pid = done.pid;
  c.current.handle = done.handle;
  c.active = false;
  return done;
}

std::optional<Exchange> ExchangeAssembler::Feed(const Record& r) {
  // Handled before Of(), which would create the connection anew. The recent requests go too, so a
  // handle used again starts with no old requests to match.
  if (r.event == Event::Close) {
    connections_.erase(Key{r.library, r.pid, r.handle});
    return std::nullopt;
  }
  Connection& c = Of(r);
  Exchange& e = c.current;
  const auto frame = FrameOf(r.bytes);
  switch (r.event) {
    case Event::Open:
      if (!r.word.empty()) c.setting.udp = r.word == "udp";
      return std::nullopt;
    case Event::Reopen:
      e.reopened = true;
      return std::nullopt;
    case Event::Config:
      c.setting.baud = static_cast<int32_t>(r.IntField("baud").value_or(0));
      c.setting.timing = static_cast<int32_t>(r.IntField("timing").value_or(0));
      c.setting.windowMicros = r.IntField("window-us").value_or(0);
      c.setting.scan = r.IntField("mode") == kScanMode;
      return std::nullopt;
    case Event::Drain:
      c.drained.insert(c.drained.end(), r.bytes.begin(), r.bytes.end());
      c.drainedAt = r.utcMicros;
      return std::nullopt;
    case Event::Tx:
      if (!frame) return std::nullopt;
      TakeDrained(c);
      e.utcMicros = r.utcMicros;
      e.utcOffsetSeconds = r.utcOffsetSeconds;
      e.request = frame;
      // A copy, so a later config line does not change the setting this exchange was made under.
      e.setting = c.setting;
      c.active = true;
      c.recent.push_front(Sent{r.utcMicros, *frame});
      if (c.recent.size() > kRecentRequests) c.recent.pop_back();
      return std::nullopt;
    case Event::IoError:
      if (!c.active) {
        // The Send failed before a request went out (the device is away).
        TakeDrained(c);
        e.utcMicros = r.utcMicros;
        e.utcOffsetSeconds = r.utcOffsetSeconds;
        e.setting = c.setting;
      } else {
        e.roundTripMicros = r.utcMicros - e.utcMicros;
      }
      e.status = static_cast<int32_t>(r.IntField("status").value_or(7));
      return Finish(c);
    default:
      break;
  }
  // The events above also count between exchanges; those below mean something only after a
  // request.
  if (!c.active) return std::nullopt;  // the trace begins inside an exchange
  switch (r.event) {
    case Event::Rx:
      switch (VerdictOf(r.word)) {
        case Verdict::Reply:
          if (!frame) return std::nullopt;
          e.reply = frame;
          // The front is this exchange's request, pushed when it was sent. Once marked, a further
          // matching frame goes to an unanswered request first.
          c.recent.front().answered = true;
          e.status = (*frame)[2];
          e.roundTripMicros = r.utcMicros - e.utcMicros;
          return Finish(c);
        case Verdict::Echo:
          e.echo = true;
          break;
        case Verdict::BadCrc:
          ++e.damagedFrames;
          break;
        default:
          if (!frame) break;
          if (auto late = Late(c, *frame, r.utcMicros, false)) {
            e.lateReplies.push_back(*late);
          } else {
            ++e.foreignFrames;
          }
      }
      return std::nullopt;
    case Event::Noise:
      e.noiseBytes += r.bytes.size();
      return std::nullopt;
    case Event::Timeout:
      e.status = static_cast<int32_t>(r.IntField("status").value_or(1));
      e.roundTripMicros = r.utcMicros - e.utcMicros;
      return Finish(c);
    default:
      return std::nullopt;
  }
}

std::vector<Exchange> ExchangeAssembler::Unfinished() const {
  std::vector<Exchange> out;
  for (const auto& [key, c] : connections_) {
    if (c.active) out.push_back(c.current);
  }
  // The map is ordered by connection, not by time.
  std::sort(out.begin(), out.end(),
            [](const Exchange& a, const Exchange& b) { return a.utcMicros < b.utcMicros; });
  return out;
}

}  // namespace trace
