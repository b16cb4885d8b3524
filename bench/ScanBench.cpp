// qr360ctl's bus scan of 256 addresses against qr360-sim, which answers only
// at one address:
// - at 115200 Bd over UDP loopback and over its pseudo-terminal. Over UDP a
//   silent address waits both frames' wire time and a turnaround of 10 ms; on
//   the pty the request's wire time, the turnaround and one character time,
//   the wait for the first byte of an answer. The module found is identified
//   once more with the normal window. The counter "ratio" is the scan's time
//   over its floor: 255 silent addresses plus the found module's exchanges
//   (three in the short window, three in the normal one); goal at most 1.05.
// - at all nine rates on the pty with --wire-time, the module at 115200 Bd:
//   "ratio" is the time over the sum over the rates of 256 silent addresses
//   (goal at most 1.05, and the whole scan under 2 minutes).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/BenchSupport.h"
#include "connection/Inicializace.h"
#include "ctl/Scan.h"
#include "driver/CommandExchange.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "tests/support/SimProcess.h"

namespace {

constexpr int32_t kUdpTimeoutMs = 50;
constexpr uint8_t kModuleAddress = 200;
constexpr uint8_t kRateCode = 8;  // 115200 Bd
constexpr int32_t kBaud = 115200;

// qr360-sim with the module at kModuleAddress and 115200 Bd; a connection to
// it through the kind's library at that rate (handle 0: skipped with the reason).
int32_t Connect(benchmark::State& state, SimProcess& sim, const std::string& dir, uint8_t kind,
                std::string& ip) {
  sim.Command("reg 63 " + std::to_string(kModuleAddress));
  sim.Command("reg 62 " + std::to_string(kRateCode));
  sim.Command("power");
  if (!ServeOnCom1(sim, dir)) {
    state.SkipWithError("qr360-sim did not start");
    return 0;
  }
  TInitParams params{};
  if (kind == kind::kLanConverter) {
    StorePointerInBlock(params.data(), ip.c_str());
    params[1] = sim.UdpPort();
    params[2] = kUdpTimeoutMs;
  } else {
    params[0] = 1;  // COM1
  }
  int32_t h = 0;
  if (DriverInit(kind, h, params) != 0 || ConfigureRate(kind, h, kRateCode) != 0) {
    state.SkipWithError("cannot reach qr360-sim");
    return 0;
  }
  return h;
}

void Scan256(benchmark::State& state, uint8_t kind) {
  QTemporaryDir dir;
  SimProcess sim(dir.path().toStdString());
  std::string ip = "127.0.0.1";
  const int32_t h = Connect(state, sim, dir.path().toStdString(), kind, ip);
  if (h == 0) return;
  // One exchange with the module, averaged over many.
  QElapsedTimer t;
  t.start();
  constexpr int kExchanges = 200;
  for (int i = 0; i < kExchanges; ++i) {
    TCommandBytes bytes{};
    uint8_t status = 0;
    SendCommand(kind, h, kModuleAddress, cmd::Identify, 0, bytes, status);
  }
  const double exchangeMs = t.nsecsElapsed() / 1e6 / kExchanges;

  double scanMs = 0;
  size_t found = 0;
  for (auto _ : state) {
    t.start();
    const ScanResult r = ScanBus(kind, h, {kRateCode}, 0, 255, ScanOptions{}, ScanHooks{});
    scanMs = t.nsecsElapsed() / 1e6;
    found = r.found.size();
  }
  int32_t done = h;
  DriverDone(kind, done);
  SetDriverDirectory("");
  if (found != 1) state.SkipWithError("the module was not found exactly once");
  const bool serial = kind != kind::kLanConverter;
  const double floor =
      255.0 * ScanSilentAddressMicros(kBaud, kDefaultScanWaitMs, serial) / 1000.0 + 6 * exchangeMs;
  state.counters["scan_ms"] = scanMs;
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = scanMs / floor;
}

void BM_Scan256Udp(benchmark::State& state) {
  Scan256(state, kind::kLanConverter);
}
void BM_Scan256Pty(benchmark::State& state) {
  Scan256(state, kind::kCom);
}

void BM_ScanAllRatesPtyWireTime(benchmark::State& state) {
  QTemporaryDir dir;
  SimProcess sim(dir.path().toStdString(), {"--wire-time"});
  std::string ip = "127.0.0.1";
  const int32_t h = Connect(state, sim, dir.path().toStdString(), kind::kCom, ip);
  if (h == 0) return;
  const std::vector<uint8_t> rates = ScanRateOrder(4, true);  // 9600 Bd in the settings
  QElapsedTimer t;
  double scanMs = 0;
  size_t found = 0;
  for (auto _ : state) {
    t.start();
    const ScanResult r = ScanBus(kind::kCom, h, rates, 0, 255, ScanOptions{}, ScanHooks{});
    scanMs = t.nsecsElapsed() / 1e6;
    found = r.found.size();
  }
  int32_t done = h;
  DriverDone(kind::kCom, done);
  SetDriverDirectory("");
  if (found != 1) state.SkipWithError("the module was not found exactly once");
  const double floor = ScanTimeLeftMicros(rates, 256, 0, kDefaultScanWaitMs, true) / 1000.0;
  state.counters["scan_ms"] = scanMs;
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = scanMs / floor;
}

}  // namespace

BENCHMARK(BM_Scan256Udp)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan256Pty)->Iterations(3)->Unit(benchmark::kMillisecond);
// About two minutes: one run.
BENCHMARK(BM_ScanAllRatesPtyWireTime)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
