// The real driver libraries, loaded through the binding, talking to qr360-sim
// over a pseudo-terminal and over UDP on 127.0.0.1.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "driver/CommandExchange.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "driverlibs/core/Frame.h"
#include "tests/support/ReadmeExample.h"
#include "tests/support/SimProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

class DriverLibrariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.Started());
    const std::string& pty = sim_.Pty();
    dir_ = PrepareDriverDirectory(tmp_.path().toStdString(),
                                  "[ZCOM380]\nCOM1=" + pty + "\n[ZKD380]\n300=" + pty +
                                      "\n[ZKD1380]\ndevice=" + pty + "\n[ZVH1380]\ndevice=" + pty +
                                      "\n");
    SetDriverDirectory(dir_);
  }
  void TearDown() override {
    if (handle_ != 0) DriverDone(kind_, handle_);
    SetDriverDirectory("");
  }

  // Init and SetConfig for a kind: COM1, ISA 0x300, PCI, USB, or the LAN converter.
  int32_t Connect(uint8_t kind, uint32_t baud = 9600, int32_t timing = 13) {
    kind_ = kind;
    TInitParams params{};
    ip_ = "127.0.0.1";
    if (kind == 0) params[0] = 1;
    if (kind == 1) params[0] = 0x300;
    if (kind == 4) {
      StorePointerInBlock(params.data(), ip_.c_str());
      params[1] = sim_.UdpPort();
      params[2] = 200;
    }
    int32_t s = DriverInit(kind, handle_, params);
    if (s != 0) return s;
    return DriverSetConfig(kind, handle_, static_cast<int32_t>(baud), timing, 2);
  }

  uint8_t Send(uint8_t address, uint8_t command, uint8_t sub, TCommandBytes& bytes) {
    uint8_t status = 0;
    SendCommand(kind_, handle_, address, command, sub, bytes, status);
    return status;
  }

  std::string Identify(uint8_t address) {
    std::string id;
    TCommandBytes b{};
    for (uint8_t sub = 0; sub < 3; ++sub) {
      if (Send(address, cmd::Identify, sub, b) != 0) return "failed";
      for (int i = 1; i < 5; ++i) id += static_cast<char>(b[i]);
    }
    return id;
  }

  QTemporaryDir tmp_;
  SimProcess sim_{tmp_.path().toStdString()};
  std::string dir_, ip_;
  uint8_t kind_ = 0;
  int32_t handle_ = 0;
};

TEST_F(DriverLibrariesTest, EveryKindIdentifiesWritesReadsAndCloses) {
  for (uint8_t kind = 0; kind <= 4; ++kind) {
    SCOPED_TRACE(int(kind));
    ASSERT_EQ(Connect(kind), 0);
    EXPECT_NE(handle_, 0);
    EXPECT_EQ(Identify(0), "QR-360  1.00");
    TCommandBytes w{0, 40, 40, uint8_t(0x30 + kind), uint8_t(0x30 + kind)};
    EXPECT_EQ(Send(0, cmd::WriteRegister, 0, w), 0);
    TCommandBytes r{0, 40, 40, 0, 0};
    EXPECT_EQ(Send(0, cmd::ReadRegister, 0, r), 0);
    EXPECT_EQ(r[3], 0x30 + kind);
    EXPECT_EQ(DriverStatusText(kind, 0), "V pořádku");
    EXPECT_EQ(DriverDone(kind, handle_), 0);
    EXPECT_EQ(handle_, 0);
  }
}

// A register write to module 0 whose reply is byte for byte the request
// (its CRC low byte is 0, the request's parameter byte 1).
TCommandBytes WriteAnsweredByItsOwnCopy() {
  for (int r = 32; r < 44; ++r) {
    for (int v = 0; v < 256; ++v) {
      if (zframe::Seal({0, 103, 0, 0, uint8_t(r), uint8_t(r), uint8_t(v), uint8_t(v)})[8] == 0) {
        return TCommandBytes{0, uint8_t(r), uint8_t(r), uint8_t(v), uint8_t(v)};
      }
    }
  }
  return TCommandBytes{};
}

