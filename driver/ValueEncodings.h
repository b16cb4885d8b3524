// The decimal number in which the module reports measured values, and the
// baud rate codes 0..8 with their timing values.
#pragma once

#include <cstdint>

// (sign) magnitude / 10^e from the four reply bytes; e divisions by 10 in turn.
double DecodeDecimal(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);

// Number of decimal places of an encoded value (exponent byte without bit 7).
inline int DecimalPlaces(uint8_t b3) {
  return b3 & 0x7F;
}

inline constexpr int kBaudCodeCount = 9;
inline constexpr uint8_t kDefaultBaudCode = 4;  // 9600 Bd

uint32_t BaudCodeToRate(uint8_t code);
uint8_t BaudRateToCode(uint32_t rate);
int32_t BaudTiming(uint8_t code);
