#include "trend/TrendPoll.h"

#include "common/StatusLine.h"

TrendTick TTrendPoll::Tick(const ModuleTarget& target, ChannelSet channels) {
  TrendTick t;
  t.channels = channels;
  const auto failed = [&](uint8_t status) {
    t.statusLine = StatusLine(target.kind, status);
    t.status = status;
    t.units = units_;
    return status != 0;
  };
  for (int ch = 0; ch < kTrendChannels; ++ch) {
    if (!HasChannel(channels, ch) || HasChannel(known_, ch)) continue;
    uint8_t value = 0;
    if (failed(ReadConfigRegister(target, ChannelUnitRegister(ch), value))) return t;
    units_[ch] = ChannelUnit(ch, value);
    known_ |= static_cast<ChannelSet>(1u << ch);
    t.unitsRead |= static_cast<ChannelSet>(1u << ch);
  }
  for (int ch = 0; ch < kTrendChannels; ++ch) {
    if (!HasChannel(channels, ch)) continue;
    TCommandBytes bytes{};
    if (failed(ReadChannelBytes(target, ChannelSubCode(ch), bytes))) return t;
    t.raw[ch] = RawOfBytes(bytes);
  }
  t.units = units_;
  return t;
}
