// The calibration dialog on a module model in this process, and its hidden
// menu item in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Hlavni.h"
#include "calibration/Kalibrace.h"
#include "calibration/KalibraceTexts.h"
#include "common/StatusLine.h"
#include "simulator/Module.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/QtPrinters.h"

namespace {

using namespace texts::kalibrace;

// Heading of a calibration of input 0 in the log: 66 underscores, then the text. The closing line
// has the same 66 underscores.
const QString kHeadingLine = QString(66, u'_') + QStringLiteral(" Kalibrace vstupu 0");

// Gives each test a visible dialog bound to a connected module model. Members are destroyed in
// reverse order, so form_ goes before bus_, which holds the record that form_ was given.
class CalibrationDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an unconnected
    // record.
    ASSERT_TRUE(bus_.Connect());
    form_.SetData(&bus_.data);
    // Pauses are recorded instead of slept, which keeps the tests fast and lets them count the
    // measurements by their waits.
    form_.SetWait([this](int ms) { waits_.push_back(ms); });
    form_.show();
  }
  template <typename T>
  T* Find(const char* name) {
    T* w = form_.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(const char* button) { Find<QPushButton>(button)->click(); }
  // split keeps empty parts, so blank log lines count as entries. The indexes and sizes in the
  // tests rely on that.
  QStringList Log() { return Find<QPlainTextEdit>("Memo1")->toPlainText().split(u'\n'); }
  void Enter(const QString& text) { Find<QLineEdit>("Edit2")->setText(text); }
  void Kind(int index) { Find<QComboBox>("ComboBox1")->setCurrentIndex(index); }
  // A module whose every ReadChannel answers with these reply bytes.
  void ReplyToReadings(std::array<int32_t, 4> bytes, int32_t moduleStatus = 0) {
    // Replaces the handler, so the module model no longer answers until another handler is set.
    // The capture is by copy because the handler outlives this call. The driver result stays 0; a
    // module error travels separately in ms.
    fake::Driver().sendHandler = [=](const int32_t*, int32_t* rp, int32_t&, int32_t& ms) {
      for (int i = 0; i < 4; ++i) rp[i] = bytes[i];
      ms = moduleStatus;
      return 0;
    };
  }

  InProcessModule bus_;
  TForm6 form_;
  // The requested pauses in milliseconds, in call order.
  std::vector<int> waits_;
};

TEST_F(CalibrationDialogTest, FreshDialog) {
  EXPECT_EQ(form_.objectName(), "Form6");
  EXPECT_EQ(form_.windowTitle(), "Kalibrace vstupů");
  EXPECT_EQ(form_.size(), QSize(592, 373));
  const char* labels[][2] = {{"Label1", "Kalibrovaný vstup"},
                             {"Label5", "Kalibrovaný rozsah"},
                             {"Label2", "Zadaná hodnota [V, mA]"},
                             {"Label4", "Okamžitá hodnota"},
                             {"Label3", "Pokyn"}};
  for (auto& l : labels) EXPECT_EQ(Find<QLabel>(l[0])->text(), l[1]);
  const char* buttons[][2] = {{"Button1", "Kalibrace"},
                              {"Button2", "Potvrzení"},
                              {"Button4", "Zrušit"},
                              {"Button3", "Cancel"}};
  for (auto& b : buttons) EXPECT_EQ(Find<QPushButton>(b[0])->text(), b[1]);
  QComboBox* inputs = Find<QComboBox>("ComboBox2");
  EXPECT_FALSE(inputs->isEnabled());
  EXPECT_EQ(inputs->count(), 6);
  EXPECT_EQ(inputs->itemText(5), "vstup 5");
  EXPECT_EQ(inputs->currentText(), "vstup 0");
  QComboBox* kinds = Find<QComboBox>("ComboBox1");
  EXPECT_EQ(kinds->count(), 2);
  EXPECT_EQ(kinds->itemText(0), "napěťový");
  EXPECT_EQ(kinds->itemText(1), "proudový");
  EXPECT_EQ(kinds->currentIndex(), 0);
  EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), "0,0");
  EXPECT_TRUE(Find<QLineEdit>("Edit3")->text().isEmpty());
  EXPECT_TRUE(Find<QLineEdit>("Edit3")->isReadOnly());
  EXPECT_EQ(Log(), QStringList{kGreeting});
  EXPECT_EQ(form_.Step(), 0);
  QTimer* timer = Find<QTimer>("Timer1");
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 500);
  EXPECT_TRUE(fake::Driver().requests.empty());
}

