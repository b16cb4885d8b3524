// The 32 measuring ranges of the analog input: the range code is the value of
// register 0 (low five bits) and the index into this table.
#pragma once

#include <QString>
#include <array>

struct InputRange {
  QString name;  // as the analog input dialog lists it
  QString unit;  // shown after a measured value
};

inline constexpr int kInputRangeCount = 32;

const std::array<InputRange, kInputRangeCount>& InputRanges();

// The range code of a register value: its low five bits; bits 5 to 7 are not part of it.
inline uint8_t InputRangeCode(uint8_t registerValue) {
  return registerValue & 0x1F;
}

// The range of a register value.
const InputRange& InputRangeOf(uint8_t registerValue);
