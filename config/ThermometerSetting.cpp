/*
 * Converts register 31 to two flags and back by masking: 0x81 reads as on in degrees Celsius, 0x80
 * as on in counts.
 */
#include "config/ThermometerSetting.h"

namespace {
constexpr uint8_t kOn = 0x80;
constexpr uint8_t kCelsius = 0x01;
}  // namespace

ThermometerSetting ThermometerSettingOf(uint8_t registerValue) {
  return ThermometerSetting{(registerValue & kOn) != 0, (registerValue & kCelsius) != 0};
}

uint8_t ThermometerRegister(const ThermometerSetting& setting) {
  return static_cast<uint8_t>((setting.on ? kOn : 0) | (setting.celsius ? kCelsius : 0));
}
