// What "watch" reads on each tick: the analog inputs asked for and the
// internal temperature (the module's input reading, live/InputReading.h), the
// 32 digital inputs and the status register; and, once at the start, the
// units of the inputs and the temperature.
#pragma once

#include <cstdint>

#include "common/ModuleAccess.h"
#include "ctl/ExchangeStats.h"
#include "live/InputReading.h"
#include "session/WatchCsv.h"

struct WatchSample {
  uint8_t status = 0;  // 0, or the status of the exchange that failed
  InputValues values;
  uint32_t din = 0;
  uint32_t statusRegister = 0;
};

// The units of the channels; on success columns holds the channels and their units.
uint8_t ReadWatchUnits(const ModuleTarget& target, ExchangeStats& stats, ChannelSet channels,
                       WatchColumns& columns);
WatchSample ReadWatchSample(const ModuleTarget& target, ExchangeStats& stats, ChannelSet channels);
