// The digital I/O dialog's twelve-register write-and-verify through the real
// ZCOM380.so and qr360-sim --wire-time, against its floor: the wire time of
// its 24 exchanges (both frames of each) and the 23 pauses of 1 ms between
// commands. The ratio counter is time per transfer ÷ floor.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "bench/BenchSupport.h"
#include "common/CommandPause.h"
#include "config/RegisterMap.h"
#include "config/Transfer.h"
#include "connection/Inicializace.h"
#include "tests/support/SimProcess.h"
#include "wire/Frame.h"

namespace {

void BM_DigitalWrite(benchmark::State& state, int baudCode, uint32_t baud) {
  QTemporaryDir dir;
  SimProcess sim(dir.path().toStdString(), {"--wire-time"});
  // The module gets the same rate code as the connection settings below, so both ends talk at one
  // speed. The caller must pass the matching baud, 115200 with code 8 or 9600 with code 4, because
  // the floor is computed from baud alone.
  sim.Command("reg 62 " + std::to_string(baudCode));
  sim.Command("power");
  if (!ServeOnCom1(sim, dir.path().toStdString())) {
    state.SkipWithError("qr360-sim did not start");
    return;
  }
  TData data{};
  SetDefaults(&data);
  const ConnectionSettings controls{
      .interfaceKind = kind::kCom, .comPort = 1, .rateCode = static_cast<uint8_t>(baudCode)};
  InitializeConnection(data, controls, [](const QString&, bool) {});
  if (data.Connected != 1) {
    state.SkipWithError("cannot connect to qr360-sim");
    SetDriverDirectory("");
    return;
  }

  TConfig image = DefaultConfig();
  // The registers get differing values: 0x00, 0x11, 0x22, 0x33 for the negation and 0x80, 0x40,
  // 0x20, 0x10 for the power-on state.
  for (int i = 0; i < 4; ++i) {
    image.DinNegation[i] = static_cast<uint8_t>(0x11 * i);
    image.DoutPowerOn[i] = static_cast<uint8_t>(0x80 >> i);
  }
  // Each status text overwrites the one before, so after a transfer this holds its final message,
  // the only outcome the loop looks at.
  QString last;
  // As the dialog pauses between commands, without a window to serve.
  const TransferIo io{[&last](const QString& text) { last = text; },
                      [] { PauseBetweenCommands(); }};
  // Every register costs two exchanges, the write and its verification: 12 registers give 24
  // exchanges and 23 pauses of 1000 µs.
  const size_t exchanges = 2 * DigitalTransfer().size();
  const double floorUs = static_cast<double>(exchanges) *
                             static_cast<double>(zframe::WireMicros(2 * zframe::kFrameSize, baud)) +
                         static_cast<double>(exchanges - 1) * 1000.0;

  double totalUs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    WriteTransfer(&data, DigitalTransfer(), image, io);
    totalUs +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // Success is this exact text, leading space included. The comparison lies outside the timed
    // span, and the break is needed because SkipWithError does not leave the loop by itself.
    if (last != QStringLiteral(" Konfigurace zapsána.")) {
      state.SkipWithError(("transfer failed:" + last).toStdString().c_str());
      break;
    }
  }
  if (state.iterations() > 0) {
    state.counters["floor_ms"] = floorUs / 1000.0;
    state.counters["ratio"] = totalUs / static_cast<double>(state.iterations()) / floorUs;
  }
  DriverDone(data.InterfaceKind, data.DriverHandle);
  SetDriverDirectory("");
}

}  // namespace

// Real time is reported since a transfer mostly waits for the line, which CPU time would not show.
BENCHMARK_CAPTURE(BM_DigitalWrite, pty_wire_115200, 8, 115200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
// The wire is twelve times slower here, so 4 iterations are run in place of 20.
BENCHMARK_CAPTURE(BM_DigitalWrite, pty_wire_9600, 4, 9600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4);
BENCHMARK_MAIN();
