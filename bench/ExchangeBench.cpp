// One command exchange (Identify) through the binding: in-process test driver,
// pseudo-terminal and UDP loopback with qr360-sim, and the pseudo-terminal with
// --wire-time at 9600 and 115200 Bd next to the frames' wire time; the last
// once more with the traffic trace on.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "bench/BenchSupport.h"
#include "driver/CommandExchange.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "simulator/Module.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/SimProcess.h"
#include "wire/Frame.h"

namespace {

void Exchange(benchmark::State& state, uint8_t kind, int32_t handle) {
  for (auto _ : state) {
    TCommandBytes bytes{};
    uint8_t status = 0;
    SendCommand(kind, handle, 0, cmd::Identify, 0, bytes, status);
    if (status != 0) {
      state.SkipWithError(("exchange failed: status " + std::to_string(status)).c_str());
      break;
    }
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_InProcess(benchmark::State& state) {
  fake::Reset();
  qr360sim::Module module;
  fake::AttachModule(module);
  SetDriverDirectory(fake::FullDirectory());
  int32_t h = 0;
  DriverInit(0, h, TInitParams{});
  Exchange(state, 0, h);
  DriverDone(0, h);
}

// kind 0: COM1 on the simulator's pty; kind 4: UDP loopback. baud 0: no --wire-time.
// traced: the driver library writes its traffic trace (QR360_TRACE) into a file.
void BM_Simulator(benchmark::State& state, uint8_t kind, uint32_t baud, bool traced = false) {
  QTemporaryDir dir;
  // The library reads QR360_TRACE when it opens its first connection.
  if (traced) setenv("QR360_TRACE", (dir.path() + "/bus.trace").toLocal8Bit().constData(), 1);
  std::vector<std::string> args;
  if (baud) args.push_back("--wire-time");
  SimProcess sim(dir.path().toStdString(), args);
  if (baud) {
    sim.Command("reg 62 " + std::to_string(baud == 115200 ? 8 : 4));
    sim.Command("power");
  }
  if (!ServeOnCom1(sim, dir.path().toStdString())) {
    state.SkipWithError("qr360-sim did not start");
    return;
  }
  std::string ip = "127.0.0.1";
  TInitParams params{};
  params[0] = 1;
  if (kind == 4) {
    StorePointerInBlock(params.data(), ip.c_str());
    params[1] = sim.UdpPort();
    params[2] = 500;
  }
  int32_t h = 0;
  if (DriverInit(kind, h, params) != 0 ||
      DriverSetConfig(kind, h, baud ? static_cast<int32_t>(baud) : 9600, baud == 115200 ? 5 : 13,
                      2) != 0) {
    state.SkipWithError("cannot connect to qr360-sim");
    return;
  }
  Exchange(state, kind, h);
  if (baud) {
    const double wire = zframe::WireMicros(2 * zframe::kFrameSize, baud);
    state.counters["wire_us"] = wire;
  }
  DriverDone(kind, h);
  SetDriverDirectory("");
  unsetenv("QR360_TRACE");
}

}  // namespace

BENCHMARK(BM_InProcess)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Simulator, pty, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Simulator, udp, 4, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Simulator, pty_wire_9600, 0, 9600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Simulator, pty_wire_115200, 0, 115200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Simulator, pty_wire_115200_traced, 0, 115200, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
