// Reads a trace file's whole lines as it grows, as "tail -f" does: a line
// still being written waits for its end, and when the writers have renamed
// the file to FILE.1 and started a new one, the rest of the old file is read
// and then the new one from its start. Only a regular file is read (a FIFO
// too when following it), and a line longer than kMostLineBytes is skipped
// whole and counted: a device or a file without line ends cannot grow the
// reader without end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trace {

// Far above any line the drivers write (a noise line of a whole datagram).
inline constexpr size_t kMostLineBytes = 1024 * 1024;

class TraceReader {
 public:
  enum class Opened { kOk, kCannotOpen, kNotRegular };

  explicit TraceReader(std::string path) : path_(std::move(path)) {}
  ~TraceReader();
  TraceReader(const TraceReader&) = delete;
  TraceReader& operator=(const TraceReader&) = delete;

  // Opens the file without blocking; a folder, a device or a socket is
  // refused, and a FIFO unless it is followed.
  Opened Open(bool follow = false);

  // The whole lines that have come since the last call, without their LF.
  std::vector<std::string> ReadLines();

  // Lines skipped for their length so far.
  size_t Overlong() const { return overlong_; }

 private:
  void ReadToEnd(std::vector<std::string>& lines);
  bool Replaced() const;

  std::string path_;
  int fd_ = -1;
  std::string partial_;
  bool skipping_ = false;  // within a line that has grown too long
  size_t overlong_ = 0;
};

}  // namespace trace
