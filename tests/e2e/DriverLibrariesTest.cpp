// The real driver libraries, loaded through the binding, talking to qr360-sim
// over a pseudo-terminal and over UDP on 127.0.0.1.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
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
#include "tests/support/ReadmeExample.h"
#include "tests/support/SimProcess.h"
#include "trace/TraceExchanges.h"
#include "trace/TraceLine.h"
#include "trace/TraceStats.h"
#include "wire/Frame.h"

namespace {

using Clock = std::chrono::steady_clock;

// The Init block of a kind: COM1, ISA 0x300, or the LAN converter at ip
// (which must outlive the Init call), port and UDP timeout.
TInitParams InitBlock(uint8_t kind, const std::string& ip = {}, int port = 0,
                      int32_t timeoutMs = 200) {
  TInitParams params{};
  if (kind == 0) params[0] = 1;
  if (kind == 1) params[0] = 0x300;
  if (kind == 4) {
    StorePointerInBlock(params.data(), ip.c_str());
    params[1] = port;
    params[2] = timeoutMs;
  }
  return params;
}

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

  // Init and SetConfig for a kind: COM1, ISA 0x300, PCI, USB, or the LAN
  // converter (at ip and the simulator's port).
  int32_t Connect(uint8_t kind, uint32_t baud = 9600, int32_t timing = 13,
                  const std::string& ip = "127.0.0.1") {
    kind_ = kind;
    ip_ = ip;
    int32_t s = DriverInit(kind, handle_, InitBlock(kind, ip_, sim_.UdpPort()));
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
  // Two handles in one library: two LAN converters (each opens only once).
  ASSERT_EQ(Connect(4, 9600, 13, "127.0.0.2"), 0);
  int32_t second = 0;
  void* lib = dlopen((dir_ + "/ZQR1380.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  const auto initEntry = reinterpret_cast<TZInitBlockProc>(dlsym(lib, "ZQR1380_Init"));
  const std::string simulator = "127.0.0.1";
  TInitParams params = InitBlock(4, simulator, sim_.UdpPort());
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
        EXPECT_EQ(b[0], zframe::TagOf(zframe::Seal({0, cmd::Identify, step.sub, 0, 0, 0, 0, 0})));
      } else {
        EXPECT_EQ(b, TCommandBytes{});
      }
    }
    ASSERT_EQ(DriverDone(kind, handle_), 0);
  }
}

// Init of the COM port's (kind 0) or the LAN converter's (kind 4) library in
// dir, called in a child process as another program would: the status, and
// what it wrote on standard error. The child calls the library's entries
// itself, since the binding would first unload the library this process holds.
std::pair<int, std::string> InitInAnotherProcess(const std::string& dir, uint8_t kind,
                                                 TInitParams params) {
  int out[2];
  if (pipe(out) != 0) return {-1, ""};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDERR_FILENO);
    const std::string name = kind == 4 ? "ZQR1380" : "ZCOM380";
    void* lib = dlopen((dir + "/" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) _exit(99);
    void* init = dlsym(lib, (name + "_Init").c_str());
    const auto done = reinterpret_cast<TZDoneProc>(dlsym(lib, (name + "_Done").c_str()));
    int32_t h = 0;
    const int32_t status = kind == 4 ? reinterpret_cast<TZInitBlockProc>(init)(&h, params.data())
                                     : reinterpret_cast<TZInitValueProc>(init)(&h, params[0]);
    if (status == 0) done(&h);
    _exit(status);
  }
  close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// One program per interface on this machine: a serial device and a LAN
