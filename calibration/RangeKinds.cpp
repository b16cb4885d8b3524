/*
 * Keeps one constant record per range kind and returns references to them, which stay valid for
 * the whole run.
 */
#include "calibration/RangeKinds.h"

#include "config/RegisterMap.h"

namespace {

constexpr RangeKindInfo kVoltage{
    0, regs::kVoltageGain, regs::kVoltageOffset, 1000.0L, 1000.0L, 1.0, 10.0};
// Readings come in A, entries in mA: 0.01 A and 10 mA both give 10000 µA.
constexpr RangeKindInfo kCurrent{
    1, regs::kCurrentGain, regs::kCurrentOffset, 1000000.0L, 1000.0L, 1.0, 25.0};

}  // namespace

const RangeKindInfo& InfoOf(RangeKind kind) {
  return kind == RangeKind::kVoltage ? kVoltage : kCurrent;
}

RangeKind RangeKindOfIndex(int index) {
  return index == 0 ? RangeKind::kVoltage : RangeKind::kCurrent;
}
