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

std::string Reason(int error) {
  switch (error) {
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

bool TraceFile::Open() {
  fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  return fd_ >= 0;
}

bool TraceFile::Append(std::string_view line) {
  if (fd_ < 0 && !Open()) return Fail(errno);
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
      rename(path_.c_str(), (path_ + ".1").c_str());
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
