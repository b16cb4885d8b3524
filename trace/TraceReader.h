// Reads a trace file's whole lines as it grows, as "tail -f" does: a line
// still being written waits for its end, and when the writers have renamed
// the file to FILE.1 and started a new one, the rest of the old file is read
// and then the new one from its start.
#pragma once

#include <string>
#include <vector>

namespace trace {

class TraceReader {
 public:
  explicit TraceReader(std::string path) : path_(std::move(path)) {}
  ~TraceReader();
  TraceReader(const TraceReader&) = delete;
  TraceReader& operator=(const TraceReader&) = delete;

  // False (with errno set) when the file cannot be opened for reading.
  bool Open();

  // The whole lines that have come since the last call, without their LF.
  std::vector<std::string> ReadLines();

 private:
  void ReadToEnd(std::vector<std::string>& lines);
  bool Replaced() const;

  std::string path_;
  int fd_ = -1;
  std::string partial_;
};

}  // namespace trace
