#include "live/AnalogPoll.h"

#include "common/ModuleAccess.h"
#include "common/NumberText.h"
#include "common/StatusLine.h"
#include "config/InputRanges.h"
#include "config/RegisterMap.h"
#include "driver/ValueEncodings.h"
#include "live/LiveTexts.h"

namespace {

constexpr int kSignificantDigits = 8;
constexpr uint8_t kInput0 = 0;

}  // namespace

QString ValueText(const TCommandBytes& bytes, const QLocale& locale) {
  const float value = static_cast<float>(DecodeDecimal(bytes[1], bytes[2], bytes[3], bytes[4]));
  return NumberText(value, DecimalPlaces(bytes[4]), kSignificantDigits, locale);
}

QString RangeUnit(uint8_t rangeCode) {
  return rangeCode < kInputRangeCount ? InputRanges()[rangeCode].unit : QString();
}

AnalogShown TAnalogPoll::Tick(const TData* data, const AnalogTickIo& io) {
  if (data == nullptr) return {};
  if (!ConnectionUsable(data)) return {texts::status::kNotConnected, {}, {}};

  io.enableTimer(false);
  const ModuleTarget target{data->InterfaceKind, data->DriverHandle, address_};
  TCommandBytes bytes{};
  QString statusText;
  // Every exchange fetches its status text, also on success.
  const auto exchange = [&](uint8_t command, uint8_t subCode) {
    const uint8_t status = Exchange(target, command, subCode, bytes);
    statusText = StatusLine(target.kind, status);
    return status;
  };
  const auto stop = [&] {
    io.enableTimer(true);
    return AnalogShown{statusText, {}, {}};
  };

  if (!configRead_) {
    bytes = {0, regs::kAinRange, regs::kAinRange, 0, 0};
    if (exchange(cmd::ReadRegister, 0) != 0) return stop();
    rangeCode_ = bytes[3] & 0x1F;
    bytes = {0, regs::kThermometer, regs::kThermometer, 0, 0};
    if (exchange(cmd::ReadRegister, 0) != 0) return stop();
    temperatureUnit_ = bytes[3] & 0x01;
    configRead_ = true;
  }

  io.processMessages();
  if (exchange(cmd::ReadChannel, kInput0) != 0) return stop();
  const QString input = ValueText(bytes, locale_) + u' ' + RangeUnit(rangeCode_);

  io.processMessages();
  if (exchange(cmd::ReadChannel, channel::kThermometer) != 0) return stop();
  const QString temperature =
      ValueText(bytes, locale_) + u' ' + texts::live::kTemperatureUnits[temperatureUnit_];

  io.enableTimer(true);
  return AnalogShown{statusText, input, temperature};
}
