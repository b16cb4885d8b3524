// Driver of the ISA card: Init takes the card's I/O base address.
#include "driver/ZDriverApi.h"
#include "driverlibs/core/DeviceLookup.h"
#include "driverlibs/core/DriverCore.h"
#include "driverlibs/core/SerialTransport.h"
#include "driverlibs/core/StatusTexts.h"

ZDRIVER_EXPORT int32_t ZKD380_Init(int32_t* handle, int32_t base) noexcept {
  return zdrv::InitEntry(handle, [base](std::unique_ptr<zdrv::Transport>& out) {
    auto device = zdrv::DriversIniHexKey("ZKD380", static_cast<unsigned>(base));
    if (!device) device = zdrv::TtyWithIoPort(static_cast<unsigned>(base));
    if (!device) return static_cast<int32_t>(zdrv::kCannotOpen);
    return zdrv::SerialTransport::Open(*device, out);
  });
}

ZDRV_COMMON_ENTRIES(ZKD380)
