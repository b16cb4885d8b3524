// One polling tick of the trend: the ticked channels' values, after their
// units on the first tick that reaches the module (the module's input
// reading, live/InputReading.h, as the analog values window makes it).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "common/ModuleAccess.h"
#include "live/InputReading.h"

struct TrendTick {
  int64_t elapsedMs = 0;  // since polling started, at the tick's start
  int64_t wallMs = 0;     // the clock at the tick's start
  // 0, or the status that failed the tick (kNoConnection while no
  // connection could be initialised).
  uint8_t status = 0;
  // What the status bar shows: " " and the status text of the tick's last
  // exchange (also for 0), or the initialisation's message.
  QString statusLine;
  ChannelSet channels = 0;
  std::array<uint32_t, kInputChannels> raw{};  // value words of the channels read
  ChannelSet unitsRead = 0;                    // channels whose unit register this tick read
  std::array<QString, kInputChannels> units;
  QString ident;  // the module's identification on the tick that connected
};

inline constexpr uint8_t kNoConnection = 255;

class TTrendPoll {
 public:
  // Reads the units not known yet of the channels, then every channel's value;
  // stops at the first exchange that fails. Every exchange's status text is
  // fetched, on success as well.
  TrendTick Tick(const ModuleTarget& target, ChannelSet channels);
  ChannelSet UnitsKnown() const { return reading_.KnownChannels(); }

 private:
  TInputReading reading_;
};
