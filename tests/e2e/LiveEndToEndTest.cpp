// The live value windows with the real driver libraries and qr360-sim over
// its pseudo-terminal; the simulator's console plays the outside world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <map>

#include "common/Dekl.h"
#include "connection/Inicializace.h"
#include "driver/Zxxx380.h"
#include "live/OkamAIN.h"
#include "live/OkamDIN.h"
#include "live/OkamDOUT.h"
#include "live/StatReg.h"
#include "tests/support/LiveLabels.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SimulatorTest.h"
#include "trace/TraceLine.h"

namespace {

class LiveEndToEnd : public SimulatorTest {
 protected:
  void SetUp() override {
    SimulatorTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ConnectCom1());
  }

  template <typename Form>
  void Open(Form& form) {
    form.SetData(&data_);
    form.show();
  }
};

TEST_F(LiveEndToEnd, AnalogWindowShowsTheVoltageWithTheRangesDecimals) {
  ASSERT_EQ(sim_.Command("volt 0 4.5"), "ok");
  ASSERT_EQ(sim_.Command("itemp 21.87"), "ok");
  TForm3 form;
  Open(form);
  form.Timer1Timer();
  EXPECT_EQ(Text(form, "Label18"), "4,5000 V");  // range 6: four decimals
  EXPECT_EQ(Text(form, "Label3"), "21,9 °C");
  EXPECT_EQ(Text(form, "StatusBar1Panel0"), " V pořádku");

  ASSERT_EQ(sim_.Command("volt 0 -0.125"), "ok");
  form.Timer1Timer();
  EXPECT_EQ(Text(form, "Label18"), "-0,1250 V");
}

TEST_F(LiveEndToEnd, InputsWindowShowsTheLevelsSetOnTheConsole) {
  for (const char* r : {"reg 33 0", "reg 36 0", "reg 39 0", "reg 42 0"}) {
    ASSERT_EQ(sim_.Command(r), "ok");  // no input negation
  }
  ASSERT_EQ(sim_.Command("din 0xFF008001"), "ok");
  TForm11 form;
  Open(form);
  form.Timer1Timer();
  EXPECT_EQ(States(form), "10000000000000010000000011111111");
  ASSERT_EQ(sim_.Command("din 3 1"), "ok");
  form.Timer1Timer();
  EXPECT_EQ(States(form), "10010000000000010000000011111111");
}

TEST_F(LiveEndToEnd, StatusBitsAppearAndVynulovatClearsThemInTheModule) {
  ASSERT_EQ(sim_.Command("status 0x32"), "ok");
  TForm15 form;
  Open(form);
  form.Timer1Timer();
  EXPECT_EQ(States(form), "01001100000000000000000000000000");  // FN, PWR, RST
  form.findChild<QPushButton*>("Button2")->click();
  EXPECT_NE(sim_.Command("show").find("stav 0x0"), std::string::npos);
  form.Timer1Timer();
  EXPECT_EQ(States(form), QString(32, u'0'));
}

TEST_F(LiveEndToEnd, OutputsWrittenFromTheWindowAppearOnTheConsole) {
  TForm9 form;
  Open(form);
  for (const char* box : {"CheckBox1", "CheckBox10", "CheckBox32"}) {
    form.findChild<QCheckBox*>(box)->setChecked(true);
  }
  form.findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(Text(form, "StatusBar1Panel0"), " Data zapsána");
  EXPECT_NE(sim_.Command("show").find("výstupy 0x80000201"), std::string::npos)
      << sim_.Command("show");
}

// The window's program and qr360ctl trace into one file at once: the inputs
// window on COM1, "qr360ctl watch" on the LAN converter of the same module.
class SharedTrace : public SimulatorTest {
 protected:
  void SetUp() override {
    tracePath_ = tmp_.filePath("bus.trace");
    // The driver library reads it when it opens its first connection.
    setenv("QR360_TRACE", tracePath_.toLocal8Bit().constData(), 1);
    SimulatorTest::SetUp();
  }
  void TearDown() override {
    SimulatorTest::TearDown();
    unsetenv("QR360_TRACE");
  }
  QString tracePath_;
};

