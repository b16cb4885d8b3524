#include "calibration/LiveValue.h"

#include "calibration/InputMeasurement.h"
#include "common/ModuleAccess.h"
#include "common/NumberText.h"
#include "common/StatusLine.h"

namespace {
constexpr int kSignificant = 5;
}

QString LiveValueText(double reading, int decimals, bool current, const QLocale& locale) {
  float value = static_cast<float>(reading);
  if (current) {
    value *= 1000.0f;
    decimals -= 3;
  }
  return NumberText(value, decimals, kSignificant, locale);
}

std::optional<LiveTick> LiveValueTick(const TData* data, int input, bool current,
                                      const QLocale& locale) {
  if (data == nullptr) return std::nullopt;
  if (!ConnectionUsable(data)) return LiveTick{texts::status::kNotConnected, std::nullopt};
  // The record's connection with its current address: the same handle that a
  // calibration copies when it starts, and there from the first tick on.
  const ModuleTarget target = TargetOf(*data);
  const InputReading reading = MeasureInput(target, static_cast<uint8_t>(input));
  const QString status = StatusLine(target.kind, reading.status);
  if (reading.status != 0) return LiveTick{status, QString()};
  return LiveTick{status, LiveValueText(reading.value, reading.decimals, current, locale)};
}
