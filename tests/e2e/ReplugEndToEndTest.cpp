// A USB converter pulled out and plugged back while a window or qr360ctl
// polls through it: qr360-sim's "unplug" closes its pseudo-terminal (the
// driver sees a hang-up), removes the link that drivers.ini names, and after
// the pause puts a new pseudo-terminal behind the same link. Polling shows the
// failure while the converter is away and fresh values from the first tick
// after it is back, with no new initialisation.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <thread>

#include "live/OkamDIN.h"
#include "tests/support/LiveLabels.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SimulatorTest.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAwayMs = 1500;
const QString kIoErrorText = QStringLiteral(" Chyba čtení nebo zápisu na rozhraní");
const QString kCannotOpenText = QStringLiteral(" Rozhraní nelze otevřít");

// The inputs window's labels for a mask of input levels (DIN0 first).
QString StatesOf(uint32_t mask) {
  QString s;
  for (int n = 0; n < 32; ++n) s += (mask >> n & 1) ? u'1' : u'0';
  return s;
}

class ReplugEndToEnd : public SimulatorTest {
 protected:
  void SetUp() override {
    SimulatorTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* r : {"reg 33 0", "reg 36 0", "reg 39 0", "reg 42 0"}) {
      ASSERT_EQ(sim_.Command(r), "ok");  // no input negation: the levels are what the window shows
    }
    ASSERT_EQ(sim_.Command("din 0x0000000F"), "ok");
  }
};

