#include "driverlibs/core/OpenFailure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driverlibs/core/StatusTexts.h"

namespace zdrv {

std::string OpenFailureReason(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "permission denied — add the user to the dialout group";
    case ENOENT:
      return "no such device — check the cable and the name in drivers.ini";
    case ENXIO:
    case ENODEV:
    case EIO:
      return "the device is not present — check that the converter is plugged in";
    case EBUSY:
    case EWOULDBLOCK:
      return "in use by another program — close it first";
    case ENOTTY:
      return "not a serial device — check the name in drivers.ini";
    default:
      return std::strerror(err);
  }
}

int32_t ReportOpenFailure(const std::string& what, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), reason.c_str());
  return kCannotOpen;
}

}  // namespace zdrv
