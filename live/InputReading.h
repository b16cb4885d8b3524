// One reading of a module's inputs, as the analog values window, qr360ctl's
// watch and qr360-trend make it: the unit of each channel from its register,
// until the units of the channels asked for have all been read, then the
// values. Each caller keeps its own timing and makes the exchanges itself (to
// count, repeat or show them).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "driver/CommandExchange.h"
#include "live/Channels.h"

// One exchange: the command, its sub-code and the parameter bytes, which the
// reply replaces on success. Returns the status.
using ReadingExchange =
    std::function<uint8_t(uint8_t command, uint8_t subCode, TCommandBytes& bytes)>;

struct InputValues {
  ChannelSet read = 0;                         // the channels whose value was read
  std::array<uint32_t, kInputChannels> raw{};  // their value words (live/ValueWord.h)
};

class TInputReading {
 public:
  // Reads the unit registers of the set's channels not known yet, in channel
  // order; each read sends 0, r, r, 0, 0. A unit read stays when a later read
  // fails, but the units count as known only when all that were missing have
  // been read in one go. Returns the status of the exchange that
  // failed, or 0; readNow (if given) gets the channels whose register this
  // call read. bytes carry the reply of each exchange to the next.
  uint8_t ReadUnits(ChannelSet set, TCommandBytes& bytes, const ReadingExchange& exchange,
                    ChannelSet* readNow = nullptr);

  // Reads the value of each channel of the set in channel order, sending what
  // the previous exchange left in the bytes; beforeEach (if given) runs
  // before every value read. Returns the status of the exchange that failed,
  // or 0.
  static uint8_t ReadValues(ChannelSet set, TCommandBytes& bytes, const ReadingExchange& exchange,
                            InputValues& values, const std::function<void()>& beforeEach = {});

  bool Known(ChannelSet set) const { return (known_ & set) == set; }
  ChannelSet KnownChannels() const { return known_; }
  // A channel's unit, empty until its register has been read.
  const QString& Unit(int channel) const { return units_[channel]; }
  // The value of a channel's unit register as last read.
  std::optional<uint8_t> UnitRegister(int channel) const;

 private:
  ChannelSet known_ = 0;
  ChannelSet registersRead_ = 0;
  std::array<uint8_t, kInputChannels> registers_{};
  std::array<QString, kInputChannels> units_;
};
