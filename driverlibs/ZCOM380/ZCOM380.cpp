// Driver of the standard COM port: Init takes the COM port number.
#include "driver/ZDriverApi.h"
#include "driverlibs/core/DeviceLookup.h"
#include "driverlibs/core/DriverCore.h"
#include "driverlibs/core/SerialTransport.h"
#include "driverlibs/core/StatusTexts.h"

ZDRIVER_EXPORT int32_t ZCOM380_Init(int32_t* handle, int32_t port) noexcept {
  return zdrv::InitEntry(handle, [port](std::unique_ptr<zdrv::Transport>& out) {
    // Ports count from 1: COM1 falls back to /dev/ttyS0, and 0 would ask for number -1.
    if (port < 1 || port > 255) return static_cast<int32_t>(zdrv::kCannotOpen);
    // An entry in drivers.ini wins; without one, port 3 looks up key COM3 and then uses
    // /dev/ttyS2.
    const auto device =
        zdrv::DriversIniValue("ZCOM380", zdrv::ComKey(port)).value_or(zdrv::DefaultComDevice(port));
    return zdrv::SerialTransport::Open(device, "ZCOM380", out);
  });
}

ZDRV_COMMON_ENTRIES(ZCOM380)
