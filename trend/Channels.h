// The channels a trend follows: analog inputs 0 to 5 and the internal
// temperature, and the module's value words of them.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

#include "driver/CommandExchange.h"

inline constexpr int kTrendChannels = 7;  // analog inputs 0..5, then the temperature
inline constexpr int kTemperatureChannel = 6;

// A set of channels: bit n for channel n.
using ChannelSet = uint8_t;
inline constexpr ChannelSet kAllChannels = 0x7F;

inline bool HasChannel(ChannelSet set, int channel) {
  return (set >> channel & 1) != 0;
}
// How many channels the set holds, and where a channel of it stands among them.
int ChannelCount(ChannelSet set);
int ChannelSlot(ChannelSet set, int channel);

// The ReadChannel sub-code of a channel and the register that holds its unit:
// an analog input's own range register, the thermometer register.
uint8_t ChannelSubCode(int channel);
uint8_t ChannelUnitRegister(int channel);
// The unit a channel's register value selects.
QString ChannelUnit(int channel, uint8_t registerValue);

// A measured value as the module sends it in parameter bytes 2 to 5, packed
// into one word (byte 2 lowest): magnitude, sign and decimal exponent, so the
// number of decimals is kept exactly as the module gave it.
uint32_t RawOfBytes(const TCommandBytes& bytes);
TCommandBytes BytesOfRaw(uint32_t raw);
double RawValue(uint32_t raw);
int RawDecimals(uint32_t raw);
// The value as the analog values window shows it (8 significant digits, the
// module's decimals, the locale's decimal separator).
QString RawText(uint32_t raw, const QLocale& locale);
// A number as the machine CSV writes it ("-12.345", "." always) back into a
// word; nullopt when it is no such number or does not fit the module's 23-bit
// magnitude.
std::optional<uint32_t> ParseRaw(const QString& text);
