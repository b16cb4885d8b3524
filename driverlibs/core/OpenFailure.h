// When an interface cannot be opened, the status text only says so; the
// technician also needs the device and the reason. Each failure writes one
// line on standard error: "<device>: <reason>", in Czech as every text the
// technician reads.
#pragma once

#include <cstdint>
#include <string>

namespace zdrv {

// A reason and what to do about it, for an errno value of open() and friends.
std::string OpenFailureReason(int err);

// Why a device refused the RS-485 mode, for the errno value of TIOCSRS485.
std::string Rs485Refusal(int err);

// Why the LAN converter's lock file cannot be made or opened, in Czech, for
// the errno value (the system's own text is English).
std::string LockFailureReason(int err);

// Writes "<what>: <reason>" on standard error and returns kCannotOpen.
int32_t ReportOpenFailure(const std::string& what, const std::string& reason);

}  // namespace zdrv
