/*
 * Turns errno values into Czech reasons and puts them on standard error beside the device they
 * concern. The three reason functions only build strings, while ReportOpenFailure prints the line
 * and returns the status, so a caller can return its result directly. Errno values that call for
 * the same answer share a case, and one that a switch does not list is reported by its number.
 */
#include "driverlibs/core/OpenFailure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driverlibs/core/StatusTexts.h"

namespace zdrv {
namespace {

std::string SystemError(int err) {
  return "chyba systému " + std::to_string(err) + " (" + std::strerror(err) + ")";
}

}  // namespace

std::string OpenFailureReason(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "přístup odepřen — přidejte uživatele do skupiny dialout";
    case ENOENT:
      return "zařízení neexistuje — zkontrolujte kabel a název v drivers.ini";
    case ENXIO:
    case ENODEV:
    case EIO:
      return "zařízení není připojeno — zkontrolujte, zda je konvertor zapojen";
    // EBUSY is what open() gives on a terminal held with TIOCEXCL, EWOULDBLOCK what a non-blocking
    // flock gives when another holder has the lock.
    case EBUSY:
    case EWOULDBLOCK:
      return "používá je jiný program — nejprve jej ukončete";
    case ENOTTY:
      return "není to sériové zařízení — zkontrolujte název v drivers.ini";
    default:
      return SystemError(err);
  }
}

std::string Rs485Refusal(int err) {
  switch (err) {
    case ENOTTY:
    case EINVAL:
    case EOPNOTSUPP:
    case 0:  // the device took the call but left the mode off
      return "zařízení jej nepodporuje";
    case EACCES:
    case EPERM:
      return "přístup odepřen";
    default:
      return SystemError(err);
  }
}

std::string LockFailureReason(int err) {
  switch (err) {
    case ELOOP:
      return "na jeho místě je symbolický odkaz";
    case EACCES:
    case EPERM:
      return "chybí oprávnění";
    case ENOENT:
    case ENOTDIR:
      return "složka neexistuje";
    case EROFS:
      return "systém souborů je jen pro čtení";
    case ENOSPC:
    case EDQUOT:
      return "disk je plný";
    default:
      return "chyba systému " + std::to_string(err);
  }
}

int32_t ReportOpenFailure(const std::string& what, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), reason.c_str());
  return kCannotOpen;
}

}  // namespace zdrv
