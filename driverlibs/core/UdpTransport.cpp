#include "driverlibs/core/UdpTransport.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driverlibs/core/StatusTexts.h"

namespace zdrv {

int32_t UdpTransport::Open(const char* ipText, int32_t port, int32_t timeoutMs,
                           std::unique_ptr<Transport>& out) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  if (ipText == nullptr || inet_pton(AF_INET, ipText, &peer.sin_addr) != 1) {
    return kBadConverterAddress;
  }
  if (port < 1 || port > 65535) return kBadConverterAddress;
  if (timeoutMs < 0) return kBadConfig;
  peer.sin_port = htons(static_cast<uint16_t>(port));
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return kCannotOpen;
  out.reset(new UdpTransport(fd, peer, timeoutMs));
  return kOk;
}

UdpTransport::~UdpTransport() {
  close(fd_);
}

// The converter sets the line speed itself; the rate is kept for GetConfig.
int32_t UdpTransport::Configure(int32_t, int32_t timing) {
  return timing > 0 ? kOk : kBadConfig;
}

int32_t UdpTransport::Exchange(const zframe::Frame& request, zframe::Frame& reply) {
  uint8_t buf[64];
  // Late replies to earlier requests are dropped before the new one goes out.
  while (recv(fd_, buf, sizeof buf, MSG_DONTWAIT) >= 0) {
  }
  if (sendto(fd_, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&peer_),
             sizeof peer_) != static_cast<ssize_t>(request.size())) {
    return kIoError;
  }
  const int64_t deadline = NowMicros() + int64_t{timeoutMs_} * 1000;
  for (;;) {
    short revents = 0;
    if (const int32_t waited = WaitFor(fd_, POLLIN, deadline, revents); waited != kOk) {
      return waited;
    }
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n =
        recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR || errno == ECONNREFUSED) continue;
      return kIoError;
    }
    // Only the converter may answer; anything else is discarded and the wait goes on.
    if (from.sin_addr.s_addr != peer_.sin_addr.s_addr || from.sin_port != peer_.sin_port) continue;
    if (n != static_cast<ssize_t>(zframe::kFrameSize)) continue;
    std::memcpy(reply.data(), buf, zframe::kFrameSize);
    if (!zframe::CrcOk(reply)) return kBadCrc;
    if (reply[0] != request[0] || reply[1] != request[1]) continue;
    return kOk;
  }
}

}  // namespace zdrv
