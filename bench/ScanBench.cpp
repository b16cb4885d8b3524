// qr360ctl's bus scan: 256 addresses at 115200 Bd against qr360-sim, which
// answers only at one address, over UDP loopback and over its pseudo-terminal.
// Each silent address waits the scan's short reply window, both frames' wire
// time and a turnaround of 10 ms; the module found is identified once more
// with the normal window. The counter "ratio" is the scan's time over its
// floor: 255 short windows plus the found module's exchanges (three in the
// short window, three in the normal one); the goal is at most 1.05.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/BenchSupport.h"
#include "connection/Inicializace.h"
#include "ctl/Scan.h"
#include "driver/CommandExchange.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "driverlibs/core/DriverCore.h"
#include "tests/support/SimProcess.h"

namespace {

constexpr int32_t kUdpTimeoutMs = 50;
constexpr uint8_t kModuleAddress = 200;
constexpr uint8_t kRateCode = 8;  // 115200 Bd
constexpr int32_t kBaud = 115200;

void Scan256(benchmark::State& state, uint8_t kind) {
  QTemporaryDir dir;
  SimProcess sim(dir.path().toStdString());
  sim.Command("reg 63 " + std::to_string(kModuleAddress));
  sim.Command("reg 62 " + std::to_string(kRateCode));
  sim.Command("power");
  if (!ServeOnCom1(sim, dir.path().toStdString())) {
    state.SkipWithError("qr360-sim did not start");
    return;
  }
  std::string ip = "127.0.0.1";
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
    return;
  }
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
  DriverDone(kind, h);
  SetDriverDirectory("");
  if (found != 1) state.SkipWithError("the module was not found exactly once");
  const double floor =
      255.0 * zdrv::ScanWindowMicros(kBaud, kDefaultScanWaitMs) / 1000.0 + 6 * exchangeMs;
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

}  // namespace

BENCHMARK(BM_Scan256Udp)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan256Pty)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