// converter alike, a second program gets status 4 and the line that says why.
TEST_F(DriverLibrariesTest, EveryInterfaceOpensInOneProgramOnly) {
  const std::string busy = ": používá je jiný program — nejprve jej ukončete\n";
  for (const uint8_t kind : {uint8_t{0}, uint8_t{4}}) {
    SCOPED_TRACE(int(kind));
    ASSERT_EQ(Connect(kind), 0);
    const TInitParams params = InitBlock(kind, ip_, sim_.UdpPort());
    const std::string what =
        kind == 4 ? "UDP 127.0.0.1:" + std::to_string(sim_.UdpPort()) : sim_.Pty();
    EXPECT_EQ(InitInAnotherProcess(dir_, kind, params), std::make_pair(4, what + busy));
    // Still the first program's: its exchanges go on.
    EXPECT_EQ(Identify(0), "QR-360  1.00");
    ASSERT_EQ(DriverDone(kind, handle_), 0);
    EXPECT_EQ(InitInAnotherProcess(dir_, kind, params), std::make_pair(0, std::string()));
  }
  // The serial device opens once within one program too: here through another library.
  ASSERT_EQ(Connect(0), 0);
  void* usb = dlopen((dir_ + "/ZVH1380.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(usb, nullptr);
  const auto init = reinterpret_cast<TZInitPlainProc>(dlsym(usb, "ZVH1380_Init"));
  int32_t h = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(init(&h), 4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), sim_.Pty() + busy);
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
       missing + ": zařízení neexistuje — zkontrolujte kabel a název v drivers.ini\n"},
      {"not a tty", "[ZCOM380]\nCOM1=" + plainFile + "\n", 0,
       plainFile + ": není to sériové zařízení — zkontrolujte název v drivers.ini\n"},
      {"PCI card without an entry", "", 2,
       "PCI karta KD-1380: její zařízení není uvedeno v drivers.ini ([ZKD1380] device=...)\n"},
      {"ISA card without a device at its base", "", 1,
       "ISA karta KD-380 na 300h: na této V/V adrese není sériové zařízení — uveďte je v "
       "drivers.ini ([ZKD380] 300=...)\n"},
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

// A LAN converter address where nothing listens at the port: the computer
// there answers with ICMP port unreachable. The status stays "no answer";
// standard error says what the system knows, once until an exchange succeeds.
TEST_F(DriverLibrariesTest, AClosedUdpPortIsNamedOnStandardErrorOnce) {
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&a), &len), 0);
  close(probe);  // the port is closed now
  const int port = ntohs(a.sin_port);
  kind_ = 4;
  ip_ = "127.0.0.1";
  ASSERT_EQ(DriverInit(kind_, handle_, InitBlock(kind_, ip_, port)), 0);
  ASSERT_EQ(DriverSetConfig(kind_, handle_, 9600, 13, 2), 0);
  TCommandBytes b{};
  testing::internal::CaptureStderr();
  EXPECT_EQ(Send(0, cmd::Identify, 0, b), 1);
  EXPECT_EQ(Send(0, cmd::Identify, 0, b), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "UDP 127.0.0.1:" + std::to_string(port) +
                ": počítač na této adrese odmítl požadavek, na tomto UDP portu nic nenaslouchá — "
                "zkontrolujte IP adresu a UDP port konvertoru\n");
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

// The first exchange of a fresh connection, on the pty and over UDP, with
// requests whose CRC low byte equals their byte 3: the reply's tag is then
// that byte's complement, so neither the echo of the request nor a write's
// reply is ever mistaken for the other.
TEST(ReplyTag, FirstExchangesOfRequestsWhoseCrcLowByteIsTheirByte3) {
  const struct {
    const char* what;
    bool echo;            // the line hands back every request
    uint8_t address;      // the module's address
    const char* console;  // before the exchange, or nullptr
    uint8_t command;
    TCommandBytes bytes;
    uint8_t status;
    std::string expected;  // Identify: the name; a write: the value read back
  } cases[] = {
      {"Identify at 132 on an echoing line",
       true,
       132,
       nullptr,
       cmd::Identify,
       {},
       0,
       "QR-360  1.00"},
      {"Identify at 132 on an echoing line, the module silent",
       true,
       132,
       "drop 1",
       cmd::Identify,
       {},
       status::kTimeout,
       ""},
      {"201 written to register 0 at 5 without echo",
       false,
       5,
       nullptr,
       cmd::WriteRegister,
       {0, 0, 0, 201, 201},
       0,
       "201"},
  };
  for (const bool udp : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (udp ? " (UDP)" : " (pty)"));
      ASSERT_EQ(zframe::Seal({c.address, c.command, 0, c.bytes[0], c.bytes[1], c.bytes[2],
                              c.bytes[3], c.bytes[4]})[8],
                c.bytes[0]);
      QTemporaryDir tmp;
      SimProcess sim(tmp.path().toStdString(),
                     c.echo ? std::vector<std::string>{"--echo"} : std::vector<std::string>{});
      ASSERT_TRUE(sim.Started());
      ASSERT_EQ(sim.Command("reg 63 " + std::to_string(c.address)), "ok");
      ASSERT_EQ(sim.Command("power"), "ok");
      if (c.console != nullptr) {
        ASSERT_EQ(sim.Command(c.console), "ok");
      }
      SetDriverDirectory(
          PrepareDriverDirectory(tmp.path().toStdString(), "[ZCOM380]\nCOM1=" + sim.Pty() + "\n"));
      const uint8_t kind = udp ? 4 : 0;
      const std::string ip = "127.0.0.1";
      int32_t h = 0;
      ASSERT_EQ(DriverInit(kind, h, InitBlock(kind, ip, sim.UdpPort())), 0);
      ASSERT_EQ(DriverSetConfig(kind, h, 9600, 13, 2), 0);
      std::string got;
      uint8_t status = 0;
      if (c.command == cmd::Identify) {
        for (uint8_t sub = 0; sub < 3 && status == 0; ++sub) {
          TCommandBytes b{};
          SendCommand(kind, h, c.address, cmd::Identify, sub, b, status);
          if (status == 0) got.append(b.begin() + 1, b.end());
        }
      } else {
        TCommandBytes w = c.bytes;
        SendCommand(kind, h, c.address, c.command, 0, w, status);
        TCommandBytes r{0, c.bytes[1], c.bytes[2], 0, 0};
        uint8_t readStatus = 99;
        SendCommand(kind, h, c.address, cmd::ReadRegister, 0, r, readStatus);
        EXPECT_EQ(readStatus, 0);
        got = std::to_string(r[3]);
      }
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(got, c.expected);
      DriverDone(kind, h);
    }
  }
  SetDriverDirectory("");
}

