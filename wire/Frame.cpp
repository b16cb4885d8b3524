/*
 * Builds and checks frames, matches replies to requests and cuts a byte stream into frames by
 * count and silence; Feed does not check the CRC.
 */
#include "wire/Frame.h"

namespace zframe {

uint16_t Crc16Modbus(const uint8_t* data, size_t size) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

Frame Seal(const Body& body) {
  Frame f{};
  for (size_t i = 0; i < body.size(); ++i) f[i] = body[i];
  const uint16_t crc = Crc16Modbus(f.data(), 8);
  f[8] = static_cast<uint8_t>(crc & 0xFF);
  f[9] = static_cast<uint8_t>(crc >> 8);
  return f;
}

bool CrcOk(const Frame& frame) {
  const uint16_t crc = Crc16Modbus(frame.data(), 8);
  return frame[8] == (crc & 0xFF) && frame[9] == (crc >> 8);
}

bool Answers(const Frame& reply, const Frame& request) {
  // Byte 2 is not compared, since it is sub in a request but mstatus in a reply.
  return CrcOk(reply) && reply[0] == request[0] && reply[1] == request[1] &&
         reply[3] == TagOf(request);
}

std::optional<Frame> Assembler::Feed(uint8_t byte, int64_t nowMicros) {
  if (size_ > 0 && nowMicros - lastMicros_ > gapMicros_) size_ = 0;
  lastMicros_ = nowMicros;
  buffer_[size_++] = byte;
  if (size_ < kFrameSize) return std::nullopt;
  // Resets only the count, so buffer_ still holds the ten bytes returned below.
  size_ = 0;
  return buffer_;
}

}  // namespace zframe
