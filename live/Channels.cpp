/*
 * Maps channel numbers to their place in a set and to what a read needs: sub-code, unit register
 * and unit.
 */
#include "live/Channels.h"

#include <bit>

#include "config/InputRanges.h"
#include "config/RegisterMap.h"
#include "driver/CommandExchange.h"
#include "live/LiveTexts.h"

int ChannelCount(ChannelSet set) {
  return std::popcount(set);
}

int ChannelSlot(ChannelSet set, int channel) {
  // Counts the set's channels below this one: for set 0x41 and channel 6, 0x41 & 0x3F leaves 0x01,
  // so the slot is 1.
  return std::popcount(static_cast<uint8_t>(set & (ChannelBit(channel) - 1)));
}

uint8_t ChannelSubCode(int channel) {
  return channel == kTemperatureChannel ? channel::kThermometer : static_cast<uint8_t>(channel);
}

uint8_t ChannelUnitRegister(int channel) {
  // Input n's range lives in register n, as input 0's in register 0.
  return channel == kTemperatureChannel ? regs::kThermometer : static_cast<uint8_t>(channel);
}

QString ChannelUnit(int channel, uint8_t registerValue) {
  return channel == kTemperatureChannel ? texts::live::kTemperatureUnits[registerValue & 0x01]
                                        : InputRangeOf(registerValue).unit;
}
