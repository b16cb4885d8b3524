// What "watch" reads on each tick: analog input 0, the internal temperature,
// the 32 digital inputs and the status register; and, once at the start, the
// units of the first two from registers 0 and 31, as the analog values window
// reads them.
#pragma once

#include <QString>
#include <cstdint>

#include "common/ModuleAccess.h"
#include "ctl/ExchangeStats.h"

struct WatchUnits {
  QString ain;          // unit of the input range in register 0
  QString temperature;  // "°C" or "d" by bit 0 of register 31
};

struct WatchSample {
  uint8_t status = 0;   // 0, or the status of the exchange that failed
  TCommandBytes ain{};  // the replies' value bytes (2..5 hold the number)
  TCommandBytes temperature{};
  uint32_t din = 0;
  uint32_t statusRegister = 0;
};

uint8_t ReadWatchUnits(const ModuleTarget& target, ExchangeStats& stats, WatchUnits& units);
WatchSample ReadWatchSample(const ModuleTarget& target, ExchangeStats& stats);
