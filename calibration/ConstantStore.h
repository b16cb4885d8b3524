// Writing the calibration constants of a range kind into the module, every
// register verified by reading it back. The first failing write ends the
// operation; the registers written before it keep their new values.
#pragma once

#include <cstdint>

#include "calibration/ConstantComputation.h"
#include "calibration/RangeKinds.h"
#include "common/ModuleAccess.h"

// Gain low, gain high, offset low, offset high.
VerifiedWriteResult StoreConstants(const ModuleTarget& target, RangeKind kind, ConstantPair pair);

// Sets the input's range register to the range kind, then stores the neutral
// pair. What the module held before is not kept.
VerifiedWriteResult ResetConstants(const ModuleTarget& target, uint8_t input, RangeKind kind);
