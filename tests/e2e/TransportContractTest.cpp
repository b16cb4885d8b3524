// The rules of one exchange that only a real line shows: the real driver
// libraries against qr360-sim over its pseudo-terminal and over UDP on
// 127.0.0.1. What arrives late is drained before the next request, the reply
// window follows the timing code, a hung-up line ends the wait at once, a
// failed exchange keeps the line quiet until its window has ended, and COM n
// without a drivers.ini entry is /dev/ttyS<n-1>.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <thread>

#include "driver/CommandExchange.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "tests/support/SimulatorTest.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr uint8_t kCom = 0, kLan = 4;
constexpr uint8_t kBadCrc = 2, kUnexpectedReply = 3, kIoError = 7;
constexpr int32_t kUdpTimeoutMs = 150;

// The reply window of each transport: on the pty at 9600 Bd and timing 13,
// both frames' wire time + 50 ms + 4 x 13 ms = 122.8 ms; over UDP the
// converter's timeout.
milliseconds WindowOf(uint8_t kind) {
  return milliseconds(kind == kCom ? 122 : kUdpTimeoutMs);
}

// qr360-sim on COM1 (the pty) and UDP; one connection of the test's own.
class TransportContractTest : public SimulatorTest {
 protected:
  void TearDown() override {
    if (handle_ != 0) DriverDone(kind_, handle_);
    SimulatorTest::TearDown();
  }

  // COM1 at a rate and timing code, or the LAN converter at 127.0.0.1.
  int32_t Connect(uint8_t kind, int32_t baud = 9600, int32_t timing = 13) {
    if (handle_ != 0) DriverDone(kind_, handle_);
    kind_ = kind;
    TInitParams params{};
    params[0] = 1;
    if (kind == kLan) {
      StorePointerInBlock(params.data(), ip_.c_str());
      params[1] = sim_.UdpPort();
      params[2] = kUdpTimeoutMs;
    }
    const int32_t s = DriverInit(kind, handle_, params);
    if (s != 0) return s;
    return DriverSetConfig(kind, handle_, baud, timing, 2);
  }

  uint8_t Send(uint8_t command, uint8_t sub, TCommandBytes& bytes) {
    uint8_t status = 0;
    SendCommand(kind_, handle_, 0, command, sub, bytes, status);
    return status;
  }
  uint8_t ReadInputs(TCommandBytes& bytes) {
    bytes = {};
    return Send(cmd::ReadChannel, channel::kDigital, bytes);
  }

  // The descriptor through which the loaded driver reaches the simulator:
  // the pty by its path, or the UDP socket connected to its port.
  int LineDescriptor() const {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      const int fd = std::stoi(entry.path().filename().string());
      if (kind_ == kCom) {
        std::error_code e;
        if (fs::read_symlink(entry.path(), e) == sim_.Pty()) return fd;
        continue;
      }
      sockaddr_in peer{};
      socklen_t length = sizeof peer;
      if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
          peer.sin_family == AF_INET && ntohs(peer.sin_port) == sim_.UdpPort()) {
        return fd;
      }
    }
    return -1;
  }

  std::string ip_ = "127.0.0.1";
  uint8_t kind_ = kCom;
  int32_t handle_ = 0;
};

// Every poll of a live window is the same request: a reply that came too
// late for one must not answer the next.
TEST_F(TransportContractTest, ALateReplyNeverAnswersTheSameRequestAgain) {
  for (const uint8_t kind : {kCom, kLan}) {
    SCOPED_TRACE(kind == kCom ? "pty" : "UDP");
    ASSERT_EQ(Connect(kind), 0);
    ASSERT_EQ(sim_.Command("din 0"), "ok");
    TCommandBytes before{};
    ASSERT_EQ(ReadInputs(before), 0);

    const milliseconds late = WindowOf(kind) + milliseconds(100);
    ASSERT_EQ(sim_.Command("delay " + std::to_string(late.count())), "ok");
    const auto start = Clock::now();
    TCommandBytes missed{};
    EXPECT_EQ(ReadInputs(missed), status::kTimeout);
    // The late reply, with the old inputs, is on the line well before the
    // inputs change and the request goes out again.
    std::this_thread::sleep_until(start + late + milliseconds(200));
    ASSERT_EQ(sim_.Command("din 0xFFFFFFFF"), "ok");

    TCommandBytes after{};
    ASSERT_EQ(ReadInputs(after), 0);
    for (int i = 1; i < 5; ++i) {
      EXPECT_EQ(after[i], static_cast<uint8_t>(~before[i])) << "input byte " << i;
    }
  }
}

