// Register 31, the internal thermometer: bit 7 switches the measurement on,
// bit 0 chooses degrees Celsius over raw counts. Bits 1 to 6 are always 0.
#pragma once

#include <cstdint>

struct ThermometerSetting {
  bool on = false;
  bool celsius = false;
};

// The two bits of a register value; the others are ignored.
ThermometerSetting ThermometerSettingOf(uint8_t registerValue);

// The register value rebuilt from nothing: 0x80 when on, plus 0x01 in degrees Celsius.
uint8_t ThermometerRegister(const ThermometerSetting& setting);