TEST_F(DriverLibrariesTest, AWriteAnsweredByItsOwnCopySucceedsWithoutEcho) {
  const TCommandBytes write = WriteAnsweredByItsOwnCopy();
  ASSERT_NE(write[1], 0);
  for (const uint8_t kind : {uint8_t{0}, uint8_t{4}}) {
    SCOPED_TRACE(int(kind));
    ASSERT_EQ(Connect(kind), 0);
    TCommandBytes w = write;
    EXPECT_EQ(Send(0, cmd::WriteRegister, 0, w), 0);
    TCommandBytes r{0, write[1], write[1], 0, 0};
    EXPECT_EQ(Send(0, cmd::ReadRegister, 0, r), 0);
    EXPECT_EQ(r[3], write[3]);
    EXPECT_EQ(DriverDone(kind, handle_), 0);
  }
}

TEST_F(DriverLibrariesTest, NewAddressAnswersOnlyAfterAPowerCycle) {
  ASSERT_EQ(Connect(0), 0);
  TCommandBytes w{0, 63, 63, 7, 7};
  ASSERT_EQ(Send(0, cmd::WriteRegister, 0, w), 0);
  EXPECT_EQ(Identify(0), "QR-360  1.00");
  EXPECT_EQ(sim_.Command("power"), "ok");
  TCommandBytes b{};
  EXPECT_EQ(Send(0, cmd::Identify, 0, b), status::kTimeout);
  EXPECT_EQ(Identify(7), "QR-360  1.00");
}

TEST_F(DriverLibrariesTest, WrongBaudRateTimesOut) {
  ASSERT_EQ(Connect(0, 19200, 7), 0);
  TCommandBytes b{};
  EXPECT_EQ(Send(0, cmd::Identify, 0, b), status::kTimeout);
  EXPECT_EQ(DriverStatusText(0, 1), "Modul neodpovídá");
}

TEST_F(DriverLibrariesTest, InjectedFaultsOnBothTransports) {
  for (uint8_t kind : {uint8_t{0}, uint8_t{4}}) {
    SCOPED_TRACE(int(kind));
    ASSERT_EQ(Connect(kind), 0);
    TCommandBytes b{};
    EXPECT_EQ(sim_.Command("corrupt 1"), "ok");
    EXPECT_EQ(Send(0, cmd::Identify, 0, b), 2);
    EXPECT_EQ(sim_.Command("drop 1"), "ok");
    const auto start = Clock::now();
    EXPECT_EQ(Send(0, cmd::Identify, 0, b), status::kTimeout);
    // Serial: both frames' wire time + 50 ms + 4 x timing; LAN: the UDP timeout of 200 ms.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(Identify(0), "QR-360  1.00");  // the next exchange is clean
    ASSERT_EQ(DriverDone(kind, handle_), 0);
  }
}

