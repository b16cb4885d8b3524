// One program per LAN converter on this machine, as a serial port has: an
// flock on a lock file named after the converter's address and port, held
// while the connection is open. The file lives in /run/lock/, or in the
// user's runtime folder ($XDG_RUNTIME_DIR, else /tmp) where /run/lock/ is not
// writable.
#pragma once

#include <string>

namespace zdrv {

class ConverterLock {
 public:
  ConverterLock() = default;
  ~ConverterLock();
  ConverterLock(const ConverterLock&) = delete;
  ConverterLock& operator=(const ConverterLock&) = delete;

  // Takes the lock of a converter (ip as inet_ntop writes it); 0, or the
  // errno value of the failure (EWOULDBLOCK: another opener holds it).
  int Take(const std::string& ip, int port);
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// The folder of the lock files.
std::string LockDirectory();

}  // namespace zdrv
