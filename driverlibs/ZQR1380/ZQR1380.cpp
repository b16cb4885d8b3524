// Driver of the LAN converter: Init takes the block with the IP text, the UDP
// port and the UDP timeout.
#include "driver/ZDriverApi.h"
#include "driverlibs/core/DriverCore.h"
#include "driverlibs/core/StatusTexts.h"
#include "driverlibs/core/UdpTransport.h"

ZDRIVER_EXPORT int32_t ZQR1380_Init(int32_t* handle, int32_t* block) noexcept {
  if (block == nullptr) return zdrv::kBadRequest;
  // The block lives only during this call: everything needed is taken now.
  const char* ip = PointerFromBlock(block);
  const int32_t port = block[1];
  const int32_t timeout = block[2];
  return zdrv::InitEntry(handle, [=](std::unique_ptr<zdrv::Transport>& out) {
    return zdrv::UdpTransport::Open(ip, port, timeout, out);
  });
}

ZDRV_COMMON_ENTRIES(ZQR1380)
