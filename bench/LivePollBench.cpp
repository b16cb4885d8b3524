// The live windows polling a 9600 Bd module whose frames take their real
// wire time (qr360-sim --wire-time over the pseudo-terminal): ticks per second
// of the digital inputs window, the tick period of the analog values window,
// and the CPU time this process spends while they poll.
//
//   live_poll_bench [SECONDS]   (each window polls SECONDS, default 30)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "bench/BenchSupport.h"
#include "connection/Inicializace.h"
#include "driver/CommandExchange.h"
#include "live/OkamAIN.h"
#include "live/OkamDIN.h"
#include "wire/Frame.h"

namespace {

struct Run {
  int ticks = 0;
  double wallSeconds = 0, cpuSeconds = 0;
  QString status;
};

// Shows the window with the record and lets it poll for the given time; a
// tick is counted when its handler has returned.
Run Poll(TRecordDialog& form, TData& data, int seconds) {
  form.SetData(&data);
  form.show();
  Run run;
  QObject::connect(form.findChild<QTimer*>("Timer1"), &QTimer::timeout, [&] { ++run.ticks; });
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  QElapsedTimer wall;
  const double cpu0 = CpuSeconds();
  wall.start();
  loop.exec();
  run.wallSeconds = wall.nsecsElapsed() / 1e9;
  run.cpuSeconds = CpuSeconds() - cpu0;
  run.status = form.findChild<QLabel*>("StatusBar1Panel0")->text();
  form.close();
  return run;
}

// Mean time of one ReadChannel exchange of input 0.
double ExchangeMillis(const TData& data) {
  constexpr int kCount = 20;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kCount; ++i) {
    TCommandBytes bytes{};
    uint8_t status = 0;
    SendCommand(data.InterfaceKind, data.DriverHandle, 0, cmd::ReadChannel, 0, bytes, status);
  }
  return t.nsecsElapsed() / 1e6 / kCount;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: live_poll_bench [SECONDS]\n");
    return 2;
  }

  QTemporaryDir dir;
  SimProcess sim(dir.path().toStdString(), {"--wire-time"});
  if (!ServeOnCom1(sim, dir.path().toStdString())) return 1;
  TData data{};
  SetDefaults(&data);
  const ConnectionSettings controls{
      .interfaceKind = kind::kCom, .comPort = 1, .rateCode = 4};  // COM1, address 0, 9600 Bd
  InitializeConnection(data, controls, [](const QString&, bool) {});
  if (data.Connected != 1) {
    std::fprintf(stderr, "cannot connect to qr360-sim\n");
    return 1;
  }

  const double wireMs = zframe::WireMicros(2 * zframe::kFrameSize, 9600) / 1000.0;
  const double exchangeMs = ExchangeMillis(data);
  std::printf("9600 Bd, --wire-time: wire time %.2f ms, measured exchange %.2f ms\n", wireMs,
              exchangeMs);

  TForm11 din;
  const Run d = Poll(din, data, seconds);
  const double rate = d.ticks / d.wallSeconds;
  std::printf(
      "digital inputs (100 ms): %d ticks in %.2f s = %.2f ticks/s (ratio to 10/s %.3f), "
      "CPU %.2f %% of one core, last status \"%s\"\n",
      d.ticks, d.wallSeconds, rate, rate / 10.0, 100.0 * d.cpuSeconds / d.wallSeconds,
      qPrintable(d.status));

  TForm3 ain;
  const Run a = Poll(ain, data, seconds);
  // The first tick also reads two registers; the timer restarts at each tick's end.
  const double periodMs = 1000.0 * a.wallSeconds / a.ticks;
  const double expectedMs = 500.0 + 2 * exchangeMs;
  std::printf(
      "analog values (500 ms): %d ticks in %.2f s, period %.1f ms, expected "
      "500 + 2 x %.2f = %.1f ms (ratio %.3f), CPU %.2f %% of one core, last status \"%s\"\n",
      a.ticks, a.wallSeconds, periodMs, exchangeMs, expectedMs, periodMs / expectedMs,
      100.0 * a.cpuSeconds / a.wallSeconds, qPrintable(a.status));

  DriverDone(data.InterfaceKind, data.DriverHandle);
  SetDriverDirectory("");
  return 0;
}
