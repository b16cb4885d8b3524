/*
 * Cuts the bytes of a descriptor into lines. What follows a line break stays in buffer_ for the
 * next call, so several lines sent at once are handed out one by one without waiting.
 */
#include "ctl/OperatorInput.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

OperatorInput::Result OperatorInput::NextLine(Interrupt& interrupt) {
  for (;;) {
    const int eol = buffer_.indexOf('\n');
    if (eol >= 0) {
      last_ = buffer_.left(eol);
      buffer_.remove(0, eol + 1);
      return Result::kLine;
    }
    if (ended_) {
      // A last line without its line break still counts.
      if (buffer_.isEmpty()) return Result::kEnded;
      last_ = std::exchange(buffer_, {});
      return Result::kLine;
    }
    if (!interrupt.WaitReadable(fd_)) return Result::kInterrupted;
    char buf[256];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) {
      buffer_.append(buf, n);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // End of input or a lasting read error; the loop runs once more to hand out an unfinished
      // last line.
      ended_ = true;
    }
  }
}
