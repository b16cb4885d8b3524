/*
 * Runs register and value reads through the caller's exchange function, channel by channel,
 * stopping at the first nonzero status. ReadUnits remembers units across calls; ReadValues only
 * fills the caller's structure.
 */
#include "live/InputReading.h"

#include "live/ValueWord.h"

uint8_t TInputReading::ReadUnits(ChannelSet set, TCommandBytes& bytes,
                                 const ReadingExchange& exchange, ChannelSet* readNow) {
  if (readNow != nullptr) *readNow = 0;
  const ChannelSet missing = set & ~known_;
  for (int ch = 0; ch < kInputChannels; ++ch) {
    if (!HasChannel(missing, ch)) continue;
    const uint8_t reg = ChannelUnitRegister(ch);
    bytes = {0, reg, reg, 0, 0};
    if (const uint8_t status = exchange(cmd::ReadRegister, 0, bytes)) return status;
    registers_[ch] = bytes[3];
    units_[ch] = ChannelUnit(ch, bytes[3]);
    registersRead_ |= ChannelBit(ch);
    if (readNow != nullptr) *readNow |= ChannelBit(ch);
  }
  // Reached only without a failure: with set 0x41 on a new object, if channel 6 fails after
  // channel 0, known_ stays 0 and the next call reads both again.
  known_ |= set;
  return 0;
}

uint8_t TInputReading::ReadValues(ChannelSet set, TCommandBytes& bytes,
                                  const ReadingExchange& exchange, InputValues& values,
                                  const std::function<void()>& beforeEach) {
  for (int ch = 0; ch < kInputChannels; ++ch) {
    if (!HasChannel(set, ch)) continue;
    if (beforeEach) beforeEach();
    if (const uint8_t status = exchange(cmd::ReadChannel, ChannelSubCode(ch), bytes)) return status;
    values.raw[ch] = RawOfBytes(bytes);
    // Bits are added and never cleared here, so the caller must pass read as 0 to learn which
    // values this call got.
    values.read |= ChannelBit(ch);
  }
  return 0;
}

std::optional<uint8_t> TInputReading::UnitRegister(int channel) const {
  if (!HasChannel(registersRead_, channel)) return std::nullopt;
  return registers_[channel];
}
