#include "driverlibs/core/SerialTransport.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "driverlibs/core/StatusTexts.h"

namespace zdrv {
namespace {

bool SpeedOf(int32_t baud, speed_t& speed) {
  switch (baud) {
    case 600:
      speed = B600;
      return true;
    case 1200:
      speed = B1200;
      return true;
    case 2400:
      speed = B2400;
      return true;
    case 4800:
      speed = B4800;
      return true;
    case 9600:
      speed = B9600;
      return true;
    case 19200:
      speed = B19200;
      return true;
    case 38400:
      speed = B38400;
      return true;
    case 57600:
      speed = B57600;
      return true;
    case 115200:
      speed = B115200;
      return true;
    default:
      return false;
  }
}

bool SetRaw(int fd, speed_t speed) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

int32_t SerialTransport::Open(const std::string& device, std::unique_ptr<Transport>& out) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kCannotOpen;
  if (!isatty(fd) || !SetRaw(fd, B9600)) {
    close(fd);
    return kCannotOpen;
  }
  out.reset(new SerialTransport(fd));
  return kOk;
}

SerialTransport::~SerialTransport() {
  close(fd_);
}

int32_t SerialTransport::Configure(int32_t baud, int32_t timing) {
  speed_t speed;
  if (!SpeedOf(baud, speed) || timing <= 0) return kBadConfig;
  if (!SetRaw(fd_, speed)) return kIoError;
  baud_ = baud;
  timing_ = timing;
  return kOk;
}

int64_t SerialTransport::ReplyWaitMicros(int32_t baud, int32_t timing) {
  return zframe::WireMicros(2 * zframe::kFrameSize, static_cast<uint32_t>(baud)) + 50000 +
         4000 * static_cast<int64_t>(timing);
}

int32_t SerialTransport::Exchange(const zframe::Frame& request, zframe::Frame& reply) {
  // Whatever arrived before the request cannot be its reply.
  tcflush(fd_, TCIFLUSH);
  const int64_t deadline = NowMicros() + ReplyWaitMicros(baud_, timing_);

  size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = write(fd_, request.data() + sent, request.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return kIoError;
    short revents = 0;
    if (const int32_t waited = WaitFor(fd_, POLLOUT, deadline, revents); waited != kOk) {
      return waited;
    }
  }

  // The reply's bytes may come in pieces; a pause inside one is tolerated up
  // to the whole wait, since the request-reply order already frames them.
  zframe::Assembler assembler(ReplyWaitMicros(baud_, timing_));
  for (;;) {
    short revents = 0;
    if (const int32_t waited = WaitFor(fd_, POLLIN, deadline, revents); waited != kOk) {
      return waited;
    }
    if (revents & (POLLERR | POLLNVAL)) return kIoError;
    uint8_t buf[64];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return kIoError;
    if (n == 0 && (revents & POLLHUP)) return kIoError;
    for (ssize_t i = 0; i < n; ++i) {
      if (auto frame = assembler.Feed(buf[i], NowMicros())) {
        reply = *frame;
        if (!zframe::CrcOk(reply)) return kBadCrc;
        if (reply[0] != request[0] || reply[1] != request[1]) return kUnexpectedReply;
        return kOk;
      }
    }
  }
}

}  // namespace zdrv
