/*
 * Sends commands to a module and reports each outcome as a status. The channel, register and
 * verified-write functions all end in Exchange, the one place that calls SendCommand, so repeats
 * and tallying apply to them alike. Retry and tally state belongs to the caller and is shared by
 * all exchanges made through the same target.
 */
#include "common/ModuleAccess.h"

ModuleTarget TargetOf(const TData& data) {
  return ModuleTarget{data.InterfaceKind, data.DriverHandle, data.ModuleAddress};
}

bool Retryable(uint8_t status) {
  return status == 1 || status == 2 || status == 3;
}

uint8_t Exchange(const ModuleTarget& target, uint8_t command, uint8_t subCode,
                 TCommandBytes& bytes) {
  // SendCommand overwrites bytes with the reply, so each repeat needs this copy of the request.
  const TCommandBytes request = bytes;
  uint8_t status = 0;
  const auto send = [&] {
    SendCommand(target.kind, target.handle, target.address, command, subCode, bytes, status);
    if (!target.tally) return;
    ++target.tally->sent;
    if (status != 0) target.tally->failures.push_back(status);
  };
  send();
  // limit counts repeats, not sends: a limit of 2 allows three sends. It starts afresh for each
  // exchange, while used keeps adding up.
  for (int left = target.retries ? target.retries->limit : 0; left > 0 && Retryable(status);
       --left) {
    ++target.retries->used;
    bytes = request;
    send();
  }
  return status;
}

uint8_t ReadChannelBytes(const ModuleTarget& target, uint8_t channel, TCommandBytes& bytes) {
  return Exchange(target, cmd::ReadChannel, channel, bytes);
}

uint8_t ReadConfigRegister(const ModuleTarget& target, uint8_t reg, uint8_t& value) {
  TCommandBytes bytes{0, reg, reg, 0, 0};
  const uint8_t status = Exchange(target, cmd::ReadRegister, 0, bytes);
  // Assigned on failure too, so value means something only with status 0.
  value = bytes[3];
  return status;
}

uint8_t WriteConfigRegister(const ModuleTarget& target, uint8_t reg, uint8_t value) {
  TCommandBytes bytes{0, reg, reg, value, value};
  return Exchange(target, cmd::WriteRegister, 0, bytes);
}

VerifiedWriteResult WriteVerified(const ModuleTarget& target, uint8_t reg, uint8_t value,
                                  const std::function<void()>& betweenWriteAndRead) {
  VerifiedWriteResult result;
  result.status = WriteConfigRegister(target, reg, value);
  // A failed write skips both the callback and the read-back.
  if (result.status != 0) return result;
  if (betweenWriteAndRead) betweenWriteAndRead();
  uint8_t readBack = 0;
  result.status = ReadConfigRegister(target, reg, readBack);
  result.readBackDiffers = result.status == 0 && readBack != value;
  return result;
}
