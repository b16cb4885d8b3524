// Driver of the PCI card: its device must be named in drivers.ini.
#include "driver/ZDriverApi.h"
#include "driverlibs/core/DeviceLookup.h"
#include "driverlibs/core/DriverCore.h"
#include "driverlibs/core/OpenFailure.h"
#include "driverlibs/core/SerialTransport.h"
#include "driverlibs/core/StatusTexts.h"

ZDRIVER_EXPORT int32_t ZKD1380_Init(int32_t* handle) noexcept {
  return zdrv::InitEntry(handle, [](std::unique_ptr<zdrv::Transport>& out) {
    const auto device = zdrv::DriversIniValue("ZKD1380", "device");
    // Unlike the ISA and USB drivers, no search follows a missing key: the failure is reported
    // with a text naming the entry to add, and its status is returned while out is still empty.
    if (!device) {
      return zdrv::ReportOpenFailure(
          "PCI karta KD-1380", "její zařízení není uvedeno v drivers.ini ([ZKD1380] device=...)");
    }
    return zdrv::SerialTransport::Open(*device, "ZKD1380", out);
  });
}

ZDRV_COMMON_ENTRIES(ZKD1380)
