// A serial line (COM port, ISA or PCI card, USB converter) on termios.
#pragma once

#include <memory>
#include <string>

#include "driverlibs/core/Transport.h"

namespace zdrv {

class SerialTransport : public Transport {
 public:
  // Opens the device in raw mode at 9600 Bd; kCannotOpen when that fails.
  static int32_t Open(const std::string& device, std::unique_ptr<Transport>& out);
  ~SerialTransport() override;

  int32_t Configure(int32_t baud, int32_t timing) override;
  int32_t Exchange(const zframe::Frame& request, zframe::Frame& reply) override;

  // The longest a reply may take: both frames on the wire plus a margin that
  // grows with the timing value.
  static int64_t ReplyWaitMicros(int32_t baud, int32_t timing);

 private:
  explicit SerialTransport(int fd) : fd_(fd) {}
  int fd_;
  int32_t baud_ = 9600;
  int32_t timing_ = 13;
};

}  // namespace zdrv
