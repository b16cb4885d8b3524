// 32 digital channels (inputs, outputs or status bits) in four bytes: channel
// n is bit n % 8 of byte n / 8, as on the bus and in the configuration image.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class TBitSet32 {
 public:
  TBitSet32() = default;
  explicit TBitSet32(const std::array<uint8_t, 4>& bytes) : bytes_(bytes) {}
  static TBitSet32 FromBytes(const uint8_t* bytes) {
    return TBitSet32({bytes[0], bytes[1], bytes[2], bytes[3]});
  }
  // From a 32-bit word, bit n as channel n (the inverse of Word()).
  static TBitSet32 FromWord(uint32_t word) {
    return TBitSet32({static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                      static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)});
  }

  bool Get(int channel) const { return (bytes_[channel / 8] >> (channel % 8)) & 1; }
  void Set(int channel, bool on) {
    const uint8_t mask = static_cast<uint8_t>(1u << (channel % 8));
    if (on) {
      bytes_[channel / 8] |= mask;
    } else {
      bytes_[channel / 8] &= static_cast<uint8_t>(~mask);
    }
  }
  // "0" or "1", as the live windows show a channel.
  std::string Text(int channel) const { return Get(channel) ? "1" : "0"; }

  const std::array<uint8_t, 4>& Bytes() const { return bytes_; }
  void ToBytes(uint8_t* out) const {
    for (int i = 0; i < 4; ++i) out[i] = bytes_[i];
  }
  // As a 32-bit little-endian word: bit n is channel n.
  uint32_t Word() const {
    return bytes_[0] | (bytes_[1] << 8) | (bytes_[2] << 16) | (uint32_t(bytes_[3]) << 24);
  }
  bool operator==(const TBitSet32&) const = default;

 private:
  std::array<uint8_t, 4> bytes_{};
};
