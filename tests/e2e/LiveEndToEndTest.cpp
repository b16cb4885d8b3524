// The live value windows with the real driver libraries and qr360-sim over
// its pseudo-terminal; the simulator's console plays the outside world.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/Dekl.h"
#include "connection/Inicializace.h"
#include "live/OkamAIN.h"
#include "live/OkamDIN.h"
#include "live/OkamDOUT.h"
#include "live/StatReg.h"
#include "tests/support/LiveLabels.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SimulatorTest.h"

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
  EXPECT_NE(sim_.Command("show").find("status 0x0"), std::string::npos);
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
  EXPECT_NE(sim_.Command("show").find("outputs 0x80000201"), std::string::npos)
      << sim_.Command("show");
}

}  // namespace