// qr360-sim --echo over UDP hands back the request before the reply, as a
// converter on an echoing two-wire line does; the driver takes only the
// reply (ReplyTag above runs the same exchanges over it).
TEST(SimulatorEcho, OverUdpTheRequestComesBackBeforeTheReply) {
  QTemporaryDir tmp;
  SimProcess sim(tmp.path().toStdString(), {"--echo"});
  ASSERT_TRUE(sim.Started());
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(sim.UdpPort()));
  ASSERT_EQ(inet_pton(AF_INET, "127.0.0.1", &to.sin_addr), 1);
  const zframe::Frame request = zframe::Seal({0, cmd::Identify, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(
      sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
      static_cast<ssize_t>(request.size()));
  std::vector<zframe::Frame> got;
  pollfd p{fd, POLLIN, 0};
  while (got.size() < 3 && poll(&p, 1, got.size() < 2 ? 2000 : 200) > 0) {
    zframe::Frame f{};
    if (recv(fd, f.data(), f.size(), 0) == static_cast<ssize_t>(f.size())) got.push_back(f);
  }
  close(fd);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], request);
  EXPECT_TRUE(zframe::CrcOk(got[1]));
  EXPECT_EQ(got[1][1], cmd::Identify);
  EXPECT_EQ(got[1][3], zframe::TagOf(request));
}

// The rs485 key of a driver's section switches the kernel's RS-485 mode on
// for that driver's devices. A pseudo-terminal has no such mode: Init fails
// with the line that names the device and the reason.
TEST_F(DriverLibrariesTest, Rs485ModeIsAskedForOnlyWhereDriversIniSaysSo) {
  const std::string pty = sim_.Pty();
  const std::string refused = pty + ": režim RS-485 nelze zapnout (";
  const struct {
    const char* what;
    uint8_t kind;
    std::string ini;
    int32_t status;
    std::string line;  // expected on standard error
  } cases[] = {
      {"rts-on-send", 0, "[ZCOM380]\nCOM1=" + pty + "\nrs485=rts-on-send\n", 4,
       refused + "rs485=rts-on-send v drivers.ini): zařízení jej nepodporuje\n"},
      {"rts-after-send for the USB converter", 3,
       "[ZVH1380]\nrs485 = RTS-after-send ; direction by RTS\ndevice=" + pty + "\n", 4,
       refused + "rs485=rts-after-send v drivers.ini): zařízení jej nepodporuje\n"},
      {"an unknown value", 0, "[ZCOM380]\nCOM1=" + pty + "\nrs485=on\n", 4,
       pty + ": neznámá hodnota rs485=on v sekci [ZCOM380] souboru drivers.ini (platí "
             "rts-on-send nebo rts-after-send)\n"},
      {"the key in another driver's section", 0,
       "[ZCOM380]\nCOM1=" + pty + "\n[ZVH1380]\nrs485=rts-on-send\n", 0, ""},
      {"without the key", 0, "[ZCOM380]\nCOM1=" + pty + "\n", 0, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetDriverDirectory(
        PrepareDriverDirectory(tmp_.path().toStdString() + "/rs485-" + std::to_string(n++), c.ini));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Connect(c.kind), c.status);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    // A refused device is let go: the next case opens it again.
    if (c.status == 0) {
      EXPECT_EQ(Identify(0), "QR-360  1.00");
      ASSERT_EQ(DriverDone(c.kind, handle_), 0);
    }
  }
}

