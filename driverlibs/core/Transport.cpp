#include "driverlibs/core/Transport.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "driverlibs/core/ReplySearch.h"
#include "driverlibs/core/StatusTexts.h"

namespace zdrv {
namespace {

// Errors of a read that leave the descriptor usable: nothing there yet, a
// signal, or (UDP) an earlier datagram that found no listener.
bool Transient(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNREFUSED;
}

}  // namespace

int64_t NowMicros() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000 + t.tv_nsec / 1000;
}

int32_t WaitFor(int fd, short events, int64_t deadlineMicros, short& revents) {
  for (;;) {
    const int64_t left = deadlineMicros - NowMicros();
    if (left <= 0) return kTimeout;
    pollfd p{fd, events, 0};
    const timespec timeout{static_cast<time_t>(left / 1000000),
                           static_cast<long>(left % 1000000) * 1000};
    const int ready = ppoll(&p, 1, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) return kIoError;
    if (ready > 0) {
      if (p.revents & POLLNVAL) return kIoError;
      revents = p.revents;
      return kOk;
    }
  }
}

Transport::~Transport() {
  close(fd_);
}

void Transport::DropInput() {
  uint8_t buf[64];
  for (int i = 0; i < 1024; ++i) {
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n < 0 && errno == ECONNREFUSED) continue;
    if (n <= 0) return;
  }
}

int32_t Transport::Exchange(const zframe::Frame& request, zframe::Frame& reply) {
  uint8_t buf[64];
  // The rest of a failed exchange's reply window: its late reply is read and dropped.
  for (short revents = 0; WaitFor(fd_, POLLIN, quietUntil_, revents) == kOk;) {
    const ssize_t n = read(fd_, buf, sizeof buf);
    if ((n < 0 && !Transient(errno)) || (revents & (POLLHUP | POLLERR))) break;
  }
  DropInput();

  const int64_t deadline =
      NowMicros() + (windowOverride_ > 0 ? windowOverride_ : ReplyWindowMicros());
  const int32_t result = [&]() -> int32_t {
    size_t sent = 0;
    while (sent < request.size()) {
      const ssize_t n = write(fd_, request.data() + sent, request.size() - sent);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && !Transient(errno)) return kIoError;
      short revents = 0;
      if (const int32_t waited = WaitFor(fd_, POLLOUT, deadline, revents); waited != kOk) {
        return waited;
      }
    }

    ReplySearch search(request, lineEchoes_);
    for (;;) {
      short revents = 0;
      if (const int32_t waited = WaitFor(fd_, POLLIN, deadline, revents); waited != kOk) {
        lineEchoes_ = lineEchoes_ || search.EchoSeen();
        return waited == kTimeout ? search.DeadlineStatus() : waited;
      }
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n < 0) {
        // An error condition that reading does not clear would spin until the deadline.
        // A hung-up line or an error that reading does not clear would spin
        // until the deadline.
        const bool stuck = (revents & POLLERR) || (IsStream() && (revents & POLLHUP));
        if (errno == ECONNREFUSED || (Transient(errno) && !stuck)) continue;
        return kIoError;
      }
      if (n == 0 && IsStream() && (revents & POLLHUP)) return kIoError;
      const auto size = static_cast<size_t>(n);
      if (IsStream() ? search.FeedStream(buf, size) : search.FeedDatagram(buf, size)) {
        lineEchoes_ = lineEchoes_ || search.EchoSeen();
        reply = search.Reply();
        return kOk;
      }
    }
  }();
  if (result != kOk) quietUntil_ = deadline;
  return result;
}

}  // namespace zdrv
