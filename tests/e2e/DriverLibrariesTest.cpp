// The real driver libraries, loaded through the binding, talking to qr360-sim
// over a pseudo-terminal and over UDP on 127.0.0.1.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "driver/CommandExchange.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "driverlibs/core/Frame.h"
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
  ASSERT_EQ(Connect(0), 0);
  int32_t second = 0;
  TInitParams params{};
  params[0] = 1;
  ASSERT_EQ(DriverInit(0, second, params), 0);  // a second handle in the same library
  EXPECT_NE(second, handle_);
  int32_t extra = 0, module = 0;
  std::array<int32_t, 100> rq{}, rp{};
  rq[1] = 200;
  EXPECT_EQ(DriverSend(0, second, rq.data(), rp.data(), extra, module), 0);
  EXPECT_EQ(DriverSend(0, 0x7777, rq.data(), rp.data(), extra, module), 5);
  rq[3] = 256;  // a request value that does not fit a byte
  EXPECT_EQ(DriverSend(0, second, rq.data(), rp.data(), extra, module), 9);
  int32_t stale = second;
  void* lib = dlopen((dir_ + "/ZCOM380.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  auto done = reinterpret_cast<TZDoneProc>(dlsym(lib, "ZCOM380_Done"));
  auto version = reinterpret_cast<TZVersionProc>(dlsym(lib, "ZCOM380_Version"));
  auto getConfig = reinterpret_cast<TZGetConfigProc>(dlsym(lib, "ZCOM380_GetConfig"));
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
  EXPECT_EQ(DriverSend(0, stale, rq.data(), rp.data(), extra, module), 5);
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

// The converter's side played by the test: a forged reply from another port
// comes first and must be ignored.
TEST(LanConverter, ReplyFromAnotherSourceIsIgnored) {
  QTemporaryDir tmp;
  SetDriverDirectory(PrepareDriverDirectory(tmp.path().toStdString(), ""));
  const int converter = socket(AF_INET, SOCK_DGRAM, 0);
  const int rogue = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(converter, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  getsockname(converter, reinterpret_cast<sockaddr*>(&a), &len);

  for (bool honest : {true, false}) {
    std::thread peer([&] {
      uint8_t buf[16];
      sockaddr_in from{};
      socklen_t fl = sizeof from;
      pollfd p{converter, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) return;
      recvfrom(converter, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
      const auto forged = zframe::Seal({buf[0], buf[1], 0, 0, 'B', 'A', 'D', '!'});
      sendto(rogue, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&from), fl);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const auto good = zframe::Seal({buf[0], buf[1], 0, 0, 'G', 'O', 'O', 'D'});
      if (honest) {
        sendto(converter, good.data(), good.size(), 0, reinterpret_cast<sockaddr*>(&from), fl);
      }
    });
    std::string ip = "127.0.0.1";
    TInitParams params{};
    StorePointerInBlock(params.data(), ip.c_str());
    params[1] = ntohs(a.sin_port);
    params[2] = 300;
    int32_t h = 0;
    ASSERT_EQ(DriverInit(4, h, params), 0);
    TCommandBytes b{};
    uint8_t status = 0;
    SendCommand(4, h, 0, cmd::Identify, 0, b, status);
    peer.join();
    if (honest) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(std::string(b.begin() + 1, b.end()), "GOOD");
    } else {
      EXPECT_EQ(status, 1);
    }
    DriverDone(4, h);
  }
  close(converter);
  close(rogue);
  SetDriverDirectory("");
}

}  // namespace
