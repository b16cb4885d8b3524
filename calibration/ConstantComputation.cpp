#include "calibration/ConstantComputation.h"

#include <cmath>

double ToWorkingUnits(double value, long double factor) {
  // The product is formed with a 64-bit mantissa, where a double times 1000
  // or 1000000 is exact, and only then cut: a reading that decodes a hair
  // below a whole number of working units gives the number below, in the same
  // way on every machine with that extended format. A product rounded to a
  // double first could land on the whole number instead.
  return static_cast<double>(std::trunc(static_cast<long double>(value) * factor));
}

std::optional<ConstantPair> ComputeConstants(RangeKind kind, double entered, double zeroReading,
                                             double referenceReading) {
  const RangeKindInfo& info = InfoOf(kind);
  const double e = ToWorkingUnits(entered, info.enteredFactor);
  const double z = ToWorkingUnits(zeroReading, info.readingFactor);
  const double r = ToWorkingUnits(referenceReading, info.readingFactor);
  if (!(r - z > 0)) return std::nullopt;
  const double g = 10000.0 * e / (r - z);
  if (!(g >= 0 && g <= 65535)) return std::nullopt;
  // nearbyint rounds in the default mode, an exact half to the even integer.
  const double gain = std::nearbyint(g + 0.1);
  const double o = gain * z / 10000.0;
  // The offset is o rounded toward minus infinity. One outside the 16 bits of
  // a signed offset would be stored with the wrong sign: treat it as bad
  // readings (only a zero reading far beyond any shorted input gets there).
  if (!(o >= -32768.0 && o < 32768.0)) return std::nullopt;
  const double pattern = o >= 0 ? std::trunc(o) : std::trunc(o + 65536.0);
  return ConstantPair{static_cast<uint16_t>(gain),
                      static_cast<uint16_t>(static_cast<uint32_t>(pattern) & 0xFFFF)};
}
