#include "ctl/WatchSample.h"

#include <QStringList>

#include "common/IntegerText.h"
#include "config/RegisterMap.h"
#include "driver/BitSet.h"
#include "live/AnalogPoll.h"
#include "live/LiveTexts.h"

namespace {

uint8_t ReadRegister(const ModuleTarget& t, ExchangeStats& stats, uint8_t reg, uint8_t& value) {
  return Counted(stats, t, [&] { return ReadConfigRegister(t, reg, value); });
}

uint32_t Word(const TCommandBytes& bytes) {
  return TBitSet32::FromBytes(&bytes[1]).Word();
}

std::optional<int> Input(const QString& text) {
  const auto n = ParseInteger(text);
  if (!n || *n < 0 || *n >= kAnalogInputs || text.trimmed() != QString::number(*n))
    return std::nullopt;
  return *n;
}

}  // namespace

std::optional<std::vector<uint8_t>> ParseInputList(const QString& text) {
  bool asked[kAnalogInputs] = {};
  for (const QString& part : text.split(u',')) {
    const int dash = part.indexOf(u'-');
    const auto first = Input(dash < 0 ? part : part.left(dash));
    const auto last = dash < 0 ? first : Input(part.mid(dash + 1));
    if (!first || !last || *first > *last) return std::nullopt;
    for (int n = *first; n <= *last; ++n) asked[n] = true;
  }
  std::vector<uint8_t> inputs;
  for (int n = 0; n < kAnalogInputs; ++n) {
    if (asked[n]) inputs.push_back(static_cast<uint8_t>(n));
  }
  return inputs;
}

uint8_t ReadWatchUnits(const ModuleTarget& target, ExchangeStats& stats,
                       const std::vector<uint8_t>& inputs, WatchUnits& units) {
  units.inputs = inputs;
  units.ain.clear();
  for (uint8_t n : inputs) {
    // The range register of input n is register n.
    uint8_t range = 0;
    if (const uint8_t s = ReadRegister(target, stats, n, range)) return s;
    units.ain.push_back(RangeUnit(range & 0x1F));
  }
  uint8_t thermometer = 0;
  if (const uint8_t s = ReadRegister(target, stats, regs::kThermometer, thermometer)) return s;
  units.temperature = texts::live::kTemperatureUnits[thermometer & 0x01];
  return 0;
}

WatchSample ReadWatchSample(const ModuleTarget& target, ExchangeStats& stats,
                            const std::vector<uint8_t>& inputs) {
  WatchSample s;
  for (uint8_t n : inputs) {
    TCommandBytes b{};
    if ((s.status = CountedExchange(stats, target, cmd::ReadChannel, n, b))) return s;
    s.ain.push_back(b);
  }
  TCommandBytes b{};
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
