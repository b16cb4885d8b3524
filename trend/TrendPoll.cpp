#include "trend/TrendPoll.h"

#include "common/StatusLine.h"

TrendTick TTrendPoll::Tick(const ModuleTarget& target, ChannelSet channels) {
  TrendTick t;
  t.channels = channels;
  // Every exchange fetches its status text, on success as well.
  const ReadingExchange exchange = [&](uint8_t command, uint8_t subCode, TCommandBytes& bytes) {
    t.status = Exchange(target, command, subCode, bytes);
    t.statusLine = StatusLine(target.kind, t.status);
    return t.status;
  };
  TCommandBytes bytes{};
  InputValues values;
  if (reading_.ReadUnits(channels, bytes, exchange, &t.unitsRead) == 0 &&
      TInputReading::ReadValues(channels, bytes, exchange, values) == 0) {
    t.raw = values.raw;
  }
  for (int ch = 0; ch < kInputChannels; ++ch) t.units[ch] = reading_.Unit(ch);
  return t;
}
