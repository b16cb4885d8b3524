/*
 * Reads one tick as a sequence of counted exchanges: analog values, then digital inputs, then the
 * status register. The first nonzero status ends the sequence and is handed to the caller.
 */
#include "ctl/WatchSample.h"

#include "driver/BitSet.h"

namespace {

// The target is copied but stats is held by reference, so the returned function must not outlive
// it.
ReadingExchange CountedBy(ExchangeStats& stats, const ModuleTarget& target) {
  return [&stats, target](uint8_t command, uint8_t subCode, TCommandBytes& bytes) {
    return CountedExchange(stats, target, command, subCode, bytes);
  };
}

// The word sits in elements 1 to 4, lowest byte first; element 0 is not part of it.
uint32_t Word(const TCommandBytes& bytes) {
  return TBitSet32::FromBytes(&bytes[1]).Word();
}

}  // namespace

uint8_t ReadWatchUnits(const ModuleTarget& target, ExchangeStats& stats, ChannelSet channels,
                       WatchColumns& columns) {
  TInputReading reading;
  TCommandBytes bytes{};
  // On failure columns stays as it was.
  if (const uint8_t s = reading.ReadUnits(channels, bytes, CountedBy(stats, target))) return s;
  columns.channels = channels;
  for (int ch = 0; ch < kInputChannels; ++ch) columns.units[ch] = reading.Unit(ch);
  return 0;
}

WatchSample ReadWatchSample(const ModuleTarget& target, ExchangeStats& stats, ChannelSet channels) {
  WatchSample s;
  TCommandBytes b{};
  if ((s.status = TInputReading::ReadValues(channels, b, CountedBy(stats, target), s.values)))
    return s;
  // The array carries parameters out and the reply back, so it is cleared lest the previous reply
  // go out as parameters.
  b = {};
  if ((s.status = CountedExchange(stats, target, cmd::ReadChannel, channel::kDigital, b))) return s;
  s.din = Word(b);
  b = {};
  if ((s.status = CountedExchange(stats, target, cmd::ReadStatus, 0, b))) return s;
  s.statusRegister = Word(b);
  return s;
}
