// A calibration from the dialog against qr360-sim over its pseudo-terminal:
// the module's input has an error, and after the calibration and a power
// cycle it reads the reference and the shorted input correctly.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>

#include "calibration/InputMeasurement.h"
#include "calibration/Kalibrace.h"
#include "calibration/KalibraceTexts.h"
#include "common/Dekl.h"
#include "connection/Inicializace.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SimulatorTest.h"

namespace {

class CalibrationEndToEnd : public SimulatorTest {
 protected:
  void SetUp() override {
    SimulatorTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ConnectCom1());
    ASSERT_EQ(sim_.Command("ainerror 1.005 12"), "ok");
  }

  // Shorts input 0, runs the calibration of the range kind from the dialog
  // with `apply` as the reference, and power-cycles the module.
  void Calibrate(int kindIndex, const std::string& apply, const QString& entered) {
    TForm6 form;
    form.SetData(&data_);
    form.SetWait([](int) {});
    form.show();
    ASSERT_EQ(sim_.Command("short 0"), "ok");
    form.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(kindIndex);
    form.findChild<QPushButton*>("Button1")->click();
    form.findChild<QPushButton*>("Button2")->click();
    ASSERT_EQ(form.Step(), kindIndex == 0 ? 2 : 12) << form.StatusText().toStdString();
    ASSERT_EQ(sim_.Command(apply), "ok");
    form.findChild<QLineEdit*>("Edit2")->setText(entered);
    form.findChild<QPushButton*>("Button2")->click();
    EXPECT_EQ(form.Step(), 0);
    EXPECT_TRUE(form.findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains(
        texts::kalibrace::kCalibrated));
    ASSERT_EQ(sim_.Command("power"), "ok");
  }
  double Measure() {
    const InputReading reading = MeasureInput(TargetOf(data_), 0);
    EXPECT_EQ(reading.status, 0);
    return reading.value;
  }
};

TEST_F(CalibrationEndToEnd, VoltageKind) {
  ASSERT_EQ(sim_.Command("reg 0 0"), "ok");  // voltage range
  ASSERT_EQ(sim_.Command("volt 0 5.000"), "ok");
  EXPECT_NEAR(Measure(), 5.037, 1e-9);  // before the calibration
  Calibrate(0, "volt 0 5.000", QStringLiteral("5,000"));
  EXPECT_NEAR(Measure(), 5.0, 0.005);
  ASSERT_EQ(sim_.Command("short 0"), "ok");
  EXPECT_NEAR(Measure(), 0.0, 0.002);
}

TEST_F(CalibrationEndToEnd, CurrentKind) {
  ASSERT_EQ(sim_.Command("reg 0 1"), "ok");  // current range
  ASSERT_EQ(sim_.Command("ma 0 10"), "ok");
  EXPECT_NEAR(Measure(), 0.010062, 1e-12);  // before the calibration
  Calibrate(1, "ma 0 10", QStringLiteral("10"));
  ASSERT_EQ(sim_.Command("ma 0 10"), "ok");
  EXPECT_NEAR(Measure(), 0.010, 0.00001);
  ASSERT_EQ(sim_.Command("short 0"), "ok");
  EXPECT_NEAR(Measure(), 0.0, 0.000002);
}

}  // namespace
