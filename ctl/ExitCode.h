// The exit codes of qr360ctl, the same for every command.
#pragma once

namespace exitcode {
inline constexpr int kOk = 0;
inline constexpr int kModuleFailure = 1;  // the module or the bus reported a failure
inline constexpr int kUsage = 2;          // bad arguments, a bad or foreign backup file
inline constexpr int kConnection = 3;     // the connection could not be initialised
inline constexpr int kRecordStore = 4;    // the record store could not be opened, read or written
inline constexpr int kCheckFailed = 5;    // commission: the module failed a check of its plan
inline constexpr int kInterrupted = 130;  // stopped by Ctrl-C, as a shell reports SIGINT
}  // namespace exitcode
