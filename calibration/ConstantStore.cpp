/*
 * Splits a constant pair into single-byte register writes and sends them in order through
 * WriteVerified; a reset selects the input's range first and then takes the same path with the
 * neutral pair.
 */
#include "calibration/ConstantStore.h"

VerifiedWriteResult StoreConstants(const ModuleTarget& target, RangeKind kind, ConstantPair pair) {
  const RangeKindInfo& info = InfoOf(kind);
  // The neutral gain 10000 is 0x2710: 0x10 goes to gainRegister, 0x27 to the register after it.
  const struct {
    uint8_t reg, value;
  } writes[] = {
      {info.gainRegister, static_cast<uint8_t>(pair.gain & 0xFF)},
      {static_cast<uint8_t>(info.gainRegister + 1), static_cast<uint8_t>(pair.gain >> 8)},
      {info.offsetRegister, static_cast<uint8_t>(pair.offset & 0xFF)},
      {static_cast<uint8_t>(info.offsetRegister + 1), static_cast<uint8_t>(pair.offset >> 8)},
  };
  for (const auto& w : writes) {
    const VerifiedWriteResult result = WriteVerified(target, w.reg, w.value);
    if (!result.Ok()) return result;
  }
  return {};
}

VerifiedWriteResult ResetConstants(const ModuleTarget& target, uint8_t input, RangeKind kind) {
  const VerifiedWriteResult range = WriteVerified(target, input, InfoOf(kind).value);
  if (!range.Ok()) return range;
  return StoreConstants(target, kind, kNeutralPair);
}
