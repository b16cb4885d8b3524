/*
 * Turns held signals into something a command can wait for beside a file descriptor. The
 * constructor blocks them and opens a signalfd; Poll alone reads it and sets requested_, and the
 * public waits loop around Poll until that flag or their own condition ends them.
 */
#include "ctl/Interrupt.h"

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <ctime>

namespace {

int64_t NowMicros() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

Interrupt::Interrupt(std::initializer_list<int> held) {
  sigemptyset(&set_);
  for (int s : held) sigaddset(&set_, s);
  pthread_sigmask(SIG_BLOCK, &set_, &old_);
  signalFd_ = signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
}

Interrupt::~Interrupt() {
  if (signalFd_ >= 0) close(signalFd_);
  const timespec zero{0, 0};
  // Takes the pending signals off before the mask is restored; otherwise a late Ctrl-C would be
  // delivered at that moment and end the process.
  while (sigtimedwait(&set_, nullptr, &zero) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

bool Interrupt::Poll(int fd, int64_t timeoutMicros) {
  pollfd p[2] = {{signalFd_, POLLIN, 0}, {fd, POLLIN, 0}};
  // 1500000 microseconds become 1 s and 500000000 ns. A negative timeout passes no timespec at
  // all.
  const timespec t{static_cast<time_t>(timeoutMicros / 1000000),
                   static_cast<long>(timeoutMicros % 1000000) * 1000L};
  // A signal other than SIGINT (EINTR) shortens the wait; that is harmless.
  if (ppoll(p, fd < 0 ? 1 : 2, timeoutMicros < 0 ? nullptr : &t, nullptr) <= 0) return false;
  if (p[0].revents & POLLIN) {
    signalfd_siginfo info{};
    requested_ = read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info);
  }
  return fd >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool Interrupt::Requested() {
  if (!requested_) Poll(-1, 0);
  return requested_;
}

bool Interrupt::WaitMicros(int64_t micros) {
  // A fixed end on the monotonic clock keeps repeated waits from adding up.
  const int64_t end = NowMicros() + micros;
  // Another signal may end a wait early; the wait goes on to its end.
  for (int64_t left = micros; !requested_ && left > 0; left = end - NowMicros()) Poll(-1, left);
  return Requested();
}

bool Interrupt::WaitReadable(int fd) {
  while (!requested_) {
    if (Poll(fd, -1)) return true;
  }
  return false;
}
