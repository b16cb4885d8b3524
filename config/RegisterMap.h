// The module's configuration memory: one byte per register, reached one
// register per command.
#pragma once

#include <cstdint>
#include <vector>

namespace regs {
inline constexpr uint8_t kAinRange = 0;        // range code of analog input 0 (0..31)
inline constexpr uint8_t kVoltageGain = 15;    // 15 low, 16 high
inline constexpr uint8_t kVoltageOffset = 17;  // 17 low, 18 high
inline constexpr uint8_t kCurrentGain = 19;    // 19 low, 20 high
inline constexpr uint8_t kCurrentOffset = 21;  // 21 low, 22 high
inline constexpr uint8_t kThermometer = 31;    // bit 7 on, bit 0 degrees Celsius
inline constexpr uint8_t kDoutPowerOn = 32;    // 32 + 3i: outputs 8i..8i+7 after power-on
inline constexpr uint8_t kDinNegation = 33;    // 33 + 3i: inputs 8i..8i+7 negated
inline constexpr uint8_t kDoutNegation = 34;   // 34 + 3i: outputs 8i..8i+7 negated
inline constexpr uint8_t kBaudCode = 62;       // baud rate code 0..8
inline constexpr uint8_t kAddress = 63;        // bus address 0..255
}  // namespace regs

// One register of a transfer and the byte of TConfig it goes to and from.
struct TransferItem {
  uint8_t reg;
  uint8_t byte;
};
using TransferList = std::vector<TransferItem>;

// The transfer lists of the settings dialogs, in transfer order.
const TransferList& AddressRateTransfer();  // (63, 0), (62, 1)
const TransferList& AinTransfer();          // (0, 2)
const TransferList& ThermometerTransfer();  // (31, 3)
const TransferList& DigitalTransfer();      // power-on, input negation, output negation
