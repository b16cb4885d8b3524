#include "driverlibs/core/Transport.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "driverlibs/core/ReplySearch.h"

namespace zdrv {
namespace {

// Errors of a read or write that leave the descriptor usable: nothing there
// yet, a signal, or (UDP) an earlier datagram that found no listener.
bool Transient(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNREFUSED;
}

// Tells the request's echo from the beginning of an answer on a byte stream.
// Bytes that repeat the request from its start may be its echo; the stream
// holds an answer once it differs from the request or goes on past the
// echo. A part of the echo alone counts as an answer too: the reply itself
// begins with the request's address and command, so a module is never missed.
class EchoWatch {
 public:
  explicit EchoWatch(const zframe::Frame& request) : request_(request) {}
  void Feed(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size && !differs_; ++i) {
      differs_ = seen_ >= request_.size() || data[i] != request_[seen_];
      ++seen_;
    }
  }
  bool AnswerBegun() const { return differs_ || (seen_ > 0 && seen_ < request_.size()); }

 private:
  const zframe::Frame& request_;
  size_t seen_ = 0;
  bool differs_ = false;
};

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
  if (fd_ >= 0) close(fd_);
}

void Transport::DropInput() {
  uint8_t buf[64];
  for (int i = 0; i < 1024; ++i) {
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n < 0 && errno == ECONNREFUSED) continue;
    if (n <= 0) return;
    trace_.Drain(buf, static_cast<size_t>(n));
  }
}

void Transport::StartTrace(const TraceTap& tap) {
  trace_ = tap;
  TraceOpen();
}

int32_t Transport::Failed(int error, short revents) {
  if (IsStream() && ((revents & POLLHUP) || error == EIO || error == ENXIO || error == ENODEV)) {
    gone_ = true;
  }
  return kIoError;
}

int32_t Transport::Exchange(const zframe::Frame& request, zframe::Frame& reply) {
  if (fd_ < 0) {
    // The device went away: one attempt to open it again, no waiting.
    if (const int32_t reopened = Reopen(); reopened != kOk) {
      trace_.Failed(reopened);
      return reopened;
    }
  }
  refused_ = false;
  const int32_t quiet = AwaitQuiet();
  const int64_t start = NowMicros();
  int64_t deadline = start + WindowMicros();
  ReplySearch search(request);
  if (trace_.On()) search.SetTrace(&trace_);
  int32_t result = quiet;
  if (result == kOk) result = SendRequest(request, deadline);
  if (result == kOk) {
    const bool firstByteRule = IsStream() && firstByteWait_ > 0;
    if (firstByteRule) deadline = start + std::max(WindowMicros(), ReplyWindowMicros());
    const int64_t firstByteDeadline = firstByteRule ? NowMicros() + firstByteWait_ : deadline;
    result = ReceiveReply(search, firstByteDeadline, deadline, reply);
  }
  if (result != kOk) {
    quietUntil_ = deadline;
    search.Finish();
    trace_.Failed(result);
    if (refused_ && !refusalSaid_) ReportRefused();
  }
  refusalSaid_ = result == kOk ? false : refusalSaid_ || refused_;
  if (gone_) {
    Release();
    close(fd_);
    fd_ = -1;
    gone_ = false;
  }
  return result;
}

// The rest of a failed exchange's reply window: its late reply is read and
// dropped, then whatever else is waiting.
int32_t Transport::AwaitQuiet() {
  uint8_t buf[64];
  for (short revents = 0; WaitFor(fd_, POLLIN, quietUntil_, revents) == kOk;) {
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) trace_.Drain(buf, static_cast<size_t>(n));
    if (IsStream() && (revents & POLLHUP)) return Failed(0, revents);
    if ((n < 0 && !Transient(errno)) || (revents & POLLERR)) break;
  }
  DropInput();
  return kOk;
}

int32_t Transport::SendRequest(const zframe::Frame& request, int64_t deadline) {
  size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = write(fd_, request.data() + sent, request.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && !Transient(errno)) return Failed(errno, 0);
    short revents = 0;
    if (const int32_t waited = WaitFor(fd_, POLLOUT, deadline, revents); waited != kOk) {
      return waited;
    }
  }
  trace_.Tx(request);
  return kOk;
}

int32_t Transport::ReceiveReply(ReplySearch& search, int64_t firstByteDeadline, int64_t& deadline,
                                zframe::Frame& reply) {
  uint8_t buf[64];
  EchoWatch echo(search.Request());
  for (;;) {
    // Until an answer has begun, only the first byte's wait counts.
    const int64_t until = echo.AnswerBegun() ? deadline : std::min(firstByteDeadline, deadline);
    short revents = 0;
    if (const int32_t waited = WaitFor(fd_, POLLIN, until, revents); waited != kOk) {
      deadline = until;
      return waited == kTimeout ? search.DeadlineStatus() : waited;
    }
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) {
      const auto size = static_cast<size_t>(n);
      echo.Feed(buf, size);
      if (IsStream() ? search.FeedStream(buf, size) : search.FeedDatagram(buf, size)) {
        reply = search.Reply();
        return kOk;
      }
      continue;
    }
    // A hung-up line, or an error condition that reading does not clear,
    // would otherwise wake the wait at once until the deadline.
    const bool hungUp = IsStream() && (revents & POLLHUP);
    if (hungUp) return Failed(n < 0 ? errno : 0, revents);
    if (n < 0 && errno == ECONNREFUSED) {
      refused_ = true;
      continue;
    }
    if (n < 0 && Transient(errno) && !(revents & POLLERR)) continue;
    if (n < 0) return Failed(errno, revents);
  }
}

}  // namespace zdrv