// A converter pulled out and plugged back under the same name (its
// /dev/serial/by-id link): while it is away each Send fails at once, the
// handle stays valid, and the first Send after its return opens the device
// again with the line's rate and the exclusive lock, with no new Init.
TEST(Replug, TheDeviceIsOpenedAgainWithItsRateAndLock) {
  QTemporaryDir tmp;
  const std::string link = tmp.path().toStdString() + "/usb-converter";
  SimProcess sim(tmp.path().toStdString(), {"--link", link});
  ASSERT_TRUE(sim.Started());
  ASSERT_EQ(sim.Command("reg 62 5"), "ok");  // 19200 Bd from the next power-on
  ASSERT_EQ(sim.Command("power"), "ok");
  const std::string dir =
      PrepareDriverDirectory(tmp.path().toStdString(), "[ZCOM380]\nCOM1=" + link + "\n");
  SetDriverDirectory(dir);
  int32_t h = 0;
  ASSERT_EQ(DriverInit(0, h, TInitParams{{1}}), 0);
  ASSERT_EQ(DriverSetConfig(0, h, 19200, 7, 2), 0);
  const int32_t handle = h;
  const auto identify = [&] {
    TCommandBytes b{};
    uint8_t status = 99;
    SendCommand(0, h, 0, cmd::Identify, 0, b, status);
    return status;
  };
  ASSERT_EQ(identify(), 0);

  constexpr int kAwayMs = 1000;
  ASSERT_EQ(sim.Command("unplug " + std::to_string(kAwayMs)), "ok");
  const auto unplugged = Clock::now();
  std::vector<uint8_t> away;
  while (Clock::now() - unplugged < std::chrono::milliseconds(kAwayMs - 400)) {
    const auto start = Clock::now();
    away.push_back(identify());
    // At once, not at the end of the reply window (19200 Bd, timing 7: 88 ms).
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(80));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_GE(away.size(), 3u);
  EXPECT_EQ(away.front(), 7);  // the hang-up: read or write error
  for (size_t i = 1; i < away.size(); ++i) EXPECT_EQ(away[i], 4) << i;  // still away

  ASSERT_TRUE(sim.Replugged(kAwayMs + 5000));
  EXPECT_EQ(identify(), 0);  // at 19200 Bd, which the new pty did not start with
  EXPECT_EQ(h, handle);
  // Held exclusively again: another program cannot open it.
  EXPECT_EQ(InitInAnotherProcess(dir, 0, TInitParams{{1}}).first, 4);

  // Done while the device is away.
  ASSERT_EQ(sim.Command("unplug 60000"), "ok");
  EXPECT_EQ(identify(), 7);
  EXPECT_EQ(identify(), 4);
  EXPECT_EQ(DriverDone(0, h), 0);
  EXPECT_EQ(h, 0);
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

// In a scan a silent address fails early, after the first-byte wait: a late
// reply that comes after it is read and dropped before the next request goes
// out, and the trace has it as drained, so that trace --stats counts it.
TEST(ScriptedLine, ALateReplyAfterAnEarlyScanFailureIsTracedAsDrained) {
  QTemporaryDir tmp;
  ScriptedPeer peer(false);
  const std::string tracePath = tmp.filePath("trace.log").toStdString();
  setenv("QR360_TRACE", tracePath.c_str(), 1);
  SetDriverDirectory(
      PrepareDriverDirectory(tmp.path().toStdString(), "[ZCOM380]\nCOM1=" + peer.Path() + "\n"));
  int32_t h = 0;
  ASSERT_EQ(DriverInit(0, h, TInitParams{{1}}), 0);
  // A scan at 9600 Bd with a 10 ms turnaround: about 21 ms to the first byte.
  ASSERT_EQ(DriverSetConfig(0, h, 9600, 10, 3), 0);
  const auto identify = [&](uint8_t address) {
    TCommandBytes b{};
    uint8_t status = 99;
    SendCommand(0, h, address, cmd::Identify, 0, b, status);
    return status;
  };
  EXPECT_EQ(identify(0), 1);
  zframe::Frame request{};
  ASSERT_TRUE(peer.Receive(request));
  const zframe::Frame late =
      zframe::Seal({request[0], request[1], 0, zframe::TagOf(request), 'L', 'A', 'T', 'E'});
  peer.Send(std::vector<uint8_t>(late.begin(), late.end()));
  EXPECT_EQ(identify(1), 1);
  DriverDone(0, h);
  unsetenv("QR360_TRACE");
  SetDriverDirectory("");

  trace::ExchangeAssembler assembler;
  trace::StatsCollector stats;
  std::ifstream in(tracePath);
  int drainLines = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" drain ") != std::string::npos) ++drainLines;
    const auto record = trace::ParseLine(line);
    ASSERT_TRUE(record) << line;
    if (const auto e = assembler.Feed(*record)) stats.Add(*e);
  }
  for (const auto& e : assembler.Unfinished()) stats.Add(e);
  EXPECT_GE(drainLines, 1);
  EXPECT_EQ(stats.Result().drainedBytes, late.size());
}

