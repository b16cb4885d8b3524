// Serves the virtual modules of one line over a pseudo-terminal and over UDP, with the
// console on standard input (and optionally a named pipe).
#pragma once

#include <netinet/in.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "simulator/Line.h"
#include "simulator/LineConsole.h"
#include "simulator/ServeFrame.h"
#include "wire/Frame.h"

namespace qr360sim {

struct ServerOptions {
  std::string link;  // symlink to the pty slave; empty for none
  std::string udpAddress = "127.0.0.1";
  int udpPort = 5000;       // 0 picks a free port; -1 serves no UDP
  std::string consolePipe;  // a named pipe read as a second console
  bool wireTime = false;    // replies at the wire's pace (see --wire-time)
  bool echo = false;        // every request is handed back before the reply (pty and UDP)
};

class Server {
 public:
  Server(Line& line, ServerOptions options);
  ~Server();
  // Opens the pty and the UDP socket and prints where they are; false on failure.
  bool Open();
  // Serves until "quit", end of standard input is not a reason to stop.
  void Run();

 private:
  struct Pending {
    int64_t due;
    bool udp;
    sockaddr_in to;
    std::vector<uint8_t> bytes;
  };
  // Opens a new pseudo-terminal and points the link at it.
  bool PlugIn();
  // Closes the pseudo-terminal and removes the link; a new one comes after ms.
  void Unplug(int ms);
  void OnPtyReadable();
  void OnUdpReadable();
  bool OnConsoleReadable(int fd, std::string& buffer);
  void Dispatch(const zframe::Frame& request, bool udp, const sockaddr_in& from);
  void FlushDue();
  // The rate the pseudo-terminal is set to; 0 when it is none of the nine.
  uint32_t LineBaud() const;
  // Serves one request frame as one module of the line.
  void Serve(Station& station, const zframe::Frame& request, bool udp, const sockaddr_in& from);

  Line& line_;
  ServerOptions options_;
  LineConsole console_;
  int master_ = -1, slave_ = -1, udp_ = -1, pipe_ = -1;
  std::string slavePath_;
  zframe::Assembler assembler_{0};
  std::vector<Pending> pending_;
  std::string stdinBuffer_, pipeBuffer_;
  bool stdinOpen_ = true;
  std::optional<int64_t> plugAt_;  // when an unplugged pseudo-terminal comes back
  sigset_t waitMask_{};            // the signal mask inside ppoll: stop signals let through
};

}  // namespace qr360sim
