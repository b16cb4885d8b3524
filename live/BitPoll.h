// The polling tick of the windows that show 32 bits read in one command: the
// digital inputs (ReadChannel 64) and the status register (ReadStatus). A tick
// never lets the window process messages, so ticks never overlap.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "common/Dekl.h"
#include "driver/BitSet.h"

// What a tick puts on the screen; an empty field leaves its controls as they are.
struct BitsShown {
  std::optional<QString> status;
  std::optional<TBitSet32> bits;  // bit n for the state label of channel n
};

class TBitPoll {
 public:
  TBitPoll(uint8_t command, uint8_t subCode) : command_(command), subCode_(subCode) {}

  void SetAddress(uint8_t address) { address_ = address; }
  uint8_t Address() const { return address_; }

  // One tick: nothing without a record, only the message without a usable
  // connection, otherwise one exchange with parameter bytes 0.
  BitsShown Tick(const TData* data) const;

 private:
  uint8_t command_, subCode_;
  uint8_t address_ = 0;
};

// The digital inputs DIN0..DIN31 and the status register.
TBitPoll DigitalInputsPoll();
TBitPoll StatusRegisterPoll();
