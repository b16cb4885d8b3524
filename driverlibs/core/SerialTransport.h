// A serial line (COM port, ISA or PCI card, USB converter) on termios,
// opened exclusively: two programs on one bus would interleave their frames.
#pragma once

#include <memory>
#include <string>

#include "driverlibs/core/Transport.h"

namespace zdrv {

// Direction control of an RS-485 transceiver driven by RTS (the rs485 key of
// a driver's section in drivers.ini).
enum class Rs485 { kOff, kRtsOnSend, kRtsAfterSend };

class SerialTransport : public Transport {
 public:
  // Opens the device in raw mode at 9600 Bd, exclusively (TIOCEXCL and an
  // flock, which binds root too), asks for low latency where the device has
  // that setting, and switches RS-485 mode on as the driver's section of
  // drivers.ini says. kCannotOpen, with one line on standard error naming
  // the device and the reason, when any of that fails.
  static int32_t Open(const std::string& device, const std::string& section,
                      std::unique_ptr<Transport>& out);
  ~SerialTransport() override;

  int32_t Configure(int32_t baud, int32_t timing) override;
  int64_t ReplyWindowMicros() const override { return ReplyWaitMicros(baud_, timing_); }

  // The longest a reply may take: both frames on the wire plus a margin that
  // grows with the timing value.
  static int64_t ReplyWaitMicros(int32_t baud, int32_t timing);

 protected:
  bool IsStream() const override { return true; }
  void DropInput() override;
  int32_t Reopen() override;
  void Release() override;
  void TraceOpen() const override;

 private:
  SerialTransport(std::string device, Rs485 rs485)
      : Transport(-1), device_(std::move(device)), rs485_(rs485) {}
  // Opens and sets up the device at the current rate; false with the reason.
  bool OpenDevice(std::string& reason);

  std::string device_;
  Rs485 rs485_;
  int32_t baud_ = 9600;
  int32_t timing_ = 13;
};

}  // namespace zdrv
