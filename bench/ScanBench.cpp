// qr360ctl's bus scan: 256 addresses at one rate over UDP loopback against
// qr360-sim, which answers only at one address. The counter "ratio" is the
// scan's time over 255 UDP timeouts plus one exchange with the module; the
// goal is at most 1.05.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "connection/Inicializace.h"
#include "ctl/Scan.h"
#include "driver/CommandExchange.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "tests/support/SimProcess.h"

namespace {

constexpr int32_t kTimeoutMs = 10;
constexpr uint8_t kModuleAddress = 200;

void BM_Scan256(benchmark::State& state) {
  QTemporaryDir dir;
  SimProcess sim(dir.path().toStdString());
  sim.Command("reg 63 " + std::to_string(kModuleAddress));
  sim.Command("power");
  SetDriverDirectory(PrepareDriverDirectory(dir.path().toStdString(), ""));
  std::string ip = "127.0.0.1";
  TInitParams params{};
  StorePointerInBlock(params.data(), ip.c_str());
  params[1] = sim.UdpPort();
  params[2] = kTimeoutMs;
  int32_t h = 0;
  if (DriverInit(kind::kLanConverter, h, params) != 0 ||
      ConfigureRate(kind::kLanConverter, h, 4) != 0) {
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
    SendCommand(kind::kLanConverter, h, kModuleAddress, cmd::Identify, 0, bytes, status);
  }
  const double exchangeMs = t.nsecsElapsed() / 1e6 / kExchanges;

  double scanMs = 0;
  size_t found = 0;
  for (auto _ : state) {
    t.start();
    const ScanResult r = ScanBus(kind::kLanConverter, h, {4}, 0, 255, ScanHooks{});
    scanMs = t.nsecsElapsed() / 1e6;
    found = r.found.size();
  }
  DriverDone(kind::kLanConverter, h);
  SetDriverDirectory("");
  if (found != 1) state.SkipWithError("the module was not found exactly once");
  const double ideal = 255.0 * kTimeoutMs + exchangeMs;
  state.counters["scan_ms"] = scanMs;
  state.counters["ideal_ms"] = ideal;
  state.counters["ratio"] = scanMs / ideal;
}

}  // namespace

BENCHMARK(BM_Scan256)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