TEST(ScriptedLine, OnlyTheRequestsReplyIsTaken) {
  using Bytes = std::vector<uint8_t>;
  using Script = std::function<void(ScriptedPeer&, const zframe::Frame&)>;
  const auto reply = [](const zframe::Frame& rq, uint8_t command, uint8_t tag, uint8_t status = 0) {
    const auto f = zframe::Seal({rq[0], command, status, tag, 'G', 'O', 'O', 'D'});
    return Bytes(f.begin(), f.end());
  };
  const auto good = [&](const zframe::Frame& rq) { return reply(rq, rq[1], zframe::TagOf(rq)); };
  const struct {
    const char* what;
    Script script;
    uint8_t status;
    bool udpOnly;
  } cases[] = {
      {"the reply", [&](ScriptedPeer& p, auto& rq) { p.Send(good(rq)); }, 0, false},
      {"another command, then the reply",
       [&](ScriptedPeer& p, auto& rq) {
         p.Send(reply(rq, rq[1] + 1, zframe::TagOf(rq)));
         p.Send(good(rq));
       },
       0, false},
      {"a late reply (another tag), then the reply",
       [&](ScriptedPeer& p, auto& rq) {
         p.Send(reply(rq, rq[1], zframe::TagOf(rq) ^ 0x40));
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
       [&](ScriptedPeer& p, auto& rq) { p.Send(reply(rq, rq[1] + 1, zframe::TagOf(rq))); }, 3,
       false},
      {"only the echo", [&](ScriptedPeer& p, auto& rq) { p.Send(Bytes(rq.begin(), rq.end())); }, 1,
       false},
      {"only a damaged reply",
       [&](ScriptedPeer& p, auto& rq) {
         Bytes b = good(rq);
         b[5] ^= 1;
         p.Send(b);
       },
       2, false},
      {"a module error",
       [&](ScriptedPeer& p, auto& rq) { p.Send(reply(rq, rq[1], zframe::TagOf(rq), 22)); }, 22,
       false},
      {"the reply from another port", [&](ScriptedPeer& p, auto& rq) { p.Send(good(rq), true); }, 1,
       true},
  };
  QTemporaryDir tmp;
  for (const bool udp : {false, true}) {
    ScriptedPeer peer(udp);
    SetDriverDirectory(PrepareDriverDirectory(tmp.path().toStdString() + (udp ? "/udp" : "/pty"),
                                              "[ZCOM380]\nCOM1=" + peer.Path() + "\n"));
    const uint8_t kind = udp ? 4 : 0;
    const std::string ip = "127.0.0.1";
    int32_t h = 0;
    ASSERT_EQ(DriverInit(kind, h, InitBlock(kind, ip, peer.Port(), 150)), 0);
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
