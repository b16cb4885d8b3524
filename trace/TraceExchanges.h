// The trace's events gathered into exchanges: from a request (tx) to its
// reply, its timeout or an I/O error, with what else came on the line during
// it. Lines of several processes and connections may be interleaved; each
// connection (library, process, handle) is followed on its own.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "trace/TraceLine.h"
#include "wire/Frame.h"

namespace trace {

// The link of a connection and its reply window as its last config line gave it.
struct LinkSetting {
  bool udp = false;
  int32_t baud = 0;  // 0: no config line seen
  int32_t timing = 0;
  int64_t windowMicros = 0;
  bool scan = false;  // a bus scan's short window (mode 3), not one of a timing value

  auto operator<=>(const LinkSetting&) const = default;
};

// A reply to an earlier request that came after that request's exchange had
// ended.
struct LateReply {
  zframe::Frame frame{};
  int64_t roundTripMicros = -1;  // from its request; -1 when the request is not in the trace
  bool atMost = false;           // it was drained: it came at the latest when it was read
};

struct Exchange {
  std::string library;
  int64_t pid = 0;
  int32_t handle = 0;
  // When the request went out (without a request: when the failure came).
  int64_t utcMicros = 0;
  int32_t utcOffsetSeconds = 0;
  std::optional<zframe::Frame> request;  // none when the Send failed before sending
  std::optional<zframe::Frame> reply;
  int32_t status = 0;                  // the reply's module status, or the failure's status
  int64_t roundTripMicros = -1;        // request to reply or failure; -1 without a request
  bool reopened = false;               // the device was opened again before the request
  bool echo = false;                   // the line gave the request back
  size_t noiseBytes = 0;               // dropped while looking for a frame
  int damagedFrames = 0;               // frames with a bad CRC
  int foreignFrames = 0;               // good frames for another request that is not in the trace
  std::vector<LateReply> lateReplies;  // late replies that came during this exchange or before it
  size_t drainedBytes = 0;             // discarded before the request went out
  LinkSetting setting;
};

class ExchangeAssembler {
 public:
  // Takes the next record of the file; returns the exchange it ends, if any.
  std::optional<Exchange> Feed(const Record& record);

  // Exchanges whose end is not (yet) in the trace.
  std::vector<Exchange> Unfinished() const;

 private:
  struct Sent {
    int64_t utcMicros;
    zframe::Frame frame;
    bool answered = false;  // its own reply came
  };
  struct Connection {
    Exchange current;
    bool active = false;
    LinkSetting setting;
    std::deque<Sent> recent;  // the last requests, newest first
    std::vector<uint8_t> drained;
    int64_t drainedAt = 0;
  };
  using Key = std::tuple<std::string, int64_t, int32_t>;

  Connection& Of(const Record& r);
  void TakeDrained(Connection& c);
  // The late reply that frame is, when it answers one of the connection's
  // earlier requests: the newest one that got no reply of its own (a
  // request repeated with the same bytes, a retry or the next poll, has the
  // same tag), else the newest it answers.
  std::optional<LateReply> Late(const Connection& c, const zframe::Frame& frame,
                                int64_t arrivedMicros, bool atMost) const;
  Exchange Finish(Connection& c);

  std::map<Key, Connection> connections_;
};

}  // namespace trace
