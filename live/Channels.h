// The channels whose values a module's inputs are read from: analog inputs 0
// to 5 and the internal temperature, with the register that holds each one's
// unit.
#pragma once

#include <QString>
#include <cstdint>

inline constexpr int kAnalogInputCount = 6;  // ReadChannel sub-codes 0 to 5
inline constexpr int kInputChannels = 7;     // analog inputs 0..5, then the temperature
inline constexpr int kTemperatureChannel = 6;

// A set of channels: bit n for channel n.
using ChannelSet = uint8_t;
inline constexpr ChannelSet kAllChannels = 0x7F;
inline constexpr ChannelSet kTemperatureOnly = 1u << kTemperatureChannel;

inline bool HasChannel(ChannelSet set, int channel) {
  return (set >> channel & 1) != 0;
}
inline ChannelSet ChannelBit(int channel) {
  return static_cast<ChannelSet>(1u << channel);
}
// How many channels the set holds, and where a channel of it stands among them.
int ChannelCount(ChannelSet set);
int ChannelSlot(ChannelSet set, int channel);

// The ReadChannel sub-code of a channel and the register that holds its unit:
// an analog input's own range register, the thermometer register.
uint8_t ChannelSubCode(int channel);
uint8_t ChannelUnitRegister(int channel);
// The unit a channel's register value selects: the input range's unit, or
// the thermometer's by bit 0.
QString ChannelUnit(int channel, uint8_t registerValue);
