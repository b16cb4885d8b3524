// The two range kinds that a calibration concerns, voltage and current, and
// everything that differs between them.
#pragma once

#include <cstdint>

enum class RangeKind : uint8_t { kVoltage = 0, kCurrent = 1 };

struct RangeKindInfo {
  uint8_t value;              // written into the input's range register
  uint8_t gainRegister;       // low byte; the high byte follows
  uint8_t offsetRegister;     // low byte; the high byte follows
  long double readingFactor;  // reading (V or A) to working unit (mV or µA)
  long double enteredFactor;  // entered value (V or mA) to working unit
  double enteredMin;          // accepted entered values, both ends included
  double enteredMax;
};

const RangeKindInfo& InfoOf(RangeKind kind);

// Index of the range selector: 0 is voltage, any other index current.
RangeKind RangeKindOfIndex(int index);
