// The ticks of "watch" at a fixed period: tick k is due at start + k × period,
// however long each tick takes. A tick that overruns its period moves the
// schedule to its own end, so that no burst of ticks follows to catch up.
// The clock is passed in.
#pragma once

#include <cstdint>

class TickSchedule {
 public:
  TickSchedule(int64_t startMicros, int64_t periodMicros)
      : due_(startMicros), period_(periodMicros) {}

  // After a tick that ended at nowMicros: how long to wait for the next one.
  int64_t WaitAfterTick(int64_t nowMicros);

 private:
  int64_t due_;  // when the last tick was due
  int64_t period_;
};
