// The 10-byte frame that both directions of the bus carry, shared by the
// driver libraries, the virtual module and the trace reader so that they
// cannot disagree:
//   request: addr cmd sub     p1    p2 p3 p4 p5 crcL crcH
//   reply:   addr cmd mstatus tag   r0 r1 r2 r3 crcL crcH
// CRC-16/MODBUS over the first 8 bytes, low byte first. The reply's tag ties
// it to the request it answers (see TagOf).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zframe {

inline constexpr size_t kFrameSize = 10;
using Frame = std::array<uint8_t, kFrameSize>;
using Body = std::array<uint8_t, 8>;

// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001.
uint16_t Crc16Modbus(const uint8_t* data, size_t size);

// The body with its CRC appended.
Frame Seal(const Body& body);

// True when the frame's CRC matches its first eight bytes.
bool CrcOk(const Frame& frame);

// Byte 3 of the reply to a request: the low byte of the request's CRC, or its
// complement where that byte equals the request's own byte 3 (p1). A reply
// thus always differs from its request in byte 3, and an exact copy of a
// request (an echo) is never a reply, on any line and without state.
inline uint8_t TagOf(const Frame& request) {
  return request[8] == request[3] ? static_cast<uint8_t>(~request[8]) : request[8];
}

// True when a frame with a good CRC answers the request: its address,
// command and tag.
bool Answers(const Frame& reply, const Frame& request);

// Transmission time of n bytes at a baud rate (start, 8 data, stop bits), in microseconds.
inline int64_t WireMicros(size_t bytes, uint32_t baud) {
  return baud == 0 ? 0 : static_cast<int64_t>(bytes) * 10 * 1000000 / baud;
}

// How long the drivers wait for a reply on a serial line, counted from the
// start of the exchange: both frames on the wire, 50 ms, and 4 ms for each
// step of the timing value that the connection gives for its rate.
inline int64_t SerialReplyWindowMicros(uint32_t baud, int32_t timing) {
  return WireMicros(2 * kFrameSize, baud) + 50000 + 4000 * static_cast<int64_t>(timing);
}

// Gathers bytes from a serial line into frames. A frame is delimited by
// silence: a pause longer than the gap discards a partial frame, so the
// receiver falls back into step after noise. The clock is passed in.
class Assembler {
 public:
  explicit Assembler(int64_t gapMicros) : gapMicros_(gapMicros) {}

  // Takes one byte received at nowMicros; returns a frame when it completes one.
  std::optional<Frame> Feed(uint8_t byte, int64_t nowMicros);
  void Clear() { size_ = 0; }
  size_t Pending() const { return size_; }
  void SetGap(int64_t gapMicros) { gapMicros_ = gapMicros; }

 private:
  int64_t gapMicros_;
  int64_t lastMicros_ = 0;
  Frame buffer_{};
  size_t size_ = 0;
};

// 3.5 character times at a baud rate, in microseconds.
inline int64_t SilenceGapMicros(uint32_t baud) {
  return WireMicros(1, baud) * 7 / 2;
}

}  // namespace zframe
