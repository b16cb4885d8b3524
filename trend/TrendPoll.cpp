/*
 * Reads the channels of each module once per tick and packs values, units and status together. The
 * line poll keeps a separate poll for each address, so what one module's reading remembers between
 * ticks never mixes with another's.
 */
#include "trend/TrendPoll.h"

#include "common/StatusLine.h"

TrendTick TTrendPoll::Tick(const ModuleTarget& target, ChannelSet channels) {
  TrendTick t;
  t.channels = channels;
  // Every exchange fetches its status text, on success as well.
  const ReadingExchange exchange = [&](uint8_t command, uint8_t subCode, TCommandBytes& bytes) {
    // Overwritten by each exchange, so the tick ends with the status of the last one.
    t.status = Exchange(target, command, subCode, bytes);
    t.statusLine = StatusLine(target.kind, t.status);
    return t.status;
  };
  TCommandBytes bytes{};
  InputValues values;
  // When the units fail the values are not asked for, and raw keeps its initial content.
  if (reading_.ReadUnits(channels, bytes, exchange, &t.unitsRead) == 0 &&
      TInputReading::ReadValues(channels, bytes, exchange, values) == 0) {
    t.raw = values.raw;
  }
  for (int ch = 0; ch < kInputChannels; ++ch) t.units[ch] = reading_.Unit(ch);
  return t;
}

TTrendLinePoll::TTrendLinePoll(std::vector<uint8_t> addresses)
    : addresses_(std::move(addresses)), polls_(addresses_.size()) {}

std::vector<TrendTick> TTrendLinePoll::Tick(const ModuleTarget& line, ChannelSet channels,
                                            const TrendClock& now) {
  std::vector<TrendTick> ticks;
  ticks.reserve(addresses_.size());
  for (size_t i = 0; i < addresses_.size(); ++i) {
    ModuleTarget target = line;
    target.address = addresses_[i];
    // Read before each module, so its tick carries its own time.
    const auto [elapsed, wall] = now();
    TrendTick t = polls_[i].Tick(target, channels);
    t.address = addresses_[i];
    t.elapsedMs = elapsed;
    t.wallMs = wall;
    ticks.push_back(std::move(t));
  }
  return ticks;
}
