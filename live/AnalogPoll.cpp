#include "live/AnalogPoll.h"

#include "common/ModuleAccess.h"
#include "common/StatusLine.h"
#include "config/InputRanges.h"
#include "live/ValueWord.h"

namespace {
// Input 0 and the internal temperature.
constexpr ChannelSet kShown = 1u | kTemperatureOnly;
}  // namespace

bool TAnalogPoll::ConfigurationRead() const {
  return reading_.Known(kShown);
}

uint8_t TAnalogPoll::RangeCode() const {
  const auto reg = reading_.UnitRegister(0);
  return reg ? InputRangeCode(*reg) : kNoRangeCode;
}

uint8_t TAnalogPoll::TemperatureUnitIndex() const {
  const auto reg = reading_.UnitRegister(kTemperatureChannel);
  return reg ? *reg & 0x01 : kNoTemperatureUnit;
}

AnalogShown TAnalogPoll::Tick(const TData* data, const AnalogTickIo& io) {
  if (data == nullptr) return {};
  if (!ConnectionUsable(data)) return {texts::status::kNotConnected, {}, {}};

  io.enableTimer(false);
  const ModuleTarget target{data->InterfaceKind, data->DriverHandle, address_};
  QString statusText;
  // Every exchange fetches its status text, also on success.
  const ReadingExchange exchange = [&](uint8_t command, uint8_t subCode, TCommandBytes& bytes) {
    const uint8_t status = Exchange(target, command, subCode, bytes);
    statusText = StatusLine(target.kind, status);
    return status;
  };
  // The parameter bytes start at zero and carry from one exchange of the tick
  // to the next, as the module sees them.
  TCommandBytes bytes{};
  InputValues values;
  if (reading_.ReadUnits(kShown, bytes, exchange) != 0 ||
      TInputReading::ReadValues(kShown, bytes, exchange, values, io.processMessages) != 0) {
    io.enableTimer(true);
    return AnalogShown{statusText, {}, {}};
  }
  io.enableTimer(true);
  const auto shown = [&](int channel) {
    return RawText(values.raw[channel], locale_) + u' ' + reading_.Unit(channel);
  };
  return AnalogShown{statusText, shown(0), shown(kTemperatureChannel)};
}
