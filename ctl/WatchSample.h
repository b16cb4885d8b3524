// What "watch" reads on each tick: the analog inputs asked for, the internal
// temperature, the 32 digital inputs and the status register; and, once at
// the start, the units of the inputs from their range registers (0 to 5) and
// of the temperature from register 31, as the analog values window reads them.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/ModuleAccess.h"
#include "ctl/ExchangeStats.h"

inline constexpr int kAnalogInputs = 6;  // ReadChannel sub-codes 0 to 5

// "0-5", "0,2,4", "1-3,5": the inputs in ascending order, each once; nullopt
// for anything else.
std::optional<std::vector<uint8_t>> ParseInputList(const QString& text);

struct WatchUnits {
  std::vector<uint8_t> inputs;  // the analog inputs read
  std::vector<QString> ain;     // the unit of each, by its input range
  QString temperature;          // "°C" or "d" by bit 0 of register 31
};

struct WatchSample {
  uint8_t status = 0;              // 0, or the status of the exchange that failed
  std::vector<TCommandBytes> ain;  // each input's reply (bytes 1..4 hold the number)
  TCommandBytes temperature{};
  uint32_t din = 0;
  uint32_t statusRegister = 0;
};

uint8_t ReadWatchUnits(const ModuleTarget& target, ExchangeStats& stats,
                       const std::vector<uint8_t>& inputs, WatchUnits& units);
WatchSample ReadWatchSample(const ModuleTarget& target, ExchangeStats& stats,
                            const std::vector<uint8_t>& inputs);
