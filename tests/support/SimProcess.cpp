/*
 * Runs the simulator as a child joined to the test by two pipes and reads its output line by line
 * through one buffer that lasts between calls. The child also prints lines nobody asked for, such
 * as a new pseudo-terminal, so start-up, Command and Replugged pass what they read through Absorb,
 * which keeps the path and the plug count current. Start-up output is consumed up to the ready
 * line before a command is sent, otherwise Command would take a leftover line for its answer.
 */
#include "tests/support/SimProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

SimProcess::SimProcess(const std::string& dir, std::vector<std::string> extraArgs) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
  std::vector<std::string> args = {QR360_SIM_PATH, "--state", dir + "/sim.state", "--udp",
                                   "127.0.0.1:0"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    // While the child held its own write end, it would never see end of file on its input.
    close(toChild[1]);
    close(fromChild[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process; the parent then reads end of file and Started() stays false.
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  for (std::string line; (line = ReadLine(5000)) != "připraven" && !line.empty();) {
    Absorb(line);
    if (line.rfind("udp ", 0) == 0) udpPort_ = std::stoi(line.substr(line.rfind(':') + 1));
  }
  // The pseudo-terminal of the start is not a replug, so it counts as seen.
  plugsSeen_ = plugs_;
}

bool SimProcess::Absorb(const std::string& line) {
  if (line.rfind("pty ", 0) == 0) {
    pty_ = line.substr(4);
    ++plugs_;
    return true;
  }
  return line.rfind("odkaz ", 0) == 0;
}

bool SimProcess::Replugged(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Command may already have absorbed the report; the counts then differ and nothing is read.
  while (plugs_ == plugsSeen_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    // Clamped at 0 because poll takes a negative timeout as endless.
    const std::string line = ReadLine(static_cast<int>(std::max<int64_t>(left, 0)));
    if (line.empty()) return false;
    Absorb(line);
  }
  // Several replugs since the last call are answered by a single true.
  plugsSeen_ = plugs_;
  return true;
}

SimProcess::~SimProcess() {
  if (pid_ > 0) {
    // A simulator that does not end within 5 s is killed: a test never hangs here.
    kill(pid_, SIGTERM);
    int status = 0;
    // 500 rounds of 10 ms make the 5 s. Once the child has been reaped, the next waitpid gives -1
    // rather than 0, so SIGKILL is not sent to a stale pid.
    for (int i = 0; i < 500 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
}

void SimProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Keeps the destructor from signalling a reaped pid, which the system may have given to another
  // process.
  pid_ = -1;
}

std::string SimProcess::ReadLine(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto eol = buffer_.find('\n');
    if (eol != std::string::npos) {
      std::string line = buffer_.substr(0, eol);
      // Whatever follows the newline stays for the next call, as does a partial line when the time
      // runs out.
      buffer_.erase(0, eol + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    // One look at what has come even when the time is up.
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<int64_t>(left, 0))) <= 0) return {};
    char buf[256];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return {};
    buffer_.append(buf, static_cast<size_t>(n));
  }
}

std::string SimProcess::Command(const std::string& line) {
  const std::string text = line + "\n";
  if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
  for (;;) {
    std::string answer = ReadLine(5000);
    // Absorb refuses an empty line, so a timeout leaves the loop too.
    if (!Absorb(answer)) return answer;
  }
}

std::string PrepareDriverDirectory(const std::string& dir, const std::string& driversIni) {
  namespace fs = std::filesystem;
  const std::string target = dir + "/drivers";
  fs::create_directories(target);
  for (const char* name : {"ZCOM380", "ZKD380", "ZKD1380", "ZVH1380", "ZQR1380"}) {
    fs::copy_file(fs::path(QR360_BIN_DIR) / (std::string(name) + ".so"),
                  fs::path(target) / (std::string(name) + ".so"),
                  fs::copy_options::overwrite_existing);
  }
  std::ofstream(target + "/drivers.ini") << driversIni;
  return target;
}
