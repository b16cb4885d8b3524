#include "calibration/ConstantComputation.h"

#include <cmath>

double ToWorkingUnits(double value, long double factor) {
  // The product is formed in long double, rounded once to its mantissa, and
  // only then cut. With a 64-bit mantissa (x86-64) a double (53 bits) times
  // 1000 (7 significant bits) is exact, so a voltage reading that decodes a
  // hair below a whole number of mV gives the number below. Times 1000000
  // (14 significant bits) the product may need 67 bits: a current reading a
  // hair below a whole number of uA mostly still gives the number below, but
  // one closer than the rounding step lands on the whole number
  // (0.004117 A decodes to 0.00411699999999999999983 and gives 4117).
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
  // The gain is g + 0.1 rounded to the nearest integer (nearbyint in the
  // default mode; an exact half, g = n + 0.4, to the even integer): the
  // threshold moves from .5 to .4, so a g from n + 0.4 up gives n + 1. That is
  // the rule the module's constants are computed by, kept so that a
  // calibration here stores the constants that rule gives; nothing in this
  // computation calls for it.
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
