/*
 * Turns one command exchange into 32 bits for display, or into a status text alone when the
 * connection or the exchange fails.
 */
#include "live/BitPoll.h"

#include "common/ModuleAccess.h"
#include "common/StatusLine.h"

BitsShown TBitPoll::Tick(const TData* data) const {
  if (data == nullptr) return {};
  if (!ConnectionUsable(data)) return {texts::status::kNotConnected, {}};
  TCommandBytes bytes{};
  const uint8_t status = Exchange(ModuleTarget{data->InterfaceKind, data->DriverHandle, address_},
                                  command_, subCode_, bytes);
  const QString text = StatusLine(data->InterfaceKind, status);
  if (status != 0) return {text, {}};
  // The bits begin at bytes[1]; the failure return above leaves them unset, so the labels keep
  // their last states.
  return {text, TBitSet32::FromBytes(&bytes[1])};
}

TBitPoll DigitalInputsPoll() {
  return TBitPoll(cmd::ReadChannel, channel::kDigital);
}

TBitPoll StatusRegisterPoll() {
  return TBitPoll(cmd::ReadStatus, 0);
}