TEST_F(SharedTrace, TheInputsWindowAndQr360ctlLeaveOnlyWholeLines) {
  ASSERT_TRUE(ConnectCom1());
  const QString ctl = QString::fromStdString(DriverDirectory()) + "/qr360ctl";
  QFile::remove(ctl);
  ASSERT_TRUE(QFile::copy(QR360_CTL_PATH, ctl));
  QProcess watch;
  watch.start(
      ctl, {"watch", "--count", "50", "--interval", "1", "--interface", "lan", "--ip", "127.0.0.1",
            "--udp-port", QString::number(sim_.UdpPort()), "--timeout", "200", "--address", "0"});
  ASSERT_TRUE(watch.waitForStarted(5000));
  const int64_t ctlPid = watch.processId();

  TForm11 form;
  form.SetData(&data_);
  form.show();
  // Ticks by hand only: no event loop runs, so the window's timer adds none.
  int ticks = 0;
  while (!watch.waitForFinished(0) && ticks < 5000) {
    form.Timer1Timer();
    ++ticks;
  }
  ASSERT_TRUE(watch.state() == QProcess::NotRunning || watch.waitForFinished(30000));
  EXPECT_EQ(watch.exitCode(), 0) << watch.readAllStandardError().toStdString();
  EXPECT_EQ(form.findChild<QLabel*>("StatusBar1Panel0")->text(), " V pořádku");

  QFile f(tracePath_);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray all = f.readAll();
  ASSERT_TRUE(all.endsWith('\n'));
  std::map<int64_t, int> requests;  // per process
  int switches = 0;
  int64_t previous = 0;
  for (const QByteArray& line : all.split('\n')) {
    if (line.isEmpty()) continue;
    const auto r = trace::ParseLine(line.toStdString());
    ASSERT_TRUE(r.has_value()) << "not a whole line: " << line.toStdString();
    if (r->event == trace::Event::Tx) ++requests[r->pid];
    if (previous != 0 && r->pid != previous) ++switches;
    previous = r->pid;
  }
  // Every request of both is there: the window's identification and ticks,
  // qr360ctl's identification, units and 50 ticks of four.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[getpid()], 3 + ticks);
  EXPECT_EQ(requests[ctlPid], 3 + 2 + 4 * 50);
  EXPECT_GE(switches, 2) << "the two programs' lines did not interleave";
}

TEST_F(SharedTrace, AConverterPulledAndPluggedBackIsTracedWhileAwayAndWhenReopened) {
  ASSERT_TRUE(ConnectCom1());
  TForm11 form;
  form.SetData(&data_);
  form.show();
  form.Timer1Timer();
  ASSERT_EQ(sim_.Command("unplug 300"), "ok");
  bool back = false;
  for (int i = 0; i < 100 && !(back = sim_.Replugged(0)); ++i) {
    form.Timer1Timer();
    QThread::msleep(50);
  }
  ASSERT_TRUE(back);
  form.Timer1Timer();
  EXPECT_EQ(form.findChild<QLabel*>("StatusBar1Panel0")->text(), " V pořádku");

  QFile f(tracePath_);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  std::vector<trace::Record> records;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    const auto r = trace::ParseLine(line.toStdString());
    ASSERT_TRUE(r.has_value()) << line.toStdString();
    records.push_back(*r);
  }
  // The hang-up fails the exchange in progress (7); while the device is away
  // each Send fails before sending (4); then the device is opened again under
  // its link and the next request is answered.
  std::string events;
  for (const auto& r : records) {
    if (r.event == trace::Event::IoError) {
      events += " io-error " + r.Field("status").value_or("?");
    } else if (r.event == trace::Event::Reopen) {
      events += " reopen";
      EXPECT_EQ(r.Field("device"), link_);
    }
  }
  EXPECT_TRUE(QString::fromStdString(events).contains(
      QRegularExpression("^ io-error 7( io-error 4)+ reopen$")))
      << events;
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[records.size() - 2].event, trace::Event::Tx);
  EXPECT_EQ(records.back().word, "reply");
}

}  // namespace
