#include "trace/TraceFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "trace/TraceTexts.h"

namespace trace {
namespace {

// Not errno values: what the name was found to be.
constexpr int kNotRegular = -1;     // a FIFO, a device, a socket
constexpr int kHardLinked = -2;     // a regular file with other names as well
constexpr int kOldNotRegular = -3;  // FILE.1 is something a rename may not replace

// Whether a trace may go into (or, renamed, over) a file of this kind: only a
// regular file with one name. 0 or why not.
int Refusal(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
  return st.st_nlink > 1 ? kHardLinked : 0;
}

std::string Reason(int error) {
  switch (error) {
    case ELOOP:
      return texts::trace::kSymlink;
    case ENXIO:  // a FIFO without a reader
    case kNotRegular:
      return texts::trace::kNotRegular;
    case kHardLinked:
      return texts::trace::kHardLinked;
    case kOldNotRegular:
      return texts::trace::kOldNotRegular;
    case EACCES:
    case EPERM:
      return texts::trace::kNoPermission;
    case ENOENT:
    case ENOTDIR:
      return texts::trace::kNoFolder;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return texts::trace::kDiskFull;
    case EROFS:
      return texts::trace::kReadOnly;
    case EISDIR:
      return texts::trace::kIsFolder;
    default: {
      char text[64];
      std::snprintf(text, sizeof text, texts::trace::kOtherError, error);
      return text;
    }
  }
}

}  // namespace

TraceFile::TraceFile(std::string path, int64_t sizeLimit)
    : path_(std::move(path)), sizeLimit_(sizeLimit) {}

TraceFile::~TraceFile() {
  if (fd_ >= 0) close(fd_);
}

int TraceFile::Open() {
  // A link under the name is not followed (another user may have planted it
  // in a folder everyone writes to), and opening never blocks: a FIFO
  // without a reader fails at once, one with a reader is not written to.
  const int fd =
      open(path_.c_str(),
           O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) return errno;
  struct stat st {};
  const int refusal = fstat(fd, &st) == 0 ? Refusal(st) : errno;
  if (refusal != 0) {
    close(fd);
    return refusal;
  }
  fd_ = fd;
  return 0;
}

bool TraceFile::Append(std::string_view line) {
  if (stopped_) return false;
  if (fd_ < 0) {
    if (const int error = Open(); error != 0) return Fail(error);
  }
  const ssize_t written = write(fd_, line.data(), line.size());
  if (written != static_cast<ssize_t>(line.size())) return Fail(written < 0 ? errno : ENOSPC);
  // With O_APPEND the offset after the write is the file's end at that moment,
  // whoever else writes to it.
  if (lseek(fd_, 0, SEEK_CUR) >= sizeLimit_) Rotate();
  return true;
}

void TraceFile::Rotate() {
  // Processes that reach the limit at once take a lock on the file they all
  // hold open; the first renames it, the later ones find the name taken by the
  // new file and only reopen. A process that finds the lock taken does not
  // wait: it reopens the name, and its next line tries again.
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    struct stat ours {};
    struct stat named {};
    if (fstat(fd_, &ours) == 0 && stat(path_.c_str(), &named) == 0 && ours.st_dev == named.st_dev &&
        ours.st_ino == named.st_ino && named.st_size >= sizeLimit_) {
      // The older generation is replaced only where it is a regular file
      // (or missing): a device, a FIFO or a folder under FILE.1 stays, and
      // the trace stops at its limit.
      const std::string old = path_ + ".1";
      struct stat oldStat {};
      if (lstat(old.c_str(), &oldStat) == 0 && Refusal(oldStat) != 0) {
        flock(fd_, LOCK_UN);
        close(fd_);
        fd_ = -1;
        stopped_ = true;
        Fail(kOldNotRegular);
        return;
      }
      rename(path_.c_str(), old.c_str());
    }
    flock(fd_, LOCK_UN);
  }
  close(fd_);
  fd_ = -1;
  Open();
}

bool TraceFile::Fail(int error) {
  if (!warned_) {
    warned_ = true;
    std::fprintf(stderr, texts::trace::kCannotWrite, path_.c_str(), Reason(error).c_str());
  }
  return false;
}

}  // namespace trace
