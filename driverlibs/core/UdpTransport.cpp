#include "driverlibs/core/UdpTransport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driverlibs/core/OpenFailure.h"
#include "driverlibs/core/StatusTexts.h"

namespace zdrv {
namespace {

// What an ICMP port-unreachable answer tells: the address is a computer, but
// nothing listens at the port there.
constexpr const char* kNobodyListens =
    "počítač na této adrese odmítl požadavek, na tomto UDP portu nic nenaslouchá — "
    "zkontrolujte IP adresu a UDP port konvertoru";

}  // namespace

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
  const std::string name = std::string(ipText) + ":" + std::to_string(port);
  const std::string what = "UDP " + name;
  char canonical[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &peer.sin_addr, canonical, sizeof canonical);
  auto lock = std::make_unique<ConverterLock>();
  if (const int err = lock->Take(canonical, port); err != 0) {
    // Another program holds the converter: the same line as for a busy serial port.
    if (err == EWOULDBLOCK) return ReportOpenFailure(what, OpenFailureReason(err));
    return ReportOpenFailure(what, "zámek konvertoru v " + LockDirectory() + " nelze vytvořit (" +
                                       LockFailureReason(err) + ")");
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return ReportOpenFailure(what, OpenFailureReason(errno));
  if (connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    const int err = errno;
    close(fd);
    return ReportOpenFailure(what, OpenFailureReason(err));
  }
  out.reset(new UdpTransport(fd, name, timeoutMs, std::move(lock)));
  return kOk;
}

void UdpTransport::TraceOpen() const {
  trace_.Open("udp", {{"peer", peer_}, {"timeout-ms", std::to_string(timeoutMs_)}});
}

void UdpTransport::ReportRefused() const {
  std::fprintf(stderr, "UDP %s: %s\n", peer_.c_str(), kNobodyListens);
}

// The converter sets the line speed itself; the rate is kept for GetConfig.
int32_t UdpTransport::Configure(int32_t, int32_t timing) {
  return timing > 0 ? kOk : kBadConfig;
}

}  // namespace zdrv
