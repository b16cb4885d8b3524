#include "ctl/WatchSample.h"

#include "config/RegisterMap.h"
#include "driver/BitSet.h"
#include "live/AnalogPoll.h"
#include "live/LiveTexts.h"

namespace {

uint8_t ReadRegister(const ModuleTarget& t, ExchangeStats& stats, uint8_t reg, uint8_t& value) {
  return Counted(stats, [&] { return ReadConfigRegister(t, reg, value); });
}

uint32_t Word(const TCommandBytes& bytes) {
  return TBitSet32::FromBytes(&bytes[1]).Word();
}

}  // namespace

uint8_t ReadWatchUnits(const ModuleTarget& target, ExchangeStats& stats, WatchUnits& units) {
  uint8_t range = 0, thermometer = 0;
  if (const uint8_t s = ReadRegister(target, stats, regs::kAinRange, range)) return s;
  if (const uint8_t s = ReadRegister(target, stats, regs::kThermometer, thermometer)) return s;
  units.ain = RangeUnit(range & 0x1F);
  units.temperature = texts::live::kTemperatureUnits[thermometer & 0x01];
  return 0;
}

WatchSample ReadWatchSample(const ModuleTarget& target, ExchangeStats& stats) {
  WatchSample s;
  TCommandBytes b{};
  if ((s.status = CountedExchange(stats, target, cmd::ReadChannel, 0, b))) return s;
  s.ain = b;
  b = {};
  if ((s.status = CountedExchange(stats, target, cmd::ReadChannel, channel::kThermometer, b)))
    return s;
  s.temperature = b;
  b = {};
  if ((s.status = CountedExchange(stats, target, cmd::ReadChannel, channel::kDigital, b))) return s;
  s.din = Word(b);
  b = {};
  if ((s.status = CountedExchange(stats, target, cmd::ReadStatus, 0, b))) return s;
  s.statusRegister = Word(b);
  return s;
}
