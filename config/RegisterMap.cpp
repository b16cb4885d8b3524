/*
 * Builds each dialog's list of register and image byte pairs once, on first use, and returns it by
 * reference. Transfers walk a list from front to back, so its order is the order of the bus
 * commands.
 */
#include "config/RegisterMap.h"

const TransferList& AddressRateTransfer() {
  static const TransferList list = {{regs::kAddress, 0}, {regs::kBaudCode, 1}};
  return list;
}

const TransferList& AinTransfer() {
  static const TransferList list = {{regs::kAinRange, 2}};
  return list;
}

const TransferList& ThermometerTransfer() {
  static const TransferList list = {{regs::kThermometer, 3}};
  return list;
}

const TransferList& DigitalTransfer() {
  static const TransferList list = [] {
    TransferList l;
    // Bytes 12..15 power-on, 4..7 input negation, 8..11 output negation.
    const struct {
      uint8_t firstRegister, firstByte;
    } groups[] = {{regs::kDoutPowerOn, 12}, {regs::kDinNegation, 4}, {regs::kDoutNegation, 8}};
    for (const auto& g : groups) {
      for (uint8_t i = 0; i < 4; ++i) {
        // Registers of a group lie three apart while its bytes are adjacent: for power-on, i = 2
        // pairs register 38 with byte 14.
        l.push_back(
            {static_cast<uint8_t>(g.firstRegister + 3 * i), static_cast<uint8_t>(g.firstByte + i)});
      }
    }
    return l;
  }();
  return list;
}
