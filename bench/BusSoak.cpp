// Soak of the bus layer: register writes and read-backs with distinct values
// through ZCOM380.so (qr360-sim's pty) and ZQR1380.so (its UDP port), while
// the virtual module delays (some beyond the reply window), drops, damages or
// prefixes with a stray byte about one reply in ten. Counts false successes
// (status 0 with data that is not this request's reply), statuses by code,
// and the longest exchange against its bound. Not a test: run it by hand.
//   bus_soak [exchanges per library, default 10000]
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "bench/BenchSupport.h"
#include "driver/CommandExchange.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "driverlibs/core/SerialTransport.h"
#include "tests/support/SimProcess.h"
#include "wire/Frame.h"

namespace {

using Clock = std::chrono::steady_clock;

// Scheduling allowance above the reply window on a shared machine.
constexpr int64_t kAllowanceMicros = 5000;

struct Tally {
  int exchanges = 0;
  int falseSuccesses = 0;
  int overBound = 0;
  int faults = 0;
  int64_t longestMicros = 0;
  std::map<int, int> byStatus;
};

// The tag a reply to this request carries in byte 0 of the command bytes.
uint8_t TagOf(uint8_t command, const TCommandBytes& bytes) {
  return zframe::TagOf(
      zframe::Seal({0, command, 0, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]}));
}

// One exchange; false success when status 0 comes with other bytes than expected.
void Exchange(uint8_t kind, int32_t handle, uint8_t command, TCommandBytes bytes,
              const TCommandBytes& expected, int64_t boundMicros, Tally& t) {
  const uint8_t tag = TagOf(command, bytes);
  uint8_t status = 0;
  const auto start = Clock::now();
  SendCommand(kind, handle, 0, command, 0, bytes, status);
  const int64_t took =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  ++t.exchanges;
  ++t.byStatus[status];
  if (status == 0 && (bytes[0] != tag || bytes[1] != expected[1] || bytes[2] != expected[2] ||
                      bytes[3] != expected[3] || bytes[4] != expected[4])) {
    ++t.falseSuccesses;
  }
  t.longestMicros = std::max(t.longestMicros, took);
  if (took > boundMicros && ++t.overBound <= 5) {
    std::printf("  over bound: exchange %d, status %d, %.1f ms\n", t.exchanges, status,
                took / 1000.0);
  }
}

// About one reply in ten: a delay within the window, a delay beyond it (the
// reply then arrives during the next exchange), a drop, damage or a stray byte.
void MaybeFault(SimProcess& sim, std::mt19937& rng, int windowMs, Tally& t) {
  if (rng() % 10 != 0) return;
  ++t.faults;
  switch (rng() % 5) {
    case 0:
      sim.Command("delay " + std::to_string(1 + rng() % (windowMs - 10)));
      break;
    case 1:
      sim.Command("delay " + std::to_string(windowMs + 1 + rng() % 40));
      break;
    case 2:
      sim.Command("drop 1");
      break;
    case 3:
      sim.Command("corrupt 1");
      break;
    default:
      sim.Command("noise 1");
      break;
  }
}

bool Soak(uint8_t kind, int exchanges) {
  QTemporaryDir dir;
  SimProcess sim(dir.path().toStdString());
  if (!ServeOnCom1(sim, dir.path().toStdString())) return false;
  std::string ip = "127.0.0.1";
  TInitParams params{};
  params[0] = 1;
  int64_t windowMicros = 0;
  int32_t baud = 9600, timing = 13;
  if (kind == 4) {
    constexpr int32_t kUdpTimeoutMs = 50;
    StorePointerInBlock(params.data(), ip.c_str());
    params[1] = sim.UdpPort();
    params[2] = kUdpTimeoutMs;
    windowMicros = int64_t{kUdpTimeoutMs} * 1000;
  } else {
    // The fastest rate, whose reply window is the shortest: 115200 Bd, timing 5.
    sim.Command("reg 62 8");
    sim.Command("power");
    baud = 115200;
    timing = 5;
    windowMicros = zdrv::SerialTransport::ReplyWaitMicros(baud, timing);
  }
  int32_t h = 0;
  if (DriverInit(kind, h, params) != 0 || DriverSetConfig(kind, h, baud, timing, 2) != 0) {
    std::printf("%s: cannot connect to qr360-sim\n", DriverLibraryFile(kind).c_str());
    return false;
  }
  const int windowMs = static_cast<int>(windowMicros / 1000);
  const int64_t bound = windowMicros + kAllowanceMicros;

  std::mt19937 rng(kind * 7919 + 1);
  Tally t;
  const auto start = Clock::now();
  for (int i = 0; t.exchanges < exchanges; ++i) {
    const auto reg = static_cast<uint8_t>(40 + i % 16);
    const auto value = static_cast<uint8_t>(i * 37 + 11);  // differs from the register's last one
    MaybeFault(sim, rng, windowMs, t);
    Exchange(kind, h, cmd::WriteRegister, {0, reg, reg, value, value}, {0, reg, reg, value, value},
             bound, t);
    MaybeFault(sim, rng, windowMs, t);
    // Every write reaches the module (faults touch replies only): it holds the value.
    Exchange(kind, h, cmd::ReadRegister, {0, reg, reg, 0, 0}, {0, reg, reg, value, value}, bound,
             t);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  DriverDone(kind, h);
  SetDriverDirectory("");

  std::printf("%s (%s, reply window %.1f ms):\n", DriverLibraryFile(kind).c_str(),
              kind == 4 ? "UDP 127.0.0.1, timeout 50 ms" : "pty, 115200 Bd, timing 5",
              windowMicros / 1000.0);
  std::printf("  exchanges %d in %.0f s, faults injected %d (%.1f %%)\n", t.exchanges, seconds,
              t.faults, 100.0 * t.faults / t.exchanges);
  std::printf("  false successes %d\n", t.falseSuccesses);
  std::printf("  statuses:");
  for (const auto& [code, count] : t.byStatus) std::printf(" %d: %d", code, count);
  std::printf(
      "\n  longest exchange %.1f ms, bound %.1f ms (window + %.0f ms), ratio %.3f, over "
      "bound %d\n",
      t.longestMicros / 1000.0, bound / 1000.0, kAllowanceMicros / 1000.0,
      static_cast<double>(t.longestMicros) / bound, t.overBound);
  return t.falseSuccesses == 0 && t.overBound == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int exchanges = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10000;
  bool clean = true;
  for (uint8_t kind : {uint8_t{0}, uint8_t{4}}) clean = Soak(kind, exchanges) && clean;
  std::printf("%s\n",
              clean ? "goal met: 0 false successes, 0 exchanges over their bound" : "GOAL MISSED");
  return clean ? 0 : 1;
}
