// One reading of an analog input, as the calibration takes it.
#pragma once

#include <cstdint>

#include "common/ModuleAccess.h"

struct InputReading {
  uint8_t status = 0;  // of the exchange; the rest means something only when 0
  double value = 0;    // V or A
  int decimals = 0;    // decimal places of the reply
};

// ReadChannel of the input with all parameter bytes 0.
InputReading MeasureInput(const ModuleTarget& target, uint8_t input);
