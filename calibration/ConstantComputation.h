// A new gain and offset from a zero reading, a reference reading and the
// reference value the user entered. Standard C++ only.
#pragma once

#include <cstdint>
#include <optional>

#include "calibration/RangeKinds.h"

// A gain (1/10000) and an offset (working units, two's complement) as the
// module keeps them.
struct ConstantPair {
  uint16_t gain = 10000;
  uint16_t offset = 0;
  bool operator==(const ConstantPair&) const = default;
};

// Gain 1.0000, offset 0: what a calibration writes before it measures.
inline constexpr ConstantPair kNeutralPair{10000, 0};

// value × factor, cut toward zero to a whole number of working units.
double ToWorkingUnits(double value, long double factor);

// The pair that maps the zero reading to 0 and the reference reading to the
// entered value; nullopt for bad readings (nothing may be written then).
std::optional<ConstantPair> ComputeConstants(RangeKind kind, double entered, double zeroReading,
                                             double referenceReading);
