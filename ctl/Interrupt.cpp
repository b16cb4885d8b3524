#include "ctl/Interrupt.h"

#include <pthread.h>

#include <ctime>

Interrupt::Interrupt() {
  sigemptyset(&set_);
  sigaddset(&set_, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set_, &old_);
}

Interrupt::~Interrupt() {
  const timespec zero{0, 0};
  while (sigtimedwait(&set_, nullptr, &zero) == SIGINT) {
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

bool Interrupt::Requested() {
  return Wait(0);
}

bool Interrupt::Wait(int ms) {
  if (requested_) return true;
  const timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // A signal other than SIGINT (EINTR) shortens the wait; that is harmless.
  requested_ = sigtimedwait(&set_, nullptr, &t) == SIGINT;
  return requested_;
}
