// The LAN converter: one UDP datagram per frame, to the converter's address
// and port; a reply counts only from that address and port.
#pragma once

#include <netinet/in.h>

#include <memory>
#include <string>

#include "driverlibs/core/Transport.h"

namespace zdrv {

class UdpTransport : public Transport {
 public:
  // kBadConverterAddress for an IP text that is not a dotted IPv4 address or
  // a port outside 1..65535.
  static int32_t Open(const char* ipText, int32_t port, int32_t timeoutMs,
                      std::unique_ptr<Transport>& out);
  ~UdpTransport() override;

  int32_t Configure(int32_t baud, int32_t timing) override;
  int32_t Exchange(const zframe::Frame& request, zframe::Frame& reply) override;

 private:
  UdpTransport(int fd, sockaddr_in peer, int32_t timeoutMs)
      : fd_(fd), peer_(peer), timeoutMs_(timeoutMs) {}
  int fd_;
  sockaddr_in peer_;
  int32_t timeoutMs_;
};

}  // namespace zdrv
