// Finds the reply to one request among what arrives on the bus, the same way
// on a serial line and over UDP:
// - only a frame with a good CRC, the request's address, command and tag is
//   the reply; any other frame is discarded and the search goes on (a late
//   reply to an earlier request, another module's reply, the echo of the
//   request from a two-wire adapter, which the tag never matches);
// - on a serial line a bad CRC drops one byte, so stray bytes before the
//   reply do not hide it;
// - at the deadline without the reply the status tells what did arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "driverlibs/core/Trace.h"
#include "wire/Frame.h"

namespace zdrv {

class ReplySearch {
 public:
  explicit ReplySearch(const zframe::Frame& request) : request_(request) {}

  // Every frame and every dropped byte goes to the trace as well.
  void SetTrace(const TraceTap* trace) { trace_ = trace; }

  // Bytes of a serial line in arrival order; true once the reply is found.
  bool FeedStream(const uint8_t* data, size_t size);
  // One datagram, which carries exactly one frame; true when it is the reply.
  bool FeedDatagram(const uint8_t* data, size_t size);

  const zframe::Frame& Reply() const { return reply_; }
  const zframe::Frame& Request() const { return request_; }

  // The status at the deadline without the reply: kUnexpectedReply when good
  // frames came but none was the reply, kBadCrc when bytes came but no good
  // frame, kTimeout when nothing came but the request's own echo.
  int32_t DeadlineStatus() const;

  // The search ends without the reply: what it held and dropped goes to the trace.
  void Finish();

 private:
  bool Take(const zframe::Frame& frame);
  void TraceDropped();

  zframe::Frame request_;
  zframe::Frame reply_{};
  zframe::Frame window_{};
  size_t held_ = 0;
  bool foreign_ = false;
  bool noise_ = false;
  const TraceTap* trace_ = nullptr;
  std::vector<uint8_t> dropped_;  // kept only while tracing
};

}  // namespace zdrv