// Full voltage run: Button1 starts it (step 1), the first Button2 confirms the shorted input, and
// the second confirms the entered reference and returns to step 0.
TEST_F(CalibrationDialogTest, CompletedVoltageCalibrationLog) {
  Click("Button1");
  EXPECT_EQ(form_.Step(), 1);
  Click("Button2");
  // The reference has to be applied between the two confirmations, because each one measures the
  // input as it is at that moment.
  bus_.module.input(0).volts = 5.0;
  Enter("5,0");
  Click("Button2");
  EXPECT_EQ(form_.Step(), 0);
  EXPECT_EQ(form_.StatusText(), " ");
  // One pause of 1000 ms for each of the two measured points.
  EXPECT_EQ(waits_, (std::vector<int>{1000, 1000}));
  EXPECT_EQ(Log(),
            (QStringList{kGreeting, "", kHeadingLine, "",
                         "Zkratuj napěťový vstup (svorky 27 a 28) a stiskni tlačítko "
                         "Potvrzení.",
                         "",
                         "Odstraň zkrat, připoj na vstup napětí v rozsahu 4-6V, zadej "
                         "hodnotu napětí a stiskni tlačítko Potvrzení.",
                         "", "Vstup zkalibrován (je nutno vypnout a zapnout napájení modulu).", "",
                         QString(66, u'_') + " ", "", kGreeting}));
}

TEST_F(CalibrationDialogTest, PointInCzechLocaleIsNotANumber) {
  Click("Button1");
  Click("Button2");
  Enter("5.0");
  const QStringList before = Log();
  Click("Button2");
  // Text that is no number ends the calibration with seven log lines: the hint about the decimal
  // separator, the cancellation and the closing block.
  EXPECT_EQ(Log().mid(before.size()),
            (QStringList{"Hodnota napětí musí být v rozsahu 4-6V. Pozor na desetinnou čárku resp. "
                         "tečku (nastaveno v systému).",
                         "", "Kalibrace vstupu zrušena !", "", kSeparator, "", kGreeting}));
  EXPECT_EQ(form_.Step(), 0);
  EXPECT_EQ(waits_.size(), 1u);  // nothing measured for the reference
  Enter("5,0");
  Click("Button2");  // idle: a new calibration must start with "Kalibrace"
  // The size is still the earlier one plus those seven lines, so the click in the idle state
  // logged nothing.
  EXPECT_EQ(Log().size(), before.size() + 7);
}

