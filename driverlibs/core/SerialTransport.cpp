#include "driverlibs/core/SerialTransport.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "devicemap/DriversIni.h"
#include "driverlibs/core/DeviceLookup.h"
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

bool SetRaw(int fd, int32_t baud) {
  speed_t speed;
  termios t{};
  if (!SpeedOf(baud, speed) || tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

// USB-serial chips hold received bytes for their latency timer (16 ms by
// default) unless the port is in low-latency mode. A device without that
// setting (a pseudo-terminal, some UARTs) works as it is, only slower.
void RequestLowLatency(int fd) {
  serial_struct s{};
  if (ioctl(fd, TIOCGSERIAL, &s) != 0 || (s.flags & ASYNC_LOW_LATENCY)) return;
  s.flags |= ASYNC_LOW_LATENCY;
  ioctl(fd, TIOCSSERIAL, &s);
}

const char* Rs485KeyText(Rs485 mode) {
  return mode == Rs485::kRtsOnSend ? "rs485=rts-on-send" : "rs485=rts-after-send";
}

// The kernel's RS-485 mode: RTS enables the transceiver's driver while a
// frame goes out (rts-on-send: RTS high while sending; rts-after-send: low).
bool SetRs485(int fd, Rs485 mode, std::string& reason) {
  serial_rs485 conf{};
  conf.flags = SER_RS485_ENABLED |
               (mode == Rs485::kRtsOnSend ? SER_RS485_RTS_ON_SEND : SER_RS485_RTS_AFTER_SEND);
  // The kernel hands back the settings it took; a device may drop the mode.
  const int err = ioctl(fd, TIOCSRS485, &conf) == 0 ? 0 : errno;
  if (err == 0 && (conf.flags & SER_RS485_ENABLED)) return true;
  reason = std::string("režim RS-485 nelze zapnout (") + Rs485KeyText(mode) +
           " v drivers.ini): " + Rs485Refusal(err);
  return false;
}

}  // namespace

int32_t SerialTransport::Open(const std::string& device, const std::string& section,
                              std::unique_ptr<Transport>& out) {
  Rs485 rs485 = Rs485::kOff;
  if (const auto key = DriversIniValue(section, "rs485")) {
    if (devicemap::SameName(*key, "rts-on-send")) {
      rs485 = Rs485::kRtsOnSend;
    } else if (devicemap::SameName(*key, "rts-after-send")) {
      rs485 = Rs485::kRtsAfterSend;
    } else {
      return ReportOpenFailure(device, "neznámá hodnota rs485=" + *key + " v sekci [" + section +
                                           "] souboru drivers.ini (platí rts-on-send nebo "
                                           "rts-after-send)");
    }
  }
  std::unique_ptr<SerialTransport> line(new SerialTransport(device, rs485));
  std::string reason;
  if (!line->OpenDevice(reason)) return ReportOpenFailure(device, reason);
  out = std::move(line);
  return kOk;
}

bool SerialTransport::OpenDevice(std::string& reason) {
  const int fd = open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = OpenFailureReason(errno);
    return false;
  }
  // TIOCEXCL refuses further opens to all but root; the flock refuses root as well.
  const bool tty = isatty(fd);
  if (!tty || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0 || !SetRaw(fd, baud_)) {
    reason = OpenFailureReason(tty ? errno : ENOTTY);
    close(fd);
    return false;
  }
  RequestLowLatency(fd);
  if (rs485_ != Rs485::kOff && !SetRs485(fd, rs485_, reason)) {
    ioctl(fd, TIOCNXCL);
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

// A device that has come back gets its line settings and lock again; while
// it is away the exchange fails at once.
int32_t SerialTransport::Reopen() {
  std::string reason;
  if (!OpenDevice(reason)) return kCannotOpen;
  trace_.Reopen(device_);
  return kOk;
}

void SerialTransport::Release() {
  // The tty keeps TIOCEXCL while anyone else holds it open (a pty's master side).
  ioctl(fd_, TIOCNXCL);
}

SerialTransport::~SerialTransport() {
  if (fd_ >= 0) Release();
}

int32_t SerialTransport::Configure(int32_t baud, int32_t timing) {
  speed_t speed;
  if (!SpeedOf(baud, speed) || timing <= 0) return kBadConfig;
  if (fd_ < 0) {
    if (const int32_t reopened = Reopen(); reopened != kOk) return reopened;
  }
  if (!SetRaw(fd_, baud)) return kIoError;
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
