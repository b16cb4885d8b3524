// A serial line (COM port, ISA or PCI card, USB converter) on termios,
// opened exclusively: two programs on one bus would interleave their frames.
#pragma once

#include <memory>
#include <string>

#include "driverlibs/core/Transport.h"

namespace zdrv {

class SerialTransport : public Transport {
 public:
  // Opens the device in raw mode at 9600 Bd, exclusively (TIOCEXCL and an
  // flock, which binds root too); kCannotOpen when that fails or another
  // opener holds it.
  static int32_t Open(const std::string& device, std::unique_ptr<Transport>& out);
  ~SerialTransport() override;

  int32_t Configure(int32_t baud, int32_t timing) override;
  int64_t ReplyWindowMicros() const override { return ReplyWaitMicros(baud_, timing_); }

  // The longest a reply may take: both frames on the wire plus a margin that
  // grows with the timing value.
  static int64_t ReplyWaitMicros(int32_t baud, int32_t timing);

 protected:
  bool IsStream() const override { return true; }
  void DropInput() override;
  void TraceOpen() const override;

 private:
  SerialTransport(int fd, std::string device) : Transport(fd), device_(std::move(device)) {}
  std::string device_;
  int32_t baud_ = 9600;
  int32_t timing_ = 13;
};

}  // namespace zdrv
