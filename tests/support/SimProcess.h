// qr360-sim run as a child process for end-to-end tests: its pseudo-terminal,
// its UDP port and its console.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class SimProcess {
 public:
  // Starts qr360-sim with a fresh state file in dir and a free UDP port.
  explicit SimProcess(const std::string& dir, std::vector<std::string> extraArgs = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool Started() const { return !pty_.empty(); }
  const std::string& Pty() const { return pty_; }
  int UdpPort() const { return udpPort_; }
  // Runs a console command; returns its first answer line ("ok", ...).
  std::string Command(const std::string& line);
  // After "unplug MS": true once the simulator has reported its new
  // pseudo-terminal (Pty() then names it), within timeoutMs (0: only what
  // has already come).
  bool Replugged(int timeoutMs);
  // Ends the simulator at once (SIGKILL), as a pulled plug would: its end of
  // the pseudo-terminal hangs up.
  void Kill();

 private:
  std::string ReadLine(int timeoutMs);
  // Takes a line that the simulator prints by itself when its pseudo-terminal
  // comes (back); false for any other line.
  bool Absorb(const std::string& line);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_, pty_;
  int udpPort_ = 0;
  int plugs_ = 0, plugsSeen_ = 0;  // pseudo-terminals reported; those Replugged has returned
};

// A directory holding copies of the real driver libraries and a drivers.ini,
// so that every test has its own device look-up.
std::string PrepareDriverDirectory(const std::string& dir, const std::string& driversIni);
