// The polling tick of the analog values window: the value of analog input 0
// and the internal temperature, each with its unit. The units come from
// registers 0 and 31, read once on the first tick that reaches the module.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/Dekl.h"
#include "driver/CommandExchange.h"
#include "live/InputReading.h"

// What the window lets happen inside a tick: it processes pending messages
// twice (before each value read) and switches its timer off for the tick.
struct AnalogTickIo {
  std::function<void()> processMessages;
  std::function<void(bool on)> enableTimer;
};

// What a tick puts on the screen; an empty field leaves its control as it is.
struct AnalogShown {
  std::optional<QString> status;
  std::optional<QString> input;        // value of input 0 with its unit
  std::optional<QString> temperature;  // internal temperature with its unit
};

inline constexpr uint8_t kNoRangeCode = 32;  // selects the empty unit
inline constexpr uint8_t kNoTemperatureUnit = 2;

class TAnalogPoll {
 public:
  explicit TAnalogPoll(QLocale locale = QLocale()) : locale_(std::move(locale)) {}

  // The module address of the window, taken from the record when it is shown.
  void SetAddress(uint8_t address) { address_ = address; }
  uint8_t Address() const { return address_; }

  // One tick. Without a record nothing happens; without a usable connection
  // only the message. The parameter bytes start at zero and carry from one
  // exchange of the tick to the next, as the module sees them.
  AnalogShown Tick(const TData* data, const AnalogTickIo& io);

  bool ConfigurationRead() const;
  uint8_t RangeCode() const;
  uint8_t TemperatureUnitIndex() const;

 private:
  QLocale locale_;
  uint8_t address_ = 0;
  TInputReading reading_;
};
