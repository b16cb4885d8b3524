#include "driver/CommandExchange.h"

#include "driver/Zxxx380.h"

void SendCommand(uint8_t kind, int32_t handle, uint8_t address, uint8_t command, uint8_t subCode,
                 TCommandBytes& bytes, uint8_t& status) {
  if (handle == 0) return;

  // Filling a fixed array cannot fail here, so status 9 (request not
  // assembled) never comes from this side; the drivers use it for requests
  // whose values do not fit a byte.
  TCommandRequest request{};
  request[0] = address;
  request[1] = command;
  request[2] = subCode;
  for (int i = 0; i < 5; ++i) request[3 + i] = bytes[i];

  TCommandReply reply{};
  int32_t extra = 0;
  int32_t moduleStatus = 0;
  const int32_t result =
      DriverSend(kind, handle, request.data(), reply.data(), extra, moduleStatus);

  status = FoldStatus(result, moduleStatus);
  if (status == 0) {
    bytes[0] = static_cast<uint8_t>(extra & 0xFF);
    for (int i = 0; i < 4; ++i) bytes[1 + i] = static_cast<uint8_t>(reply[i] & 0xFF);
  } else {
    bytes.fill(0);
  }
}
