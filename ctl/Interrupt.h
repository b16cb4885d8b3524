// Ctrl-C for a command that runs until it is stopped (scan, watch): while an
// Interrupt exists, SIGINT is held pending instead of ending the process, and
// the command asks for it between exchanges or while it waits.
#pragma once

#include <signal.h>

class Interrupt {
 public:
  Interrupt();   // blocks SIGINT in this thread
  ~Interrupt();  // discards a pending SIGINT and restores the old mask
  Interrupt(const Interrupt&) = delete;
  Interrupt& operator=(const Interrupt&) = delete;

  // True once Ctrl-C has been pressed (stays true).
  bool Requested();
  // Waits up to ms milliseconds, returning early with true at Ctrl-C.
  bool Wait(int ms);

 private:
  sigset_t set_{};
  sigset_t old_{};
  bool requested_ = false;
};
