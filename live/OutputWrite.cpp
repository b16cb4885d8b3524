/*
 * Packs the 32 output states into parameter bytes, sends them as one channel write and turns the
 * resulting status into a text to show.
 */
#include "live/OutputWrite.h"

#include "common/ModuleAccess.h"
#include "common/StatusLine.h"
#include "live/LiveTexts.h"

TCommandBytes OutputBytes(const TBitSet32& outputs) {
  TCommandBytes bytes{};
  outputs.ToBytes(&bytes[1]);
  return bytes;
}

OutputWriteResult WriteOutputs(const TData* data, uint8_t address, const TBitSet32& outputs) {
  // From here on the record must not be null, as its interface kind and driver handle are read for
  // the exchange.
  if (data == nullptr) return {};
  if (!ConnectionUsable(data)) return {std::nullopt, texts::status::kNotConnected};
  TCommandBytes bytes = OutputBytes(outputs);
  const uint8_t status = Exchange(ModuleTarget{data->InterfaceKind, data->DriverHandle, address},
                                  cmd::WriteChannel, channel::kDigital, bytes);
  return {status,
          status == 0 ? texts::live::kDataWritten : StatusLine(data->InterfaceKind, status)};
}
