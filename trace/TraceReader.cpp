/*
 * Hands out the lines completed since the last call and keeps an unfinished one for the next. Open
 * must have succeeded, or ReadLines returns nothing. ReadLines empties the descriptor through
 * ReadToEnd, then asks Replaced whether the path now names another or a shortened file, and if so
 * moves on to it.
 */
#include "trace/TraceReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trace {

TraceReader::~TraceReader() {
  if (fd_ >= 0) close(fd_);
}

TraceReader::Opened TraceReader::Open(bool follow) {
  // O_NONBLOCK keeps a FIFO without a writer from holding up the open; the type is then checked on
  // the descriptor itself.
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Opened::kCannotOpen;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    close(fd);
    return Opened::kCannotOpen;
  }
  if (!S_ISREG(st.st_mode) && !(follow && S_ISFIFO(st.st_mode))) {
    close(fd);
    return Opened::kNotRegular;
  }
  fd_ = fd;
  return Opened::kOk;
}

void TraceReader::ReadToEnd(std::vector<std::string>& lines) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd_, buf, sizeof buf);
    // The end of the file, an empty FIFO and an error all end the round.
    if (n <= 0) return;
    size_t start = 0;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
      if (buf[i] != '\n') continue;
      if (!skipping_) partial_.append(buf + start, i - start);
      if (skipping_ || partial_.size() > kMostLineBytes) {
        ++overlong_;
      } else {
        lines.push_back(std::move(partial_));
      }
      skipping_ = false;
      partial_.clear();
      start = i + 1;
    }
    if (!skipping_) partial_.append(buf + start, static_cast<size_t>(n) - start);
    if (partial_.size() > kMostLineBytes) {
      // The rest of this line is dropped as it comes.
      skipping_ = true;
      partial_.clear();
    }
  }
}

bool TraceReader::Replaced() const {
  struct stat ours {};
  struct stat named {};
  // While the path names nothing, as between rename and new file, the old file stays in use.
  if (fstat(fd_, &ours) != 0 || stat(path_.c_str(), &named) != 0) return false;
  if (ours.st_dev != named.st_dev || ours.st_ino != named.st_ino) return true;
  // Truncated in place: start again from its beginning.
  return named.st_size < lseek(fd_, 0, SEEK_CUR);
}

std::vector<std::string> TraceReader::ReadLines() {
  std::vector<std::string> lines;
  if (fd_ < 0) return lines;
  ReadToEnd(lines);
  if (Replaced()) {
    // What the old file still got before the writers moved on, then the new file.
    ReadToEnd(lines);
    // Otherwise an unfinished old line would be joined to the new file's first.
    partial_.clear();
    skipping_ = false;
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
      close(fd_);
      fd_ = fd;
      ReadToEnd(lines);
    }
  }
  return lines;
}

}  // namespace trace
