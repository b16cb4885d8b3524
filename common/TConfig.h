// The module's configuration image: sixteen bytes that the settings dialogs
// edit and that map one to one onto configuration registers.
#pragma once

#include <array>
#include <cstdint>

struct TConfig {
  uint8_t Address;          // register 63
  uint8_t BaudCode;         // register 62
  uint8_t AinRange;         // register 0
  uint8_t Thermometer;      // register 31
  uint8_t DinNegation[4];   // registers 33, 36, 39, 42; bit n%8 of byte n/8 is DINn
  uint8_t DoutNegation[4];  // registers 34, 37, 40, 43
  uint8_t DoutPowerOn[4];   // registers 32, 35, 38, 41

  // Byte i of the image (0..15), in field order.
  uint8_t& Byte(int i) { return reinterpret_cast<uint8_t*>(this)[i]; }
  uint8_t Byte(int i) const { return reinterpret_cast<const uint8_t*>(this)[i]; }

  std::array<uint8_t, 16> Bytes() const {
    std::array<uint8_t, 16> out{};
    for (int i = 0; i < 16; ++i) out[i] = Byte(i);
    return out;
  }
  bool operator==(const TConfig&) const = default;
};

static_assert(sizeof(TConfig) == 16, "TConfig is a 16-byte image");

// 01 04 06 81 FF FF FF FF FF FF FF FF 00 00 00 00
TConfig DefaultConfig();
