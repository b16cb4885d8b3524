// qr360-trend's window: memory after a simulated day of samples at 100 ms,
// CPU while it polls and plots two inputs at 100 ms from qr360-sim
// --wire-time at 9600 Bd, and how soon it paints while the module does not
// answer.
//
//   trend_bench [SECONDS] [--no-day]   (the CPU run, default 60; --no-day
//                                        leaves the simulated day out)
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "connection/Inicializace.h"
#include "trend/Trend.h"
#include "trend/TrendChart.h"

namespace {

constexpr ChannelSet kTwoInputs = 0x03;

double ResidentMb() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.value(1).toDouble() * sysconf(_SC_PAGESIZE) / 1048576.0;
}

// Counts the chart's paints and times each from the request to the paint.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* viewport) : viewport_(viewport) {
    viewport->installEventFilter(this);
  }
  void Request() {
    if (!pending_) requested_.start();
    pending_ = true;
    viewport_->update();
  }
  int paints = 0;
  std::vector<double> latenciesMs;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    ++paints;
    if (pending_) latenciesMs.push_back(requested_.nsecsElapsed() / 1e6);
    pending_ = false;
    return false;
  }

 private:
  QWidget* viewport_;
  QElapsedTimer requested_;
  bool pending_ = false;
};

void Run(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// A day at 100 ms of two inputs, fed in as fast as the window takes it.
void Day() {
  constexpr int64_t kSamples = 864'000;
  TForm16 window(TrendSettings{100, kTwoInputs, 86'400'000});
  window.show();
  QApplication::processEvents();
  // What the samples take, the window and its chart already there.
  const double rssBefore = ResidentMb();
  const size_t heapBefore = mallinfo2().uordblks;
  QElapsedTimer feed;
  feed.start();
  TrendTick tick;
  tick.channels = kTwoInputs;
  tick.statusLine = QStringLiteral(" V pořádku");
  for (int64_t i = 0; i < kSamples; ++i) {
    tick.elapsedMs = i * 100;
    tick.wallMs = 1'714'997'000'000 + i * 100;
    // A slow wave on input 0, a ramp on input 1, four decimals.
    const auto v0 = static_cast<uint32_t>(std::lround(50000 + 20000 * std::sin(i / 3000.0)));
    tick.raw[0] = v0 | 4u << 24;
    tick.raw[1] = static_cast<uint32_t>(i % 100000) | 4u << 24;
    window.TickArrived(tick);
  }
  const double feedSeconds = feed.nsecsElapsed() / 1e9;
  const double rssFed = ResidentMb() - rssBefore;
  const double heapFed = (mallinfo2().uordblks - heapBefore) / 1048576.0;
  QElapsedTimer refresh;
  refresh.start();
  window.Refresh();  // the whole day in view
  const double refreshMs = refresh.nsecsElapsed() / 1e6;
  QApplication::processEvents();
  const TSampleStore& store = window.Store();
  QTemporaryDir dir;
  QElapsedTimer exportTime;
  exportTime.start();
  const bool exported = window.ExportCsv(dir.filePath(QStringLiteral("day.csv")));
  const double exportSeconds = exportTime.nsecsElapsed() / 1e9;
  const double columns = TSampleStore::ColumnBytesPerSample(2);
  const double thinned = TSampleStore::ThinnedBytesPerSample(2);
  std::printf(
      "24 h at 100 ms, 2 inputs: %lld samples fed in %.2f s (%.0f per s)\n"
      "  per sample: %.0f bytes of columns + %.2f bytes of thinned blocks\n"
      "  computed, all in memory: %.1f MB; kept in memory: %.1f MB (%d of %d chunks spilled, "
      "%.1f MB in the temporary file)\n"
      "  measured after feeding: store in memory %.1f MB, heap in use %.1f MB more, resident set "
      "%.1f MB more than before\n"
      "  a refresh of the whole day: %.1f ms; its CSV export: %.1f s (%s, %.0f MB)\n",
      static_cast<long long>(store.Count()), feedSeconds, store.Count() / feedSeconds, columns,
      thinned, store.Count() * (columns + thinned) / 1048576.0, store.MemoryBytes() / 1048576.0,
      store.SpilledChunks(), static_cast<int>((store.Count() + 4095) / 4096),
      store.SpilledBytes() / 1048576.0, store.MemoryBytes() / 1048576.0, heapFed, rssFed, refreshMs,
      exportSeconds, exported ? "written" : "NOT written",
      QFileInfo(dir.filePath(QStringLiteral("day.csv"))).size() / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: trend_bench [SECONDS]\n");
    return 2;
  }
  if (!(argc > 2 && std::string(argv[2]) == "--no-day")) Day();

  QTemporaryDir dir;
  SimProcess sim(dir.path().toStdString(), {"--wire-time"});
  if (!ServeOnCom1(sim, dir.path().toStdString())) return 1;
  TData settings{};
  SetDefaults(&settings);
  TForm16 window(TrendSettings{100, kTwoInputs, 60'000});
  window.show();
  window.Connect(
      settings,
      ConnectionSettings{.interfaceKind = kind::kCom, .comPort = 1, .rateCode = 4});  // 9600 Bd
  // Connected and a first few ticks in.
  for (int i = 0; i < 50 && window.Store().Count() < 5; ++i) Run(100);
  if (window.Store().Count() < 5) {
    std::fprintf(stderr, "no samples from qr360-sim\n");
    return 1;
  }

  // Plotting: the inputs change every second, as a loop being adjusted.
  PaintWatch watch(window.Chart()->viewport());
  int step = 0;
  QTimer change;
  QObject::connect(&change, &QTimer::timeout, [&] {
    ++step;
    sim.Command("volt 0 " + std::to_string(2.0 + std::sin(step / 5.0)));
    sim.Command("volt 1 " + std::to_string(0.1 * (step % 50)));
  });
  change.start(1000);
  const int64_t samples0 = window.Store().Count();
  QElapsedTimer wall;
  const double cpu0 = CpuSeconds();
  wall.start();
  Run(seconds * 1000);
  const double wallSeconds = wall.nsecsElapsed() / 1e9;
  const double cpuShare = (CpuSeconds() - cpu0) / wallSeconds;
  change.stop();
  const int64_t samples = window.Store().Count() - samples0;
  std::printf(
      "plotting 2 inputs at 100 ms, 9600 Bd --wire-time, %.1f s: %lld samples (%.2f per s), "
      "%lld failed, %d paints of the chart\n"
      "  CPU of the program (window and polling thread): %.2f %% of one core; target 5 %%, "
      "ratio %.2f\n",
      wallSeconds, static_cast<long long>(samples), samples / wallSeconds,
      static_cast<long long>(window.Store().FailedCount()), watch.paints, 100 * cpuShare,
      cpuShare / 0.05);

  // The module stops answering: each tick waits out its reply window on the
  // polling thread while the window is asked to paint every 50 ms.
  sim.Command("drop 1000000");
  const int64_t failed0 = window.Store().FailedCount();
  watch.latenciesMs.clear();
  QTimer ask;
  QObject::connect(&ask, &QTimer::timeout, [&] { watch.Request(); });
  ask.start(50);
  Run(10'000);
  ask.stop();
  sim.Command("drop 0");
  std::vector<double>& l = watch.latenciesMs;
  std::sort(l.begin(), l.end());
  const double worst = l.empty() ? 0 : l.back();
  std::printf(
      "module silent for 10 s at 9600 Bd: %lld failed ticks, %zu paints asked for: median %.2f ms, "
      "worst %.2f ms from the request to the paint; goal 100 ms, ratio %.3f\n",
      static_cast<long long>(window.Store().FailedCount() - failed0), l.size(),
      l.empty() ? 0 : l[l.size() / 2], worst, worst / 100.0);
  return 0;
}
