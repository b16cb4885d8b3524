#include "driverlibs/core/ConverterLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zdrv {

std::string LockDirectory() {
  if (access("/run/lock", W_OK) == 0) return "/run/lock";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/' && access(runtime, W_OK) == 0) return runtime;
  return "/tmp";
}

int ConverterLock::Take(const std::string& ip, int port) {
  const std::string path =
      LockDirectory() + "/qr360-udp-" + ip + "-" + std::to_string(port) + ".lock";
  // The holder removes the file when it lets go; an opener that locked a
  // file already removed tries again with the new one.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Read-only: a file made by another user can still be locked; no
    // O_CREAT on an existing file, which a sticky folder may forbid.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
      fd = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    }
    if (fd < 0) {
      if (errno == ENOENT || errno == EEXIST) continue;
      return errno;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      close(fd);
      return err;
    }
    struct stat held {
    }, named{};
    if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      fd_ = fd;
      path_ = path;
      return 0;
    }
    close(fd);
  }
  return EWOULDBLOCK;
}

ConverterLock::~ConverterLock() {
  if (fd_ < 0) return;
  // Removed while still locked, so that no opener can lock this file anew.
  unlink(path_.c_str());
  close(fd_);
}

}  // namespace zdrv
