// qr360-trend's window polling qr360-sim over its pseudo-terminal through the
// real driver library on its own thread, one module or a line of three; the
// console plays the outside world.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <map>

#include "tests/support/QtPrinters.h"
#include "tests/support/SimulatorTest.h"
#include "trend/Trend.h"
#include "trend/TrendChart.h"
#include "trend/TrendCsv.h"

namespace {

constexpr ChannelSet kInput0AndTemperature = 1 | 1 << kTemperatureChannel;

// The input 0 values of the run, and the times of its failed ticks.
std::vector<double> Input0(const TSampleStore& store) {
  std::vector<double> v;
  store.ForEach([&](const TrendSample& s) {
    if (s.Ok()) v.push_back(RawValue(s.raw[0]));
  });
  return v;
}

bool Holds(const TSampleStore& store, double value) {
  const auto v = Input0(store);
  return std::count(v.begin(), v.end(), value) >= 3;
}

class TrendEndToEnd : public SimulatorTest {
 protected:
  void Start() {
    ASSERT_EQ(sim_.Command("volt 0 1"), "ok");
    ASSERT_EQ(sim_.Command("itemp 22.5"), "ok");
    window_ = std::make_unique<TForm16>(TrendSettings{100, kInput0AndTemperature, 60'000});
    // COM1, address 0, 9600 Bd, over the settings of the record.
    window_->Connect(data_,
                     ConnectionSettings{.interfaceKind = kind::kCom, .comPort = 1, .rateCode = 4});
    window_->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Holds(window_->Store(), 1.0); }, 10'000));
  }
  void TearDown() override {
    window_.reset();  // closes the connection on the polling thread
    SimulatorTest::TearDown();
  }
  QString Cell(int row, int column) {
    return window_->findChild<QTableWidget*>("StringGrid1")->item(row, column)->text();
  }

  std::unique_ptr<TForm16> window_;
};

TEST_F(TrendEndToEnd, AVoltageStepIsAStepInTheSeriesAndTheStatistics) {
  Start();
  EXPECT_TRUE(window_->windowTitle().endsWith("QR-360 v.1.00"))
      << qPrintable(window_->windowTitle());
  ASSERT_EQ(sim_.Command("volt 0 2.5"), "ok");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Holds(window_->Store(), 2.5); }, 10'000));
  ASSERT_EQ(sim_.Command("volt 0 4.5"), "ok");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Holds(window_->Store(), 4.5); }, 10'000));

  // 1 V, then 2.5 V, then 4.5 V: each value once it came, never back.
  std::vector<double> steps;
  for (double v : Input0(window_->Store())) {
    if (steps.empty() || steps.back() != v) steps.push_back(v);
  }
  EXPECT_EQ(steps, (std::vector<double>{1.0, 2.5, 4.5}));
  EXPECT_EQ(window_->Store().Unit(0), "V");
  EXPECT_EQ(window_->Store().Unit(kTemperatureChannel), "°C");

  window_->Refresh();
  EXPECT_EQ(Cell(0, 1), "4,5000 V");  // last
  EXPECT_EQ(Cell(0, 2), "1,0000 V");
  EXPECT_EQ(Cell(0, 3), "4,5000 V");
  EXPECT_EQ(Cell(1, 1), "22,5 °C");
  EXPECT_EQ(Cell(1, 5), "0,00 °C");  // a steady temperature
  EXPECT_EQ(window_->findChild<QLabel*>("StatusBar1Panel0")->text(), " V pořádku");
}