TEST_F(DriverLibrariesTest, HandlesAreChecked) {
  // Two handles in one library: the LAN converter's (a serial device opens only once).
  ASSERT_EQ(Connect(4), 0);
  int32_t second = 0;
  void* lib = dlopen((dir_ + "/ZQR1380.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  const auto initEntry = reinterpret_cast<TZInitBlockProc>(dlsym(lib, "ZQR1380_Init"));
  TInitParams params{};
  StorePointerInBlock(params.data(), ip_.c_str());
  params[1] = sim_.UdpPort();
  params[2] = 200;
  ASSERT_EQ(initEntry(&second, params.data()), 0);
  EXPECT_NE(second, handle_);
  int32_t extra = 0, module = 0;
  std::array<int32_t, 100> rq{}, rp{};
  rq[1] = 200;
  EXPECT_EQ(DriverSend(4, second, rq.data(), rp.data(), extra, module), 0);
  EXPECT_EQ(DriverSend(4, 0x7777, rq.data(), rp.data(), extra, module), 5);
  rq[3] = 256;  // a request value that does not fit a byte
  EXPECT_EQ(DriverSend(4, second, rq.data(), rp.data(), extra, module), 9);
  int32_t stale = second;
  auto done = reinterpret_cast<TZDoneProc>(dlsym(lib, "ZQR1380_Done"));
  auto version = reinterpret_cast<TZVersionProc>(dlsym(lib, "ZQR1380_Version"));
  auto getConfig = reinterpret_cast<TZGetConfigProc>(dlsym(lib, "ZQR1380_GetConfig"));
  int32_t v = 0, baud = 0, timing = 0, mode = 0;
  EXPECT_EQ(version(&v), 0);
  EXPECT_EQ(v, 100);
  EXPECT_EQ(getConfig(handle_, &baud, &timing, &mode), 0);
  EXPECT_EQ(baud, 9600);
  EXPECT_EQ(timing, 13);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(done(&second), 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(done(&stale), 5);
  EXPECT_EQ(DriverSend(4, stale, rq.data(), rp.data(), extra, module), 5);
  dlclose(lib);
}

TEST_F(DriverLibrariesTest, InitFailures) {
  const struct {
    uint8_t kind;
    const char* ip;
    int32_t port;
    int32_t status;
  } cases[] = {
      {4, "192.168.0", 5000, 8}, {4, "", 5000, 8},       {4, "localhost", 5000, 8},
      {4, "127.0.0.1", 0, 8},    {1, nullptr, 0x2A0, 4},  // no device for base 0x2A0
  };
  for (const auto& c : cases) {
    TInitParams params{};
    params[0] = c.port;
    if (c.kind == 4) {
      StorePointerInBlock(params.data(), c.ip);
      params[1] = c.port;
      params[2] = 100;
    }
    int32_t h = 0;
    EXPECT_EQ(DriverInit(c.kind, h, params), c.status) << (c.ip ? c.ip : "isa");
  }
  SetDriverDirectory(PrepareDriverDirectory(
      tmp_.path().toStdString() + "/bad",
      "[ZKD1380]\ndevice=/nonexistent/tty\n[ZCOM380]\nCOM1=" + sim_.Pty() + "\n"));
  int32_t h = 0;
  EXPECT_EQ(DriverInit(2, h, TInitParams{}), 4);
  EXPECT_EQ(DriverStatusText(2, 4), "Rozhraní nelze otevřít");
  ASSERT_EQ(DriverInit(0, h, TInitParams{{1}}), 0);
  EXPECT_EQ(DriverSetConfig(0, h, 14400, 13, 2), 6);  // unsupported rate
  DriverDone(0, h);
}

// What a line brings back and what the driver makes of it, one table for
// the simulator over the pty and over UDP. The exchanges run in order on one
// connection; console lines go before each.
TEST_F(DriverLibrariesTest, LineFaultsNeverGiveAnotherRequestsData) {
  // The reply windows: serial at 9600 Bd, timing 13: both frames' wire time
  // + 50 ms + 4 x 13 ms = 122.8 ms; LAN: the UDP timeout of 200 ms.
  for (const auto& [kind, windowMs] : {std::pair{uint8_t{0}, 122}, std::pair{uint8_t{4}, 200}}) {
    SCOPED_TRACE(int(kind));
    ASSERT_EQ(Connect(kind), 0);
    const struct {
      std::string console;
      uint8_t sub;
      uint8_t status;
      const char* text;  // the four reply bytes on success
    } steps[] = {
        {"delay " + std::to_string(windowMs + 40), 0, status::kTimeout, ""},
        // ... and that late reply comes while this exchange waits for its own.
        {"delay 60", 1, 0, "60  "},
        {"noise 1", 2, 0, "1.00"},
        {"delay " + std::to_string(windowMs - 25), 0, 0, "QR-3"},  // just inside the window
        {"corrupt 1", 1, 2, ""},
        {"drop 1", 2, status::kTimeout, ""},
        {"", 3, 21, ""},  // the module's own error: invalid sub-code
        {"", 0, 0, "QR-3"},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.console + " / Identify " + std::to_string(step.sub));
      if (!step.console.empty()) {
        ASSERT_EQ(sim_.Command(step.console), "ok");
      }
      TCommandBytes b{};
      EXPECT_EQ(Send(0, cmd::Identify, step.sub, b), step.status);
      if (step.status == 0) {
        EXPECT_EQ(std::string(b.begin() + 1, b.end()), step.text);
        EXPECT_EQ(b[0], zframe::Seal({0, cmd::Identify, step.sub, 0, 0, 0, 0, 0})[8]);  // the tag
      } else {
        EXPECT_EQ(b, TCommandBytes{});
      }
    }
    ASSERT_EQ(DriverDone(kind, handle_), 0);
  }
}

TEST_F(DriverLibrariesTest, TheSerialDeviceOpensOnlyOnce) {
  ASSERT_EQ(Connect(0), 0);
  // A second opener of the same device: another library, as another program would be.
  void* usb = dlopen((dir_ + "/ZVH1380.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(usb, nullptr);
  const auto init = reinterpret_cast<TZInitPlainProc>(dlsym(usb, "ZVH1380_Init"));
  const auto done = reinterpret_cast<TZDoneProc>(dlsym(usb, "ZVH1380_Done"));
  int32_t h = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(init(&h), 4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            sim_.Pty() + ": in use by another program — close it first\n");
  ASSERT_EQ(DriverDone(0, handle_), 0);
  EXPECT_EQ(init(&h), 0);
  EXPECT_EQ(done(&h), 0);
  dlclose(usb);
}

// The status says only that the interface cannot be opened; one line on
// standard error names the device and the reason.
TEST_F(DriverLibrariesTest, AnInterfaceThatCannotBeOpenedIsNamedOnStandardError) {
  const std::string dir = tmp_.path().toStdString();
  const std::string missing = dir + "/no-such-tty";
  const std::string plainFile = dir + "/plain-file";
  std::ofstream(plainFile) << "not a tty";
  const struct {
    const char* what;
    std::string ini;
    uint8_t kind;
    std::string line;  // expected on standard error
  } cases[] = {
      {"missing device", "[ZCOM380]\nCOM1=" + missing + "\n", 0,
       missing + ": no such device — check the cable and the name in drivers.ini\n"},
      {"not a tty", "[ZCOM380]\nCOM1=" + plainFile + "\n", 0,
       plainFile + ": not a serial device — check the name in drivers.ini\n"},
      {"PCI card without an entry", "", 2,
       "PCI card: its device is not named in drivers.ini ([ZKD1380] device=...)\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetDriverDirectory(PrepareDriverDirectory(dir + "/case" + std::to_string(n++), c.ini));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Connect(c.kind), 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
}

TEST_F(DriverLibrariesTest, TheReadmesDriversIniOpensItsDevice) {
  std::string ini = ReadmeDriversIniExample();
  const auto at = ini.find("/dev/ttyUSB0");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, std::strlen("/dev/ttyUSB0"), sim_.Pty());
  SetDriverDirectory(PrepareDriverDirectory(tmp_.path().toStdString() + "/readme", ini));
  ASSERT_EQ(Connect(0), 0);
  EXPECT_EQ(Identify(0), "QR-360  1.00");
}

TEST(EchoingLine, TheEchoIsNeverTheReply) {
  QTemporaryDir tmp;
  SimProcess sim(tmp.path().toStdString(), {"--echo"});
  ASSERT_TRUE(sim.Started());
  SetDriverDirectory(
      PrepareDriverDirectory(tmp.path().toStdString(), "[ZCOM380]\nCOM1=" + sim.Pty() + "\n"));
  int32_t h = 0;
  ASSERT_EQ(DriverInit(0, h, TInitParams{{1}}), 0);
  ASSERT_EQ(DriverSetConfig(0, h, 9600, 13, 2), 0);
  uint8_t status = 99;
  TCommandBytes w{0, 40, 40, 0x21, 0x21};
  SendCommand(0, h, 0, cmd::WriteRegister, 0, w, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(w[3], 0x21);
  // Once the line has echoed, a write whose reply equals the request takes
  // the second copy, and with the module silent the echo alone never verifies it.
  const TCommandBytes same = WriteAnsweredByItsOwnCopy();
  TCommandBytes w2 = same;
  SendCommand(0, h, 0, cmd::WriteRegister, 0, w2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sim.Command("drop 1"), "ok");
  w2 = same;
  SendCommand(0, h, 0, cmd::WriteRegister, 0, w2, status);
  EXPECT_EQ(status, status::kTimeout);
  // The module silent: only the echo comes back, which must not verify a write.
  EXPECT_EQ(sim.Command("drop 2"), "ok");
  TCommandBytes silent{0, 40, 40, 0x22, 0x22};
  SendCommand(0, h, 0, cmd::WriteRegister, 0, silent, status);
  EXPECT_EQ(status, status::kTimeout);
  TCommandBytes id{};
  SendCommand(0, h, 0, cmd::Identify, 0, id, status);
  EXPECT_EQ(status, status::kTimeout);
  SendCommand(0, h, 0, cmd::Identify, 1, id, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string(id.begin() + 1, id.end()), "60  ");
  DriverDone(0, h);
  SetDriverDirectory("");
}

// The module's side played by the test, on a pty of its own and on a UDP
// socket: for each request it sends what the case says.
class ScriptedPeer {
 public:
  explicit ScriptedPeer(bool udp) : udp_(udp) {
    if (udp) {
      fd_ = socket(AF_INET, SOCK_DGRAM, 0);
      rogue_ = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
      socklen_t len = sizeof a;
      getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
      port_ = ntohs(a.sin_port);
    } else {
      openpty(&fd_, &slave_, nullptr, nullptr, nullptr);
      path_ = ttyname(slave_);
    }
  }
  ~ScriptedPeer() {
    for (int fd : {fd_, slave_, rogue_}) {
      if (fd >= 0) close(fd);
    }
  }
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // Waits (bounded) for one request; false when none came.
  bool Receive(zframe::Frame& request) {
    size_t got = 0;
    while (got < request.size()) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) return false;
      const ssize_t n = udp_ ? recvfrom(fd_, request.data(), request.size(), 0,
                                        reinterpret_cast<sockaddr*>(&from_), &fromLen_)
                             : read(fd_, request.data() + got, request.size() - got);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }
  // One datagram, or bytes on the line; from another port when rogue.
  void Send(const std::vector<uint8_t>& bytes, bool rogue = false) {
    if (udp_) {
      sendto(rogue ? rogue_ : fd_, bytes.data(), bytes.size(), 0,
             reinterpret_cast<sockaddr*>(&from_), fromLen_);
    } else if (write(fd_, bytes.data(), bytes.size()) < 0) {
      ADD_FAILURE() << "pty write";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  int Port() const { return port_; }
  const std::string& Path() const { return path_; }

 private:
  bool udp_;
  int fd_ = -1, slave_ = -1, rogue_ = -1;
  int port_ = 0;
  std::string path_;
  sockaddr_in from_{};
  socklen_t fromLen_ = sizeof from_;
};

TEST(ScriptedLine, OnlyTheRequestsReplyIsTaken) {
  using Bytes = std::vector<uint8_t>;
  using Script = std::function<void(ScriptedPeer&, const zframe::Frame&)>;
  const auto reply = [](const zframe::Frame& rq, uint8_t command, uint8_t tag, uint8_t status = 0) {
    const auto f = zframe::Seal({rq[0], command, status, tag, 'G', 'O', 'O', 'D'});
    return Bytes(f.begin(), f.end());
  };
  const auto good = [&](const zframe::Frame& rq) { return reply(rq, rq[1], rq[8]); };
  const struct {
    const char* what;
    Script script;
    uint8_t status;
    bool udpOnly;
  } cases[] = {
      {"the reply", [&](ScriptedPeer& p, auto& rq) { p.Send(good(rq)); }, 0, false},
      {"another command, then the reply",
       [&](ScriptedPeer& p, auto& rq) {
         p.Send(reply(rq, rq[1] + 1, rq[8]));
         p.Send(good(rq));
       },
       0, false},
      {"a late reply (another tag), then the reply",
       [&](ScriptedPeer& p, auto& rq) {
         p.Send(reply(rq, rq[1], rq[8] ^ 0x40));
         p.Send(good(rq));
       },
       0, false},
      {"the echo, then the reply",
       [&](ScriptedPeer& p, auto& rq) {
         p.Send(Bytes(rq.begin(), rq.end()));
         p.Send(good(rq));
       },
       0, false},
      {"a stray byte, then the reply",
       [&](ScriptedPeer& p, auto& rq) {
         p.Send({0x00});
         p.Send(good(rq));
       },
       0, false},
      {"only another command",
       [&](ScriptedPeer& p, auto& rq) { p.Send(reply(rq, rq[1] + 1, rq[8])); }, 3, false},
      {"only the echo", [&](ScriptedPeer& p, auto& rq) { p.Send(Bytes(rq.begin(), rq.end())); }, 1,
       false},
      {"only a damaged reply",
       [&](ScriptedPeer& p, auto& rq) {
         Bytes b = good(rq);
         b[5] ^= 1;
         p.Send(b);
       },
       2, false},
      {"a module error", [&](ScriptedPeer& p, auto& rq) { p.Send(reply(rq, rq[1], rq[8], 22)); },
       22, false},
      {"the reply from another port", [&](ScriptedPeer& p, auto& rq) { p.Send(good(rq), true); }, 1,
       true},
  };
  QTemporaryDir tmp;
  for (const bool udp : {false, true}) {
    ScriptedPeer peer(udp);
    SetDriverDirectory(PrepareDriverDirectory(tmp.path().toStdString() + (udp ? "/udp" : "/pty"),
                                              "[ZCOM380]\nCOM1=" + peer.Path() + "\n"));
    const uint8_t kind = udp ? 4 : 0;
    std::string ip = "127.0.0.1";
    TInitParams params{{1}};
    if (udp) {
      StorePointerInBlock(params.data(), ip.c_str());
      params[1] = peer.Port();
      params[2] = 150;
    }
    int32_t h = 0;
    ASSERT_EQ(DriverInit(kind, h, params), 0);
    ASSERT_EQ(DriverSetConfig(kind, h, 9600, 13, 2), 0);
    for (const auto& c : cases) {
      if (c.udpOnly && !udp) continue;
      SCOPED_TRACE(std::string(c.what) + (udp ? " (UDP)" : " (pty)"));
      // Joined at the end of the scope, also when an assertion returns early.
      std::jthread module([&] {
        zframe::Frame rq{};
        if (peer.Receive(rq)) c.script(peer, rq);
      });
      TCommandBytes b{};
      uint8_t status = 0;
      SendCommand(kind, h, 0, cmd::ReadRegister, 0, b, status);
      module.join();
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(std::string(b.begin() + 1, b.end()), status == 0 ? "GOOD" : std::string(4, '\0'));
    }
    DriverDone(kind, h);
  }
  SetDriverDirectory("");
}

}  // namespace
