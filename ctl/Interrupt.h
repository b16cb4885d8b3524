// Ctrl-C for a command that runs until it is stopped or waits for the
// operator (scan, watch, calibrate): while an Interrupt exists, SIGINT is held
// pending instead of ending the process, and the command asks for it between
// exchanges or while it waits. A write of several registers holds SIGTERM and
// SIGHUP the same way, so that it stops only between registers.
#pragma once

#include <signal.h>

#include <cstdint>
#include <initializer_list>

class Interrupt {
 public:
  // Blocks the signals in this thread.
  explicit Interrupt(std::initializer_list<int> held = {SIGINT});
  ~Interrupt();  // discards those pending and restores the old mask
  Interrupt(const Interrupt&) = delete;
  Interrupt& operator=(const Interrupt&) = delete;

  // True once Ctrl-C has been pressed, or another of the signals came (stays true).
  bool Requested();
  // Waits up to the given time, returning early with true at Ctrl-C.
  bool WaitMicros(int64_t micros);
  // Waits until fd has something to read (or its end) or Ctrl-C; true when fd
  // can be read.
  bool WaitReadable(int fd);

 private:
  // Waits for the signal, and for fd when it is not -1, at most timeoutMicros
  // (-1: no limit); true when fd can be read.
  bool Poll(int fd, int64_t timeoutMicros);

  sigset_t set_{};
  sigset_t old_{};
  int signalFd_ = -1;
  bool requested_ = false;
};
