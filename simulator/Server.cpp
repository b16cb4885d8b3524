#include "simulator/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "simulator/SimTexts.h"

namespace qr360sim {
namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) {
  gStop = 1;
}

constexpr uint8_t kNoiseByte = 0xFF;

int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000 + t.tv_nsec / 1000;
}

uint32_t RateOf(speed_t s) {
  switch (s) {
    case B600:
      return 600;
    case B1200:
      return 1200;
    case B2400:
      return 2400;
    case B4800:
      return 4800;
    case B9600:
      return 9600;
    case B19200:
      return 19200;
    case B38400:
      return 38400;
    case B57600:
      return 57600;
    case B115200:
      return 115200;
    default:
      return 0;
  }
}

void Say(const std::string& text) {
  if (text.empty()) return;
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

Server::Server(Line& line, ServerOptions options)
    : line_(line), options_(std::move(options)), console_(line) {}

Server::~Server() {
  if (!options_.link.empty()) unlink(options_.link.c_str());
  for (int fd : {master_, slave_, udp_, pipe_}) {
    if (fd >= 0) close(fd);
  }
}

bool Server::PlugIn() {
  if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
    texts::SayError(texts::kNoPty, errno);
    return false;
  }
  termios t{};
  tcgetattr(slave_, &t);
  cfmakeraw(&t);
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  tcsetattr(slave_, TCSANOW, &t);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  slavePath_ = ttyname(slave_);
  assembler_.Clear();
  // The link is in place before the new pty is announced.
  if (!options_.link.empty()) {
    unlink(options_.link.c_str());
    if (symlink(slavePath_.c_str(), options_.link.c_str()) != 0) {
      texts::SayError(texts::kNoLink + options_.link, errno);
      return false;
    }
  }
  Say(texts::kPty + slavePath_);
  if (!options_.link.empty()) Say(texts::kLink + options_.link);
  return true;
}

void Server::Unplug(int ms) {
  // As a USB converter pulled out: its device and its by-id name vanish, the
  // line hangs up for whoever holds it, and bytes on their way are lost.
  if (master_ >= 0) {
    if (!options_.link.empty()) unlink(options_.link.c_str());
    close(master_);
    close(slave_);
    master_ = slave_ = -1;
    std::erase_if(pending_, [](const Pending& p) { return !p.udp; });
  }
  plugAt_ = Now() + int64_t{ms} * 1000;
}