// A module answering 400 ms after the request at 1200 Bd: inside the window
// of timing 100 (166.7 ms on the wire + 50 ms + 400 ms), outside that of
// timing 13 (268.7 ms).
TEST_F(TransportContractTest, TheReplyWindowFollowsTheTimingCode) {
  ASSERT_EQ(sim_.Command("reg 62 1"), "ok");  // 1200 Bd from the next power-on
  ASSERT_EQ(sim_.Command("power"), "ok");
  // Each row asks another request, so that a late reply of one row cannot
  // pass for the next row's reply.
  const struct {
    int32_t timing;
    uint8_t sub;
    uint8_t status;
    const char* reply;
  } cases[] = {{100, 0, 0, "QR-3"}, {13, 1, status::kTimeout, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE("timing " + std::to_string(c.timing));
    ASSERT_EQ(Connect(kCom, 1200, c.timing), 0);
    ASSERT_EQ(sim_.Command("delay 400"), "ok");
    TCommandBytes bytes{};
    EXPECT_EQ(Send(cmd::Identify, c.sub, bytes), c.status);
    if (c.status == 0) {
      EXPECT_EQ(std::string(bytes.begin() + 1, bytes.end()), c.reply);
    }
  }
}

// The module's end of the line goes away while the driver waits for a reply
// that would never come: the wait ends with an I/O error, not at the end of
// a 4 s window.
TEST_F(TransportContractTest, AHungUpLineEndsTheWaitAtOnce) {
  ASSERT_EQ(Connect(kCom, 9600, 1000), 0);  // 20.8 ms + 50 ms + 4000 ms
  ASSERT_EQ(sim_.Command("drop 1"), "ok");
  std::jthread unplug([this] {
    std::this_thread::sleep_for(milliseconds(200));
    sim_.Kill();
  });
  const auto start = Clock::now();
  TCommandBytes bytes{};
  EXPECT_EQ(Send(cmd::Identify, 0, bytes), kIoError);
  EXPECT_LT(Clock::now() - start, milliseconds(2000));
}

// An exchange that fails at once (its line fails every write) still keeps
// the next request back until its reply window has ended: a late reply to it
// could otherwise still come.
TEST_F(TransportContractTest, AnEarlyFailureKeepsTheLineQuietUntilItsWindowEnds) {
  for (const uint8_t kind : {kCom, kLan}) {
    SCOPED_TRACE(kind == kCom ? "pty" : "UDP");
    ASSERT_EQ(Connect(kind), 0);
    const int line = LineDescriptor();
    ASSERT_GE(line, 0);
    // For one exchange the driver's descriptor is a pty whose other end is
    // closed: every write fails with an I/O error.
    int master = -1, hungUp = -1;
    ASSERT_EQ(openpty(&master, &hungUp, nullptr, nullptr, nullptr), 0);
    close(master);
    const int kept = dup(line);
    ASSERT_EQ(dup2(hungUp, line), line);
    const auto start = Clock::now();
    TCommandBytes bytes{};
    EXPECT_EQ(Send(cmd::Identify, 0, bytes), kIoError);
    if (kind == kCom) {
      // On a serial line that error means the device has gone: the driver
      // has closed its descriptor and opens the device again by its path at
      // the next exchange. The test lets go of the real one as a gone device would.
      EXPECT_EQ(fcntl(line, F_GETFD), -1);
      ioctl(kept, TIOCNXCL);
    } else {
      ASSERT_EQ(dup2(kept, line), line);
    }
    close(kept);
    close(hungUp);

    EXPECT_EQ(Send(cmd::Identify, 0, bytes), 0);
    EXPECT_GE(Clock::now() - start, WindowOf(kind));
  }
}

// A bus scan's window on a line whose module answers at the wire's pace
// (qr360-sim --wire-time, 1200 Bd, the module at address 0), with and without
// an echoing adapter: with a turnaround allowance of 30 ms the wait for the
// first byte of an answer ends 91.7 ms + 30 ms after the request is written
// (its ten bytes and one more of 8.3 ms each), and only an answer that has
// begun by then gets the time to finish. (The allowance leaves a module a few
// ms into it a margin that a loaded machine's scheduling does not eat.) Neither the echo,
// nor a stray byte, nor a late reply may pass as an answer; a reply that
// begins as the request does (its address and command) is not taken for an echo.
TEST(ScanWindowContractTest, OnlyAnAnswerBegunInTimeIsWaitedFor) {
  for (const bool echo : {true, false}) {
    SCOPED_TRACE(echo ? "echoing line" : "no echo");
    QTemporaryDir dir;
    const std::string link = dir.path().toStdString() + "/COM1";
    std::vector<std::string> args{"--link", link, "--wire-time"};
    if (echo) args.push_back("--echo");
    SimProcess sim(dir.path().toStdString(), args);
    ASSERT_TRUE(sim.Started());
    ASSERT_EQ(sim.Command("reg 62 1"), "ok");  // 1200 Bd from the power-on
    ASSERT_EQ(sim.Command("power"), "ok");
    SetDriverDirectory(
        PrepareDriverDirectory(dir.path().toStdString(), "[ZCOM380]\nCOM1=" + link + "\n"));
    int32_t handle = 0;
    ASSERT_EQ(DriverInit(kCom, handle, TInitParams{{1}}), 0);
    ASSERT_EQ(DriverSetConfig(kCom, handle, 1200, 30, kSetConfigScanMode), 0);

    // Each row asks with a sub-code other than the row before, so that no
    // late reply of one row can answer the next.
    const struct {
      const char* name;
      std::vector<std::string> console;
      uint8_t address;
      uint8_t sub;
      uint8_t status;
      const char* reply;
    } cases[] = {
        {"nobody at the address: at most the echo comes", {}, 1, 0, status::kTimeout, ""},
        {"a stray byte and a broken frame", {"noise 1", "corrupt 1"}, 0, 1, kBadCrc, ""},
        {"the module answers after the first byte's wait",
         {"delay 60"},
         0,
         0,
         status::kTimeout,
         ""},
        // Its reply arrives while the next address is asked.
        {"the late reply of the row before", {}, 1, 1, kUnexpectedReply, ""},
        {"the reply behind a stray byte", {"noise 1"}, 0, 1, status::kOk, "60  "},
        // Its first byte comes well within the first byte's wait; the first
        // byte that differs from the request (the tag) and its last byte come
        // after that wait has ended.
        {"a module 5 ms into its turnaround", {"delay 5"}, 0, 0, status::kOk, "QR-3"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      for (const std::string& line : c.console) ASSERT_EQ(sim.Command(line), "ok");
      TCommandBytes bytes{};
      uint8_t status = 0;
      SendCommand(kCom, handle, c.address, cmd::Identify, c.sub, bytes, status);
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(status == status::kOk ? std::string(bytes.begin() + 1, bytes.end()) : "", c.reply);
    }
    DriverDone(kCom, handle);
    SetDriverDirectory("");
  }
}

// COM n without an entry of its own: the open failure names /dev/ttyS<n-1>.
TEST_F(TransportContractTest, ComWithoutAnEntryIsTheTtySOneLower) {
  for (const int32_t port : {200, 255}) {
    testing::internal::CaptureStderr();
    int32_t handle = 0;
    EXPECT_EQ(DriverInit(kCom, handle, TInitParams{{port}}), 4);
    const std::string line = testing::internal::GetCapturedStderr();
    const std::string device = "/dev/ttyS" + std::to_string(port - 1) + ": ";
    EXPECT_EQ(line.substr(0, device.size()), device) << line;
  }
}

}  // namespace
