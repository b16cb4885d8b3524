/*
 * Maps trend channels to the module's sub-codes, registers and units, and converts measured values
 * between parameter bytes, a packed word, a number and text. The packed word is the common form:
 * RawValue and RawText unpack it with BytesOfRaw for the driver's decoders, and ParseRaw builds it
 * from text.
 */
#include "trend/Channels.h"

#include <bit>

#include "config/RegisterMap.h"
#include "driver/ValueEncodings.h"
#include "live/AnalogPoll.h"
#include "live/LiveTexts.h"

namespace {
constexpr uint32_t kMaxMagnitude = 0x7FFFFF;
}  // namespace

int ChannelCount(ChannelSet set) {
  return std::popcount(set);
}

int ChannelSlot(ChannelSet set, int channel) {
  // Counts the members below the channel: in a set of 0, 2 and 6, channel 6 has slot 2.
  return std::popcount(static_cast<uint8_t>(set & ((1u << channel) - 1)));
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
                                        : RangeUnit(registerValue & 0x1F);
}

uint32_t RawOfBytes(const TCommandBytes& b) {
  // Byte 0 is no part of the value; BytesOfRaw sets it to 0.
  return b[1] | uint32_t{b[2]} << 8 | uint32_t{b[3]} << 16 | uint32_t{b[4]} << 24;
}

TCommandBytes BytesOfRaw(uint32_t raw) {
  return {0, static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8),
          static_cast<uint8_t>(raw >> 16), static_cast<uint8_t>(raw >> 24)};
}

double RawValue(uint32_t raw) {
  const TCommandBytes b = BytesOfRaw(raw);
  return DecodeDecimal(b[1], b[2], b[3], b[4]);
}

int RawDecimals(uint32_t raw) {
  return DecimalPlaces(static_cast<uint8_t>(raw >> 24));
}

QString RawText(uint32_t raw, const QLocale& locale) {
  return ValueText(BytesOfRaw(raw), locale);
}

// "-12.345" gives magnitude 12345, the sign bit and 3 decimals: 0x03803039.
std::optional<uint32_t> ParseRaw(const QString& text) {
  int i = 0;
  const bool negative = text.startsWith(u'-');
  if (negative) ++i;
  uint64_t magnitude = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'.' && !point) {
      point = true;
      continue;
    }
    // isDigit also accepts digits of other scripts, which the second test refuses.
    if (!c.isDigit() || c.unicode() > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (c.unicode() - u'0');
    ++digits;
    if (point) ++decimals;
    // Tested after each digit, so even a very long text cannot overflow the magnitude.
    if (magnitude > kMaxMagnitude || decimals > 0x7F) return std::nullopt;
  }
  // Refuses "-" and "5.", but ".5" passes.
  if (digits == 0 || (point && decimals == 0)) return std::nullopt;
  // Zero gets no sign.
  const uint32_t sign = negative && magnitude != 0 ? 0x800000 : 0;
  return static_cast<uint32_t>(magnitude) | sign | uint32_t(decimals) << 24;
}
