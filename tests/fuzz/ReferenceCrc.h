// CRC-16/MODBUS computed apart from the code under test (table-driven:
// reflected polynomial 0xA001, initial value 0xFFFF), for the fuzz targets'
// properties.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline uint16_t ReferenceCrc(const uint8_t* data, size_t size) {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (unsigned n = 0; n < 256; ++n) {
      uint16_t r = static_cast<uint16_t>(n);
      for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xA001 : r >> 1;
      t[n] = r;
    }
    return t;
  }();
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFF];
  return crc;
}

// True when the last two of ten bytes are the CRC of the first eight, low byte first.
inline bool ReferenceGood(const uint8_t* frame) {
  const uint16_t crc = ReferenceCrc(frame, 8);
  return frame[8] == (crc & 0xFF) && frame[9] == (crc >> 8);
}
