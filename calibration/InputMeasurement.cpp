/*
 * Turns one channel exchange into a decoded reading; a nonzero status returns early, with value
 * and decimals still 0.
 */
#include "calibration/InputMeasurement.h"

#include "driver/ValueEncodings.h"

InputReading MeasureInput(const ModuleTarget& target, uint8_t input) {
  TCommandBytes bytes{};
  InputReading reading;
  reading.status = ReadChannelBytes(target, input, bytes);
  if (reading.status != 0) return reading;
  reading.value = DecodeDecimal(bytes[1], bytes[2], bytes[3], bytes[4]);
  reading.decimals = DecimalPlaces(bytes[4]);
  return reading;
}
