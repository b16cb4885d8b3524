// qr360ctl watch of a line of eight modules (addresses 1 to 8, 115200 Bd) on
// qr360-sim's pseudo-terminal with --wire-time, through the real ZCOM380.so:
// one tick reads each module in turn as watch does (input 0 and the internal
// temperature, the digital inputs, the status register). The counter "ratio"
// is a tick's time over its floor: for every exchange of the tick (counted,
// repeats included) the request and the reply frame at 115200 Bd and the
// module's turnaround of one character time; goal at most 1.15.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "bench/BenchSupport.h"
#include "connection/Inicializace.h"
#include "ctl/WatchSample.h"
#include "tests/support/SimProcess.h"
#include "wire/Frame.h"

namespace {

constexpr int kModules = 8;
constexpr uint8_t kRateCode = 8;  // 115200 Bd
constexpr uint32_t kBaud = 115200;

std::vector<std::string> LineOfModules() {
  std::vector<std::string> args{"--wire-time"};
  for (int a = 1; a <= kModules; ++a) {
    args.push_back("--module");
    args.push_back(std::to_string(a) + ":" + std::to_string(kBaud));
  }
  return args;
}

void BM_WatchTick(benchmark::State& state) {
  QTemporaryDir dir;
  SimProcess sim(dir.path().toStdString(), LineOfModules());
  if (!ServeOnCom1(sim, dir.path().toStdString())) {
    state.SkipWithError("qr360-sim did not start");
    return;
  }
  TData data{};
  SetDefaults(&data);
  const ConnectionSettings controls{
      .interfaceKind = kind::kCom, .comPort = 1, .moduleAddress = 1, .rateCode = kRateCode};
  InitializeConnection(data, controls, [](const QString&, bool) {});
  if (data.Connected != 1) {
    state.SkipWithError("cannot connect to qr360-sim");
    SetDriverDirectory("");
    return;
  }
  std::vector<ModuleTarget> targets;
  for (int a = 1; a <= kModules; ++a) {
    ModuleTarget t = TargetOf(data);
    t.address = static_cast<uint8_t>(a);
    targets.push_back(t);
  }
  const ChannelSet channels = 1u | kTemperatureOnly;  // watch's default
  ExchangeStats stats;
  for (const ModuleTarget& t : targets) {
    WatchColumns columns;
    if (ReadWatchUnits(t, stats, channels, columns) != 0) {
      state.SkipWithError("a module did not give its units");
      break;
    }
  }
  const int sentBefore = stats.Sent();
  double totalUs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const ModuleTarget& t : targets) {
      if (ReadWatchSample(t, stats, channels).status != 0) {
        state.SkipWithError("a module did not answer");
        break;
      }
    }
    totalUs +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  if (state.iterations() > 0) {
    const double exchangeUs =
        static_cast<double>(zframe::WireMicros(2 * zframe::kFrameSize + 1, kBaud));
    const double floorUs = (stats.Sent() - sentBefore) * exchangeUs / state.iterations();
    state.counters["exchanges"] =
        static_cast<double>(stats.Sent() - sentBefore) / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorUs / 1000.0;
    state.counters["ratio"] = totalUs / static_cast<double>(state.iterations()) / floorUs;
  }
  DriverDone(data.InterfaceKind, data.DriverHandle);
  SetDriverDirectory("");
}

}  // namespace

BENCHMARK(BM_WatchTick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK_MAIN();
