// The driver call contract seen from the fake driver libraries: after every
// Init, SetConfig and Send the program asks the library's Error entry for the
// text of that status, once, success included, whichever window or command
// made the call and whether or not it shows the text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include "calibration/Kalibrace.h"
#include "connection/Pripojeni.h"
#include "ctl/Cli.h"
#include "live/OkamAIN.h"
#include "live/OkamDOUT.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/ModuleIntercept.h"

namespace {

constexpr int32_t kWriteChannel = 1;
constexpr int32_t kRefused = 24;  // module: channel not available

class DriverCallContractTest : public ::testing::Test {
 protected:
  // Every Init, SetConfig and Send of the run, each followed by its one Error.
  void ExpectOneErrorPerStatus(int minimumSends) {
    EXPECT_EQ(fake::Trace(), fake::TraceWithOneErrorPerStatus());
    EXPECT_GE(fake::Driver().Count("Send"), minimumSends) << fake::Trace();
  }
  template <typename T>
  static T* Find(QWidget& form, const char* name) {
    T* w = form.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  InProcessModule bus_;
};

TEST_F(DriverCallContractTest, ConnectionDialogOnComAndAgainOnAnotherInterface) {
  TForm2 form;
  form.SetData(&bus_.data);
  form.show();
  auto initialise = [&](int kind, const char* address) {
    Find<QComboBox>(form, "ComboBox2")->setCurrentIndex(kind);
    form.ComboBox2Change();
    Find<QLineEdit>(form, "Edit1")->setText(address);
    Find<QPushButton>(form, "Button1")->click();
  };
  initialise(kind::kCom, "0");
  ASSERT_EQ(bus_.data.Connected, 1);
  initialise(kind::kPci, "0");  // closes the COM connection first
  ASSERT_EQ(bus_.data.Connected, 1);
  EXPECT_EQ(fake::Driver().Count("Done"), 1);
  initialise(kind::kUsb, "5");  // nobody answers at 5: a timeout, shown alone
  EXPECT_EQ(bus_.data.Connected, 0);
  fake::Driver().setConfigResult = 6;
  initialise(kind::kCom, "0");
  EXPECT_EQ(fake::Driver().Count("Init"), 4);
  ExpectOneErrorPerStatus(7);
}

TEST_F(DriverCallContractTest, OutputsAndAnalogWindows) {
  ASSERT_TRUE(bus_.Connect());
  TForm9 outputs;
  outputs.SetData(&bus_.data);
  outputs.show();
  Find<QCheckBox>(outputs, "CheckBox1")->setChecked(true);
  Find<QPushButton>(outputs, "Button1")->click();
  InterceptModule([](const int32_t* rq) { return rq[1] == kWriteChannel ? kRefused : 0; });
  Find<QPushButton>(outputs, "Button1")->click();
  // The analog window shows the text of every exchange itself.
  TForm3 analog;
  analog.SetData(&bus_.data);
  analog.show();
  analog.Timer1Timer();
  analog.Timer1Timer();
  ExpectOneErrorPerStatus(2 + 4 + 2);
}

TEST_F(DriverCallContractTest, VoltageCalibration) {
  ASSERT_TRUE(bus_.Connect());
  TForm6 form;
  form.SetData(&bus_.data);
  form.SetWait([](int) {});
  form.show();
  Find<QPushButton>(form, "Button1")->click();  // reset the constants
  Find<QPushButton>(form, "Button2")->click();  // zero point
  bus_.module.input(0).volts = 5.0;
  Find<QLineEdit>(form, "Edit2")->setText("5,0");
  Find<QPushButton>(form, "Button2")->click();  // reference point, store
  ASSERT_EQ(form.Step(), 0);
  form.Timer1Timer();  // the live value
  ExpectOneErrorPerStatus(10);
}

TEST_F(DriverCallContractTest, CtlCommands) {
  TData settings;
  SetDefaults(&settings);
  settings.InterfaceKind = kind::kCom;
  for (const QStringList& args : {QStringList{"config", "get"}, QStringList{"dout", "set", "0x1"},
                                  QStringList{"watch", "--once"}}) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    EXPECT_EQ(RunCommandLine(QStringList{"qr360ctl"} + args, settings, outStream, errStream), 0)
        << args.join(' ').toStdString();
  }
  ExpectOneErrorPerStatus(3 * 3 + 20);
}

}  // namespace
