// The LAN converter: one UDP datagram per frame. The socket is connected to
// the converter's address and port, so the kernel lets only its datagrams in.
// One program at a time on this machine holds a converter (ConverterLock).
#pragma once

#include <memory>
#include <string>

#include "driverlibs/core/ConverterLock.h"
#include "driverlibs/core/Transport.h"

namespace zdrv {

class UdpTransport : public Transport {
 public:
  // kBadConverterAddress for an IP text that is not a dotted IPv4 address or
  // a port outside 1..65535; kCannotOpen, with a line on standard error, when
  // another opener holds the converter.
  static int32_t Open(const char* ipText, int32_t port, int32_t timeoutMs,
                      std::unique_ptr<Transport>& out);

  int32_t Configure(int32_t baud, int32_t timing) override;
  int64_t ReplyWindowMicros() const override { return int64_t{timeoutMs_} * 1000; }

 protected:
  bool IsStream() const override { return false; }
  void TraceOpen() const override;
  void ReportRefused() const override;

 private:
  UdpTransport(int fd, std::string peer, int32_t timeoutMs, std::unique_ptr<ConverterLock> lock)
      : Transport(fd), peer_(std::move(peer)), timeoutMs_(timeoutMs), lock_(std::move(lock)) {}
  std::string peer_;  // "192.168.1.10:5000"
  int32_t timeoutMs_;
  std::unique_ptr<ConverterLock> lock_;
};

}  // namespace zdrv