TEST_F(TrendEndToEnd, AnUnansweredRequestIsAGapAndTheExportReadsBackAsWatchCsv) {
  Start();
  ASSERT_EQ(sim_.Command("drop 1"), "ok");
  const TSampleStore& store = window_->Store();
  ASSERT_TRUE(QTest::qWaitFor([&] { return store.FailedCount() == 1; }, 10'000));
  int64_t gapMs = -1, failedIndex = -1;
  for (int64_t i = 0; i < store.Count(); ++i) {
    if (store.At(i).Ok()) continue;
    gapMs = store.At(i).elapsedMs;
    failedIndex = i;
  }
  EXPECT_EQ(store.StatusText(store.At(failedIndex).status), " Modul neodpovídá");
  // The connection comes back by itself: ticks after the gap have values.
  ASSERT_TRUE(QTest::qWaitFor([&] { return store.Count() > failedIndex + 3; }, 10'000));
  EXPECT_TRUE(store.Last()->Ok());

  window_->Refresh();
  for (int ch : {0, kTemperatureChannel}) {
    const auto& lines = window_->Chart()->Curves().Lines(ch);
    ASSERT_EQ(lines.size(), 2u) << ch;
    EXPECT_LT(lines[0].back().x(), gapMs);
    EXPECT_GT(lines[1].front().x(), gapMs);
  }

  // Ticks arrive between events only, so the file has exactly these samples.
  const int64_t exported = store.Count();
  const QString path = tmp_.filePath("trend.csv");
  ASSERT_TRUE(window_->ExportCsv(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines[0], "time,elapsed_ms,ain0 [V],temperature [°C],din,status,error");
  EXPECT_EQ(lines.size() - 1, exported);
  EXPECT_TRUE(lines[failedIndex + 1].endsWith(",,,,,Modul neodpovídá"))
      << qPrintable(lines[failedIndex + 1]);
  EXPECT_TRUE(lines[1].endsWith(",1.0000,22.5,,,")) << qPrintable(lines[1]);

  file.seek(0);
  TSampleStore back;
  QString error;
  ASSERT_TRUE(ReadWatchCsv(file, back, error)) << qPrintable(error);
  EXPECT_EQ(back.Count(), lines.size() - 1);
  EXPECT_EQ(back.FailedCount(), 1);
  EXPECT_EQ(back.At(failedIndex).elapsedMs, gapMs);
  EXPECT_EQ(Input0(back), std::vector<double>(Input0(back).size(), 1.0));
}

// A port that another program holds: the driver's reason is in the status
// bar, not only on standard error; once it is free the polling begins.
TEST_F(TrendEndToEnd, ABusyPortsReasonShowsInTheStatusBar) {
  const int holder = open(link_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  window_ = std::make_unique<TForm16>(TrendSettings{100, kInput0AndTemperature, 60'000});
  window_->Connect(data_,
                   ConnectionSettings{.interfaceKind = kind::kCom, .comPort = 1, .rateCode = 4});
  const auto status = [&] { return window_->findChild<QLabel*>("StatusBar1Panel0")->text(); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return status().contains(u'('); }, 5'000));
  EXPECT_EQ(status(), " Chyba inicializace připojení - Rozhraní nelze otevřít (" +
                          QString::fromStdString(link_) +
                          ": používá je jiný program — nejprve jej ukončete)");
  close(holder);
  ASSERT_EQ(sim_.Command("volt 0 1"), "ok");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Holds(window_->Store(), 1.0); }, 10'000));
}

// Three modules on one line: each its own curves; one silenced gaps only
// its own, the status bar names it, and it goes on when it answers again.
class TrendLineEndToEnd : public SimulatorTest {
 protected:
  TrendLineEndToEnd() : SimulatorTest({"--module", "1", "--module", "5", "--module", "12"}) {}
  void TearDown() override {
    window_.reset();
    SimulatorTest::TearDown();
  }
  const TSampleStore& At(uint8_t address) { return *window_->Stores().Of(address); }
  // Whether each module of the line has a value of input 0 after index `after`.
  bool EachReadSince(const std::map<uint8_t, int64_t>& after) {
    return std::all_of(after.begin(), after.end(), [&](const auto& a) {
      const TSampleStore& s = At(a.first);
      return s.Count() > a.second + 2 && s.Last()->Ok();
    });
  }
  std::unique_ptr<TForm16> window_;
};

TEST_F(TrendLineEndToEnd, ASilencedModuleGapsItsOwnCurvesOnly) {
  for (const char* c : {"@1 volt 0 1", "@5 volt 0 2", "@12 volt 0 3"})
    ASSERT_EQ(sim_.Command(c), "ok");
  window_ = std::make_unique<TForm16>(TrendSettings{100, kInput0AndTemperature, 60'000});
  window_->Connect(data_,
                   ConnectionSettings{.interfaceKind = kind::kCom, .comPort = 1, .rateCode = 4},
                   {1, 5, 12});
  window_->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return EachReadSince({{1, 0}, {5, 0}, {12, 0}}); }, 10'000));
  for (const auto& [address, volts] : {std::pair<uint8_t, double>{1, 1.0}, {5, 2.0}, {12, 3.0}}) {
    EXPECT_EQ(RawValue(At(address).Last()->raw[0]), volts) << int(address);
    EXPECT_EQ(At(address).Unit(0), "V");
  }

  ASSERT_EQ(sim_.Command("@5 silent on"), "ok");
  const auto panel = [&] { return window_->findChild<QLabel*>("StatusBar1Panel0")->text(); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return At(5).FailedCount() >= 3; }, 10'000));
  EXPECT_EQ(panel(), " Adresa 5: Modul neodpovídá");
  const std::map<uint8_t, int64_t> silenced{{1, At(1).Count()}, {12, At(12).Count()}};
  ASSERT_TRUE(QTest::qWaitFor([&] { return EachReadSince(silenced); }, 10'000));
  EXPECT_EQ(At(1).FailedCount(), 0);
  EXPECT_EQ(At(12).FailedCount(), 0);
  EXPECT_EQ(At(5).StatusText(At(5).Last()->status), " Modul neodpovídá");

  ASSERT_EQ(sim_.Command("@5 silent off"), "ok");
  const int64_t back = At(5).Count();
  ASSERT_TRUE(QTest::qWaitFor([&] { return EachReadSince({{5, back}}); }, 10'000));
  EXPECT_EQ(RawValue(At(5).Last()->raw[0]), 2.0);
  window_->Refresh();
  EXPECT_EQ(panel(), " V pořádku");
  const ChartCurves& curves = window_->Chart()->Curves();
  EXPECT_EQ(curves.Lines(0, 0).size(), 1u);  // the module at 1
  EXPECT_EQ(curves.Lines(0, 1).size(), 2u);  // the module at 5: before and after its silence
  EXPECT_EQ(curves.Lines(0, 2).size(), 1u);
  EXPECT_EQ(curves.Find(0, 1)->name, "5: Vstup 0");

  // The export has the address column; opened, each module has its store again.
  const QString path = tmp_.filePath("line.csv");
  ASSERT_TRUE(window_->ExportCsv(path));
  QString error;
  const auto opened = TForm16::ReadRecording(path, error);
  ASSERT_TRUE(opened) << qPrintable(error);
  EXPECT_EQ(opened->Addresses(), (std::vector<uint8_t>{1, 5, 12}));
  for (const uint8_t address : {1, 5, 12}) {
    EXPECT_EQ(opened->Of(address)->Count(), At(address).Count()) << int(address);
    EXPECT_EQ(opened->Of(address)->FailedCount(), At(address).FailedCount()) << int(address);
  }
}

}  // namespace
