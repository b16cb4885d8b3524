// The file the trace lines go to. Several processes (the window's program and
// qr360ctl) may write one file at once: each line goes out with one write()
// on a descriptor opened with O_APPEND, so lines never interleave. At the size
// limit the file is renamed to FILE.1 (replacing an older one) and a new FILE
// starts. The trace goes only into a regular file with one name, opened
// without following a symbolic link and without blocking: a FIFO, a device or
// a planted link is never written to, and no write can hold up an exchange.
// A line that cannot be written is lost without failing anything; the first
// such loss is reported once on standard error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trace {

inline constexpr int64_t kSizeLimit = int64_t{10} * 1024 * 1024;

class TraceFile {
 public:
  explicit TraceFile(std::string path, int64_t sizeLimit = kSizeLimit);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Appends one whole line (LF included); false when it could not be written.
  bool Append(std::string_view line);

  const std::string& Path() const { return path_; }

 private:
  int Open();  // 0, or an errno value or a refusal of the file found
  void Rotate();
  bool Fail(int error);

  std::string path_;
  int64_t sizeLimit_;
  int fd_ = -1;
  bool warned_ = false;
  bool stopped_ = false;  // FILE.1 may not be replaced: no more lines
};

}  // namespace trace