// The link that drivers.ini names is gone from the unplug on, and comes back
// only with the new pseudo-terminal behind it, as a USB converter's name does.
TEST_F(ReplugEndToEnd, TheLinkIsGoneUntilTheNewPseudoTerminalIsThere) {
  namespace fs = std::filesystem;
  std::error_code ec;
  ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link_, ec)));
  ASSERT_EQ(sim_.Command("unplug " + std::to_string(kAwayMs)), "ok");
  const auto unplugged = Clock::now();
  EXPECT_FALSE(fs::exists(fs::symlink_status(link_, ec)));
  while (!fs::exists(fs::symlink_status(link_, ec))) {
    ASSERT_LT(Clock::now() - unplugged, std::chrono::milliseconds(kAwayMs + 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Not back before the pause is well under way, and never a
  // link to nothing.
  EXPECT_GE(Clock::now() - unplugged, std::chrono::milliseconds(kAwayMs / 2));
  EXPECT_TRUE(fs::is_character_file(fs::status(link_, ec))) << link_;
}

TEST_F(ReplugEndToEnd, InputsWindowKeepsPollingThroughAReplug) {
  ASSERT_TRUE(ConnectCom1());
  const int32_t handle = data_.DriverHandle;
  TForm11 form;
  form.SetData(&data_);
  form.show();
  form.Timer1Timer();
  ASSERT_EQ(States(form), StatesOf(0x0000000F));
  ASSERT_EQ(Status(form), " V pořádku");

  ASSERT_EQ(sim_.Command("unplug " + std::to_string(kAwayMs)), "ok");
  const auto unplugged = Clock::now();
  ASSERT_EQ(sim_.Command("din 0xA5000081"), "ok");  // what the inputs do while it is away

  // Ticks 100 ms apart, as the window's timer gives them, until the
  // simulator has put its new pseudo-terminal behind the link.
  QStringList away;
  while (!sim_.Replugged(0)) {
    ASSERT_LT(Clock::now() - unplugged, std::chrono::milliseconds(kAwayMs + 5000));
    form.Timer1Timer();
    const QString status = Status(form);
    // Ticks well before the return fail; one at the very edge may already succeed.
    if (Clock::now() - unplugged < std::chrono::milliseconds(kAwayMs - 300)) away << status;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The hang-up fails the first exchange; while the device is missing the
  // driver's attempt to open it again fails at once.
  ASSERT_GE(away.size(), 5);
  EXPECT_EQ(away.front(), kIoErrorText);
  for (qsizetype i = 1; i < away.size(); ++i) EXPECT_EQ(away[i], kCannotOpenText) << i;

  // Back: the console's current inputs and " V pořádku" within two ticks.
  bool fresh = false;
  for (int tick = 0; tick < 2 && !fresh; ++tick) {
    form.Timer1Timer();
    fresh = States(form) == StatesOf(0xA5000081) && Status(form) == " V pořádku";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(fresh) << States(form).toStdString();
  // The same connection: no new initialisation.
  EXPECT_EQ(data_.Connected, 1);
  EXPECT_EQ(data_.DriverHandle, handle);
}

TEST_F(ReplugEndToEnd, WatchKeepsPollingThroughAReplugAndCountsTheFailedTicks) {
  const QString dir = QString::fromStdString(tmp_.path().toStdString()) + "/drivers";
  QFile::remove(dir + "/qr360ctl");
  ASSERT_TRUE(QFile::copy(QR360_CTL_PATH, dir + "/qr360ctl"));
  QProcess watch;
  watch.start(dir + "/qr360ctl",
              {"watch", "--json", "--interval", "100", "--count", "45", "--interface", "com",
               "--port", "1", "--address", "0", "--baud", "9600"});
  ASSERT_TRUE(watch.waitForStarted(5000));
  // Polling has begun.
  for (int i = 0; i < 500 && !watch.canReadLine(); ++i) watch.waitForReadyRead(10);
  ASSERT_TRUE(watch.canReadLine()) << watch.readAllStandardError().toStdString();

  const QDateTime unplugging = QDateTime::currentDateTime();
  ASSERT_EQ(sim_.Command("unplug " + std::to_string(kAwayMs)), "ok");
  ASSERT_EQ(sim_.Command("din 0xA5000081"), "ok");
  ASSERT_TRUE(sim_.Replugged(kAwayMs + 5000));
  const QDateTime back = QDateTime::currentDateTime();
  ASSERT_TRUE(watch.waitForFinished(30000));
  const QString out = QString::fromUtf8(watch.readAllStandardOutput());
  const QString err = QString::fromUtf8(watch.readAllStandardError());
  EXPECT_EQ(watch.exitCode(), 0) << err.toStdString();

  // Each sample: its start time, and its inputs or its error.
  struct Sample {
    QDateTime time;
    QString din, error;
  };
  std::vector<Sample> samples;
  for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    samples.push_back({QDateTime::fromString(o["time"].toString(), Qt::ISODateWithMs),
                       o["din"].toString(), o["error"].toString()});
  }
  ASSERT_EQ(samples.size(), 45u) << out.toStdString();

  int failed = 0, ioErrors = 0, cannotOpen = 0, afterBack = 0;
  bool freshSeen = false;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.time.toString(Qt::ISODateWithMs).toStdString());
    if (!s.error.isEmpty()) {
      ++failed;
      ioErrors += s.error == kIoErrorText;
      cannotOpen += s.error == kCannotOpenText;
      EXPECT_FALSE(freshSeen) << "a failure after the converter was back";
    } else if (s.din == "0xA5000081") {
      freshSeen = true;
    } else {
      EXPECT_EQ(s.din, "0x0000000F");
      EXPECT_LT(s.time, back) << "old inputs after the converter was back";
    }
    if (s.time.addMSecs(50) < unplugging) {
      EXPECT_TRUE(s.error.isEmpty());
    }
    // Within two ticks of the return the console's current inputs show.
    if (s.time >= back && ++afterBack == 2) {
      EXPECT_TRUE(freshSeen);
    }
  }
  EXPECT_TRUE(freshSeen);
  EXPECT_EQ(ioErrors, 1);  // the hang-up
  EXPECT_GE(cannotOpen, 5);
  EXPECT_EQ(failed, ioErrors + cannotOpen);
  // The summary counts the failed ticks.
  EXPECT_TRUE(err.contains(kIoErrorText + ": 1")) << err.toStdString();
  EXPECT_TRUE(err.contains(kCannotOpenText + ": " + QString::number(cannotOpen)))
      << err.toStdString();
}

}  // namespace