bool Server::Open() {
  if (!PlugIn()) return false;

  if (options_.udpPort >= 0) {
    udp_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(options_.udpPort));
    bool bound = false;
    if (udp_ >= 0) {
      if (inet_pton(AF_INET, options_.udpAddress.c_str(), &a.sin_addr) != 1)
        errno = EINVAL;  // not an IPv4 address
      else
        bound = bind(udp_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    if (!bound) {
      texts::SayError(texts::kNoUdp + options_.udpAddress + ":" + std::to_string(options_.udpPort),
                      errno);
      return false;
    }
    socklen_t len = sizeof a;
    getsockname(udp_, reinterpret_cast<sockaddr*>(&a), &len);
    Say(texts::kUdp + options_.udpAddress + ":" + std::to_string(ntohs(a.sin_port)));
  }

  if (!options_.consolePipe.empty()) {
    // Opened for writing too, so the pipe never reports end of file.
    pipe_ = open(options_.consolePipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (pipe_ < 0) {
      texts::SayError(texts::kNoConsole + options_.consolePipe, errno);
      return false;
    }
  }
  // Wake-ups as exact as the kernel allows, for --wire-time.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);
  // The stop signals are held back except inside ppoll, so one that comes
  // between the loop's check and the wait still ends the wait.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  sigprocmask(SIG_BLOCK, &stop, &waitMask_);
  for (size_t i = 0; i < line_.size(); ++i)
    Say(texts::ActiveLine(line_.at(i).module.ActiveAddress(), line_.at(i).module.ActiveBaud()));
  Say(texts::kReady);
  return true;
}

uint32_t Server::LineBaud() const {
  termios t{};
  if (tcgetattr(master_, &t) != 0) return 0;
  return RateOf(cfgetispeed(&t));
}

void Server::Dispatch(const zframe::Frame& request, bool udp, const sockaddr_in& from) {
  // Every module hears the frame; only the one at its address answers. The
  // converter behind UDP passes a frame to the line at the rate it is set to,
  // so there every module hears it.
  const uint32_t lineBaud = udp ? 0 : LineBaud();
  for (size_t i = 0; i < line_.size(); ++i) {
    Station& station = line_.at(i);
    // On a serial line a module hears only frames sent at its own rate.
    if (!udp && lineBaud != station.module.ActiveBaud()) continue;
    Serve(station, request, udp, from);
  }
}

void Server::Serve(Station& station, const zframe::Frame& request, bool udp,
                   const sockaddr_in& from) {
  const uint32_t baud = station.module.ActiveBaud();
  int delayMs = 0;
  bool noise = false;
  const auto reply = ServeFrame(station.module, station.faults, request, delayMs, noise);
  if (!reply) return;
  // When the reply would be due without the wire's time.
  const int64_t due = Now() + int64_t{delayMs} * 1000;
  std::vector<uint8_t> bytes(reply->begin(), reply->end());
  // A stray byte as a line turning around leaves; over UDP it is a datagram of its own.
  if (noise && !udp) bytes.insert(bytes.begin(), kNoiseByte);
  if (udp || !options_.wireTime) {
    // The converter's datagram leaves once both frames have crossed its line.
    const int64_t wire = options_.wireTime ? zframe::WireMicros(2 * zframe::kFrameSize, baud) : 0;
    if (noise && udp) pending_.push_back(Pending{due + wire, udp, from, {kNoiseByte}});
    pending_.push_back(Pending{due + wire, udp, from, std::move(bytes)});
    return;
  }
  // On the line the request has taken its own wire time to arrive; after the
  // turnaround each byte of the answer is there once its ten bits have passed.
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int64_t wire = zframe::WireMicros(zframe::kFrameSize + 1 + i, baud);
    pending_.push_back(Pending{due + wire, false, from, {bytes[i]}});
  }
}

void Server::OnPtyReadable() {
  uint8_t buf[256];
  const ssize_t n = read(master_, buf, sizeof buf);
  const int64_t now = Now();
  // Silence of 3.5 characters at the line's rate ends a frame (at the first
  // module's rate while the line is at none of the nine); at least 1 ms for
  // the scheduler's sake.
  const uint32_t lineBaud = LineBaud();
  const uint32_t gapBaud = lineBaud != 0 ? lineBaud : line_.at(0).module.ActiveBaud();
  assembler_.SetGap(std::max<int64_t>(zframe::SilenceGapMicros(gapBaud), 1000));
  // An echoing two-wire adapter hands back everything sent, before any reply.
  if (options_.echo && n > 0 && write(master_, buf, static_cast<size_t>(n)) < 0) {
    texts::SayError(texts::kPtyWrite, errno);
  }
  for (ssize_t i = 0; i < n; ++i) {
    if (auto frame = assembler_.Feed(buf[i], now)) Dispatch(*frame, false, sockaddr_in{});
  }
}

void Server::OnUdpReadable() {
  uint8_t buf[64];
  sockaddr_in from{};
  socklen_t len = sizeof from;
  const ssize_t n = recvfrom(udp_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
  if (n != static_cast<ssize_t>(zframe::kFrameSize)) return;
  // A converter on an echoing two-wire line passes back the request too.
  if (options_.echo)
    sendto(udp_, buf, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&from), len);
  zframe::Frame f{};
  std::memcpy(f.data(), buf, f.size());
  Dispatch(f, true, from);
}

bool Server::OnConsoleReadable(int fd, std::string& buffer) {
  char buf[512];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return n < 0 && (errno == EAGAIN || errno == EINTR);
  buffer.append(buf, static_cast<size_t>(n));
  for (size_t eol; (eol = buffer.find('\n')) != std::string::npos;) {
    const std::string answer = console_.Execute(buffer.substr(0, eol));
    buffer.erase(0, eol + 1);
    // Unplugged before the answer, so that whoever reads "ok" finds the line gone.
    if (const auto ms = console_.TakeUnplug()) Unplug(*ms);
    Say(answer);
  }
  return true;
}

void Server::FlushDue() {
  const int64_t now = Now();
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due > now) {
      ++it;
      continue;
    }
    if (it->udp) {
      sendto(udp_, it->bytes.data(), it->bytes.size(), 0, reinterpret_cast<sockaddr*>(&it->to),
             sizeof it->to);
    } else if (write(master_, it->bytes.data(), it->bytes.size()) < 0) {
      texts::SayError(texts::kPtyWrite, errno);
    }
    it = pending_.erase(it);
  }
}

void Server::Run() {
  while (!gStop && !console_.QuitRequested()) {
    if (plugAt_ && Now() >= *plugAt_) {
      plugAt_.reset();
      if (!PlugIn()) break;
    }
    std::vector<pollfd> fds;
    if (master_ >= 0) fds.push_back({master_, POLLIN, 0});
    if (udp_ >= 0) fds.push_back({udp_, POLLIN, 0});
    if (stdinOpen_) fds.push_back({STDIN_FILENO, POLLIN, 0});
    if (pipe_ >= 0) fds.push_back({pipe_, POLLIN, 0});
    // Woken at the first reply's due time to the microsecond, or when the
    // pseudo-terminal comes back.
    timespec timeout{};
    const timespec* wait = nullptr;
    if (!pending_.empty() || plugAt_) {
      int64_t first = plugAt_.value_or(INT64_MAX);
      for (const auto& p : pending_) first = std::min(first, p.due);
      const int64_t left = std::max<int64_t>(0, first - Now());
      timeout = {static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000};
      wait = &timeout;
    }
    const int ready = ppoll(fds.data(), fds.size(), wait, &waitMask_);
    if (ready < 0 && errno != EINTR) break;
    for (const pollfd& p : fds) {
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      if (p.fd == master_ && master_ >= 0) OnPtyReadable();
      if (p.fd == udp_) OnUdpReadable();
      if (p.fd == STDIN_FILENO && !OnConsoleReadable(STDIN_FILENO, stdinBuffer_)) {
        stdinOpen_ = false;  // the module keeps serving without its console
      }
      if (p.fd == pipe_) OnConsoleReadable(pipe_, pipeBuffer_);
    }
    FlushDue();
  }
}

}  // namespace qr360sim
