#include "driverlibs/core/SerialTransport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "driverlibs/core/OpenFailure.h"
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
  if (fd < 0) return ReportOpenFailure(device, OpenFailureReason(errno));
  // TIOCEXCL refuses further opens to all but root; the flock refuses root as well.
  const bool tty = isatty(fd);
  if (!tty || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0 || !SetRaw(fd, B9600)) {
    const int err = tty ? errno : ENOTTY;
    close(fd);
    return ReportOpenFailure(device, OpenFailureReason(err));
  }
  out.reset(new SerialTransport(fd, device));
  return kOk;
}

SerialTransport::~SerialTransport() {
  // The tty keeps TIOCEXCL while anyone else holds it open (a pty's master side).
  ioctl(fd_, TIOCNXCL);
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
  return zframe::SerialReplyWindowMicros(static_cast<uint32_t>(baud), timing);
}

void SerialTransport::DropInput() {
  // The trace shows what is dropped, so it is read before the flush.
  if (trace_.On()) Transport::DropInput();
  tcflush(fd_, TCIFLUSH);
  Transport::DropInput();
}

void SerialTransport::TraceOpen() const {
  trace_.Open("serial", {{"device", device_}});
}

}  // namespace zdrv
