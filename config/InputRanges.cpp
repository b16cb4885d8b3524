/*
 * Keeps the fixed table of range names and units, built on first use and then shared by reference,
 * and finds a range by cutting a register value down to its five-bit code.
 */
#include "config/InputRanges.h"

namespace {

InputRange R(const char* name, const char* unit) {
  return InputRange{QString::fromUtf8(name), QString::fromUtf8(unit)};
}

}  // namespace

const std::array<InputRange, kInputRangeCount>& InputRanges() {
  // An entry's position is its range code, so the order must not change: code 7 is "TC typ M".
  static const std::array<InputRange, kInputRangeCount> table{
      R("+/- 20mV", "V"),
      R("+/- 50mV", "V"),
      R("+/- 100mV", "V"),
      R("+/- 200mV", "V"),
      R("+/- 500mV", "V"),
      R("+/- 1V", "V"),
      R("+/- 2V", "V"),
      R("TC typ M", "°C"),
      R("TC typ T", "°C"),
      R("TC typ J", "°C"),
      R("TC typ L", "°C"),
      R("TC typ E", "°C"),
      R("TC typ K", "°C"),
      R("TC typ S", "°C"),
      R("TC typ R", "°C"),
      R("TC typ B", "°C"),
      R("TC typ A", "°C"),
      R("100 ohm", "ohm"),
      R("500 ohm", "ohm"),
      R("1000 ohm", "ohm"),
      R("5000 ohm", "ohm"),
      R("Pt100 E (0.0385)", "°C"),
      R("Pt100 A (0.0392)", "°C"),
      R("Ni100", "°C"),
      R("Ni1000", "°C"),
      R("KTY10", "°C"),
      R("BIN 1x", "d"),
      R("BIN 2x", "d"),
      R("BIN 4x", "d"),
      R("BIN 8x", "d"),
      R("BIN 16x", "d"),
      R("BIN 32x", "d"),
  };
  return table;
}

const InputRange& InputRangeOf(uint8_t registerValue) {
  // The mask keeps the index within 0 to 31, so every byte value is accepted: 0xE7 gives entry 7.
  return InputRanges()[InputRangeCode(registerValue)];
}
