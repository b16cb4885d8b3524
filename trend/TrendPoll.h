// One polling tick of the trend: the ticked channels' values, after their
// units on the first tick that reaches the module (the module's input
// reading, live/InputReading.h, as the analog values window makes it).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/ModuleAccess.h"
#include "live/InputReading.h"

struct TrendTick {
  uint8_t address = 0;    // the module's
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

// When a module's reading starts: elapsedMs and wallMs of its tick.
using TrendClock = std::function<std::pair<int64_t, int64_t>()>;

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

// Several modules on one line, read in turn on one connection: a tick of
// each module in the order of the addresses, each with its own units. A
// module that fails ends only its own tick; the next module is read all the
// same.
class TTrendLinePoll {
 public:
  explicit TTrendLinePoll(std::vector<uint8_t> addresses);
  const std::vector<uint8_t>& Addresses() const { return addresses_; }
  // line: the connection's target (its address is replaced by each module's).
  std::vector<TrendTick> Tick(const ModuleTarget& line, ChannelSet channels, const TrendClock& now);

 private:
  std::vector<uint8_t> addresses_;
  std::vector<TTrendPoll> polls_;
};
