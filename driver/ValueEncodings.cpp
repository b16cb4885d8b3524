/*
 * Decodes the module's packed decimals and translates baud codes through two tables that share one
 * index, so both need an entry at the same position for a code.
 */
#include "driver/ValueEncodings.h"

namespace {
constexpr uint32_t kRates[kBaudCodeCount] = {600,   1200,  2400,  4800,  9600,
                                             19200, 38400, 57600, 115200};
constexpr int32_t kTimings[kBaudCodeCount] = {100, 100, 50, 25, 13, 7, 5, 5, 5};
}  // namespace

double DecodeDecimal(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  // Bytes 0x39 0x30 0x80 0x02 give magnitude 12345, a set sign bit and two divisions: -123.45.
  double value = static_cast<double>(((b2 & 0x7F) * 256 + b1) * 256 + b0);
  if ((b2 & 0x80) && value != 0.0) value = -value;  // negative zero reads as zero
  // Repeated division, so the last bit is that of e successive quotients.
  for (int e = b3 & 0x7F; e > 0; --e) value = value / 10.0;
  return value;
}

uint32_t BaudCodeToRate(uint8_t code) {
  return code < kBaudCodeCount ? kRates[code] : kRates[kDefaultBaudCode];
}

uint8_t BaudRateToCode(uint32_t rate) {
  for (uint8_t c = 0; c < kBaudCodeCount; ++c) {
    if (kRates[c] == rate) return c;
  }
  // An unlisted rate yields the same code as 9600, so the caller cannot tell them apart.
  return kDefaultBaudCode;
}

int32_t BaudTiming(uint8_t code) {
  return code < kBaudCodeCount ? kTimings[code] : kTimings[kDefaultBaudCode];
}