// The limits probed here differ from the ranges named in the messages: for voltage 1 and 10 pass
// while 0,99 and 10,01 fail; for current 25 passes while 25,01 and 0,5 fail.
TEST_F(CalibrationDialogTest, AcceptedWindowsOfTheEnteredValue) {
  const struct {
    int kind;
    const char* text;
    bool accepted;
  } cases[] = {{0, "3", true},  {0, "0,99", false}, {0, "10,01", false}, {0, "1", true},
               {0, "10", true}, {1, "25", true},    {1, "25,01", false}, {1, "0,5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The previous case left its reference on the input, and the first confirmation must measure
    // zero again.
    bus_.module.input(0).volts = 0;
    bus_.module.input(0).amps = 0;
    Kind(c.kind);
    Click("Button1");
    Click("Button2");
    // Voltage calibration runs through steps 1 and 2, current calibration through 11 and 12.
    ASSERT_EQ(form_.Step(), c.kind == 0 ? 2 : 12);
    // The applied reference stays the same in all cases, so the outcome depends on the entered
    // text alone.
    bus_.module.input(0).volts = 5.0;
    bus_.module.input(0).amps = 0.01;
    Enter(c.text);
    const int before = static_cast<int>(Log().size());
    Click("Button2");
    // In the accepted case a blank line comes first and the result is at index 1. In the rejected
    // case the message comes first and the cancellation is at index 2.
    const QStringList added = Log().mid(before);
    ASSERT_GE(added.size(), 3);
    if (c.accepted) {
      EXPECT_EQ(added.at(1), kCalibrated);
    } else {
      // A number outside the limits gets the short message, without the hint about the decimal
      // separator that unreadable text gets.
      EXPECT_EQ(added.first(), c.kind == 0 ? "Hodnota napětí musí být v rozsahu 4-6V."
                                           : "Hodnota proudu musí být v rozsahu 9-11mA.");
      EXPECT_EQ(added.at(2), kCancelled);
    }
    EXPECT_EQ(form_.Step(), 0);
  }
}

TEST_F(CalibrationDialogTest, CancelAfterTheStartLeavesTheNeutralPair) {
  Kind(1);
  // Filling the registers with 0x55 first proves that the values expected below were written by
  // the start and were not there already.
  for (int r = 19; r <= 22; ++r) bus_.module.Poke(r, 0x55);
  Click("Button1");
  ASSERT_EQ(form_.Step(), 11);
  const int sent = static_cast<int>(fake::Driver().requests.size());
  Click("Button4");
  EXPECT_EQ(form_.Step(), 0);
  // An unchanged request count means that cancelling sends nothing: the registers keep what the
  // start wrote.
  EXPECT_EQ(static_cast<int>(fake::Driver().requests.size()), sent);
  const auto& m = bus_.module.memory();
  EXPECT_EQ((std::array<uint8_t, 5>{m[0], m[19], m[20], m[21], m[22]}),
            (std::array<uint8_t, 5>{1, 16, 39, 0, 0}));
  EXPECT_EQ(Log().mid(Log().size() - 6),
            (QStringList{"", "Kalibrace vstupu zrušena !", "", kSeparator, "", kGreeting}));
  // Index 4 follows the greeting, a blank line, the heading and another blank line.
  EXPECT_EQ(Log().at(4), "Zkratuj proudový vstup (svorky 28 a 29) a stiskni tlačítko Potvrzení.");
}

// A reply holds the magnitude low byte first, the sign in bit 7 of byte 2 and the number of
// decimals in byte 3. For example 0xCE, 0xC2 is 0xC2CE = 49870, which with 4 decimals is 4,9870.
// Currents are shown in mA, so three decimals are used up: 12345 with 6 decimals becomes 12,345.
TEST_F(CalibrationDialogTest, LiveValue) {
  QLineEdit* edit3 = Find<QLineEdit>("Edit3");
  const struct {
    int kind;
    std::array<int32_t, 4> reply;
    const char* shown;
  } cases[] = {
      {0, {0xCE, 0xC2, 0x00, 4}, "4,9870"},  // 49870, 4 decimals
      {1, {100, 0, 0, 4}, "10,0"},           // 0.0100 A
      {1, {12, 0, 0x80, 1}, "-1200"},        // -1.2 A: fewer than 3 decimals, whole mA
      {1, {0x39, 0x30, 0, 6}, "12,345"},     // 0.012345 A
  };
  for (const auto& c : cases) {
    Kind(c.kind);
    ReplyToReadings(c.reply);
    fake::Driver().requests.clear();
    // The tick is called directly, so exactly one reading is made per case without waiting for the
    // 500 ms timer.
    form_.Timer1Timer();
    EXPECT_EQ(edit3->text(), c.shown);
    EXPECT_EQ(form_.StatusText(), StatusLine(kind::kCom, 0));
    ASSERT_EQ(fake::Driver().requests.size(), 1u);
    EXPECT_EQ(fake::Driver().requests[0], (std::array<int32_t, 8>{0, 0, 0, 0, 0, 0, 0, 0}));
  }
  EXPECT_TRUE(waits_.empty());

  // The driver call succeeds but the module reports status 24: the old value must disappear
  // instead of staying on display as if current.
  ReplyToReadings({}, 24);
  form_.Timer1Timer();
  EXPECT_TRUE(edit3->text().isEmpty());
  EXPECT_EQ(form_.StatusText(), StatusLine(kind::kCom, 24));

  bus_.data.Connected = 0;
  // A valid reply is on offer, so the empty field can only come from the cleared Connected flag.
  ReplyToReadings({0xCE, 0xC2, 0x00, 4});
  form_.Timer1Timer();
  EXPECT_TRUE(edit3->text().isEmpty());
  EXPECT_EQ(form_.StatusText(), texts::status::kNotConnected);
}

TEST_F(CalibrationDialogTest, TickAfterAFailedStartReplacesTheMessage) {
  // The handler is copied before it is replaced, so that the wrapper can still pass requests on to
  // the module model.
  auto inner = fake::Driver().sendHandler;
  fake::Driver().sendHandler = [inner](const int32_t* rq, int32_t* rp, int32_t& x, int32_t& ms) {
    const int32_t r = inner(rq, rp, x, ms);
    // Flipping one bit makes the comparison after a write fail, so the start gives up at step 0
    // and logs nothing.
    if (rq[1] == cmd::ReadRegister) rp[2] ^= 1;  // every read-back differs
    return r;
  };
  Click("Button1");
  EXPECT_EQ(form_.StatusText(), " Chyba zápisu do konfigurační paměti modulu.");
  EXPECT_EQ(form_.Step(), 0);
  EXPECT_EQ(Log(), QStringList{kGreeting});
  // The next successful reading puts its own status over the write error.
  form_.Timer1Timer();
  EXPECT_EQ(form_.StatusText(), StatusLine(kind::kCom, 0));
}

TEST_F(CalibrationDialogTest, VypisKalibraceUkoncenaAndCancelButton) {
  form_.VypisKalibraceUkoncena();
  // The greeting plus six appended lines: blank, cancellation, blank, separator, blank and a new
  // greeting.
  EXPECT_EQ(Log().size(), 7);
  EXPECT_EQ(Log().at(2), kCancelled);
  Click("Button3");
  EXPECT_FALSE(form_.isVisible());
  EXPECT_TRUE(fake::Driver().requests.empty());
}

// Triggering the item blocks in the modal dialog, so the checks are queued beforehand and run
// inside the dialog's own event loop.
TEST(CalibrationMenuItem, HiddenItemOpensTheDialogModallyWithTheRecord) {
  fake::Reset();
  QTemporaryDir dir;
  // The settings file lives in a temporary directory, which keeps the test away from real
  // settings.
  TForm1 main(dir.filePath("W_qr360.ini"));
  QAction* item = main.findChild<QAction*>("Kalibracevstup1");
  ASSERT_NE(item, nullptr);
  TForm6* opened = nullptr;
  TData* given = nullptr;
  bool modal = false;
  QTimer::singleShot(0, [&] {
    opened = qobject_cast<TForm6*>(QApplication::activeModalWidget());
    if (opened == nullptr) return;
    // The dialog is examined while it is open; after trigger returns, the pointer is only compared
    // with null.
    given = opened->Data();
    modal = opened->isModal();
    // Closing the dialog ends the modal loop and lets trigger return.
    opened->findChild<QPushButton*>("Button3")->click();
  });
  item->trigger();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(given, main.Data());
  EXPECT_TRUE(modal);
  EXPECT_FALSE(item->isVisible());
}

}  // namespace
