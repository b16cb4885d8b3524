// Driver of the ISA card: Init takes the card's I/O base address.
#include <cstdio>
#include <string>

#include "driver/ZDriverApi.h"
#include "driverlibs/core/DeviceLookup.h"
#include "driverlibs/core/DriverCore.h"
#include "driverlibs/core/OpenFailure.h"
#include "driverlibs/core/SerialTransport.h"
#include "driverlibs/core/StatusTexts.h"

ZDRIVER_EXPORT int32_t ZKD380_Init(int32_t* handle, int32_t base) noexcept {
  return zdrv::InitEntry(handle, [base](std::unique_ptr<zdrv::Transport>& out) {
    // The configured entry is tried first and the system's serial ports second, so drivers.ini can
    // override what the port search would find. Base 768 matches a key written 300 or 0x300.
    auto device = zdrv::DriversIniHexKey("ZKD380", static_cast<unsigned>(base));
    if (!device) device = zdrv::TtyWithIoPort(static_cast<unsigned>(base));
    if (!device) {
      char hex[16];
      // Written in the form the key lookup accepts, so the user can copy it from the message into
      // drivers.ini: 768 becomes 300. Eight digits at most fit the buffer.
      std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(base));
      return zdrv::ReportOpenFailure(std::string("ISA karta KD-380 na ") + hex + "h",
                                     std::string("na této V/V adrese není sériové zařízení — "
                                                 "uveďte je v drivers.ini ([ZKD380] ") +
                                         hex + "=...)");
    }
    return zdrv::SerialTransport::Open(*device, "ZKD380", out);
  });
}

ZDRV_COMMON_ENTRIES(ZKD380)
