// Driver of the USB converter: drivers.ini, or the first USB serial device.
#include "driver/ZDriverApi.h"
#include "driverlibs/core/DeviceLookup.h"
#include "driverlibs/core/DriverCore.h"
#include "driverlibs/core/OpenFailure.h"
#include "driverlibs/core/SerialTransport.h"
#include "driverlibs/core/StatusTexts.h"

ZDRIVER_EXPORT int32_t ZVH1380_Init(int32_t* handle) noexcept {
  return zdrv::InitEntry(handle, [](std::unique_ptr<zdrv::Transport>& out) {
    // The configured device comes first because the search below takes the lowest-numbered ttyUSB
    // device; with several adapters plugged in, this key is how another one is chosen.
    auto device = zdrv::DriversIniValue("ZVH1380", "device");
    if (!device) device = zdrv::FirstUsbSerialDevice();
    // Reached only when drivers.ini has no device key and /dev lists no ttyUSB name.
    if (!device) {
      return zdrv::ReportOpenFailure(
          "USB konvertor VH-1380",
          "žádné zařízení /dev/ttyUSB* — zapojte jej nebo jej uveďte v drivers.ini "
          "([ZVH1380] device=...)");
    }
    return zdrv::SerialTransport::Open(*device, "ZVH1380", out);
  });
}

ZDRV_COMMON_ENTRIES(ZVH1380)
