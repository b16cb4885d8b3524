/*
 * Drives the live value windows against an in-process module and reads back labels, status text
 * and the module's own state. The fixture connects the record and sets known input values first.
 * Open then hands the record over before showing the window, because the window takes the module
 * address when it is shown. Ticks are made by calling Timer1Timer directly, so they happen at a
 * known point and not when the timer is due. The menu test instead opens the windows through the
 * main window, on that window's own record.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/Hlavni.h"
#include "live/OkamAIN.h"
#include "live/OkamDIN.h"
#include "live/OkamDOUT.h"
#include "live/StatReg.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/LiveLabels.h"
#include "tests/support/ModuleIntercept.h"
#include "tests/support/QtPrinters.h"

namespace {

class LiveWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    for (uint8_t r : {33, 36, 39, 42}) bus_.module.Poke(r, 0);  // levels as they are
    bus_.module.input(0).volts = 4.5;
    bus_.module.internalCelsius = 21.87;
  }
  template <typename Form>
  std::unique_ptr<Form> Open() {
    auto form = std::make_unique<Form>();
    form->SetData(&bus_.data);
    form->show();
    return form;
  }

  InProcessModule bus_;
};

TEST_F(LiveWindowsTest, WindowsNamesCaptionsSizesAndTimers) {
  // These windows get no record, so the table checks what the constructors alone set up.
  const struct {
    std::unique_ptr<TRecordDialog> form;
    const char *name, *caption;
    QSize size;
    int interval;  // 0: no timer
  } windows[] = {
      {std::make_unique<TForm3>(), "Form3", "Okamžité hodnoty analogových vstupů", {375, 164}, 500},
      {std::make_unique<TForm11>(),
       "Form11",
       "Okamžité hodnoty digitálních vstupů",
       {436, 282},
       100},
      {std::make_unique<TForm15>(), "Form15", "Status registr", {400, 276}, 500},
      {std::make_unique<TForm9>(), "Form9", "Zápis na digitální výstupy", {410, 271}, 0},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(w.form->objectName(), w.name);
    EXPECT_EQ(w.form->windowTitle(), w.caption);
    EXPECT_EQ(w.form->size(), w.size);
    // Equal limits fix the size: the user cannot resize the window.
    EXPECT_EQ(w.form->minimumSize(), w.form->maximumSize());
    auto* timer = w.form->findChild<QTimer*>("Timer1");
    ASSERT_EQ(timer != nullptr, w.interval != 0);
    if (timer) {
      EXPECT_EQ(timer->interval(), w.interval);
      EXPECT_TRUE(timer->isActive());  // running from creation
    }
  }
  TForm3 ain;
  const char* ainTexts[][2] = {{"Label9", "Hodnota"},
                               {"Label1", "Vstup 0"},
                               {"Label2", "Interní teplota"},
                               {"Label18", "0"},
                               {"Label3", "0"}};
  for (auto& t : ainTexts) EXPECT_EQ(Text(ain, t[0]), t[1]);
  EXPECT_EQ(ain.findChild<QLabel*>("Label18")->parent()->objectName(), "Panel1");
  EXPECT_EQ(ain.findChild<QLabel*>("Label3")->parent()->objectName(), "Panel2");
  EXPECT_EQ(ain.findChild<QPushButton*>("Button1")->text(), "Cancel");

  TForm11 din;
  TForm15 status;
  EXPECT_EQ(Text(din, "Label1"), "DIN0");
  EXPECT_EQ(Text(din, "Label32"), "DIN31");
  EXPECT_EQ(Text(status, "Label7"), "ERR24");
  EXPECT_EQ(Text(status, "Label32"), "---");
  for (QWidget* w : {static_cast<QWidget*>(&din), static_cast<QWidget*>(&status)}) {
    EXPECT_EQ(States(*w), QString(32, u'0'));
    EXPECT_EQ(w->findChild<QLabel*>("Label40")->parent()->objectName(), "Panel1");
    EXPECT_EQ(w->findChild<QLabel*>("Label57")->parent()->objectName(), "Panel4");
    // Each state on the row of its name: DIN9 / bit 9 beside Label10.
    const QWidget* state = w->findChild<QLabel*>("Label42");
    const QWidget* name = w->findChild<QLabel*>("Label10");
    // A label's own y() is relative to its parent, and state labels sit in panels, so both
    // positions are first mapped to the window.
    EXPECT_EQ(state->mapTo(w, QPoint(0, 0)).y(), name->mapTo(w, QPoint(0, 0)).y());
  }
  EXPECT_EQ(status.findChild<QPushButton*>("Button2")->text(), "Vynulovat");

  TForm9 dout;
  const auto boxes = dout.findChildren<QCheckBox*>();
  ASSERT_EQ(boxes.size(), 32);
  for (int n = 0; n < 32; ++n) {
    // Boxes count from 1 and outputs from 0: CheckBox32 must read DOUT31.
    auto* box = dout.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n + 1));
    EXPECT_EQ(box->text(), QStringLiteral("DOUT%1").arg(n));
    EXPECT_FALSE(box->isChecked());
  }
  EXPECT_EQ(dout.findChild<QPushButton*>("Button1")->text(), "Zapsat");
  EXPECT_EQ(dout.findChild<QPushButton*>("Button2")->text(), "Cancel");
}

TEST_F(LiveWindowsTest, AnalogWindowShowsTheValuesOfATick) {
  auto form = Open<TForm3>();
  form->Timer1Timer();
  // The voltage has four decimals and the temperature one, so 21.87 is rounded to 21,9.
  EXPECT_EQ(Text(*form, "Label18"), "4,5000 V");
  EXPECT_EQ(Text(*form, "Label3"), "21,9 °C");
  EXPECT_EQ(Status(*form), " chyba ovladače 0");
  EXPECT_TRUE(form->findChild<QTimer*>("Timer1")->isActive());

  // A non-zero result becomes the status of that exchange, while 0 lets the module answer. Here
  // one kind of request is refused with 24 and the others go through.
  InterceptModule([](const int32_t* rq) { return rq[2] == 16 ? 24 : 0; });
  // The input changes so that the old text proves something: with 4.5 V still there, a tick that
  // wrongly took the value would look the same.
  bus_.module.input(0).volts = 1.0;
  form->Timer1Timer();
  EXPECT_EQ(Text(*form, "Label18"), "4,5000 V");  // the whole tick is dropped
  EXPECT_EQ(Status(*form), " chyba ovladače 24");
  EXPECT_TRUE(form->findChild<QTimer*>("Timer1")->isActive());
}

TEST_F(LiveWindowsTest, CancelStopsTheAnalogTimerAlsoInsideATick) {
  auto form = Open<TForm3>();
  auto* timer = form->findChild<QTimer*>("Timer1");
  auto* cancel = form->findChild<QPushButton*>("Button1");
  // Cancel arrives while the tick lets messages through, before the values.
  InterceptModule([&](const int32_t* rq) {
    // Request 102 reads the register given in rq[4]. The click is queued, not called, so it runs
    // when the tick processes events and not in the middle of the driver call.
    if (rq[1] == 102 && rq[3 + 1] == 31)
      QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
    return 0;
  });
  form->Timer1Timer();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(Text(*form, "Label18"), "4,5000 V");  // the tick itself ran to its end
  // All four exchanges of this first tick were made, although Cancel came partway through.
  EXPECT_EQ(fake::Driver().Count("Send"), 4);

  // The same button with no tick running must stop the timer as well.
  auto again = Open<TForm3>();
  again->findChild<QPushButton*>("Button1")->click();
  EXPECT_FALSE(again->isVisible());
  EXPECT_FALSE(again->findChild<QTimer*>("Timer1")->isActive());
}

TEST_F(LiveWindowsTest, InputsWindowShowsTheLevelsAtTheRecordsAddress) {
  // States lists bit 0 first, so bits 0, 15 and 24 to 31 become ones at the same positions,
  // counted from the left.
  bus_.module.dinLevels = 0xFF008001;
  auto form = Open<TForm11>();
  form->Timer1Timer();
  EXPECT_EQ(States(*form), "10000000000000010000000011111111");
  EXPECT_EQ(Status(*form), " chyba ovladače 0");

  bus_.data.ModuleAddress = 5;  // taken when the window is shown
  auto other = Open<TForm11>();
  other->Timer1Timer();
  // The first word of a request is the module address. Nobody answers at 5, so the states keep
  // their initial zeros and the status is 1.
  EXPECT_EQ(fake::Driver().requests.back()[0], 5);
  EXPECT_EQ(States(*other), QString(32, u'0'));
  EXPECT_EQ(Status(*other), " chyba ovladače 1");
}

TEST_F(LiveWindowsTest, StatusWindowShowsAndClearsTheRegister) {
  // Bits 6 and 31 are set, which gives a one in the seventh place and in the last.
  bus_.module.status = 0x80000040;
  auto form = Open<TForm15>();
  form->Timer1Timer();
  EXPECT_EQ(States(*form), "00000010000000000000000000000001");
  form->findChild<QPushButton*>("Button2")->click();
  EXPECT_EQ(bus_.module.status, 0u);
  EXPECT_EQ(Status(*form), " chyba ovladače 0");  // a successful clear shows nothing new
  // The click clears the module's register but leaves the labels alone; they follow on the next
  // tick, which reads the register again.
  EXPECT_EQ(States(*form), "00000010000000000000000000000001");
  form->Timer1Timer();
  EXPECT_EQ(States(*form), QString(32, u'0'));
}

TEST_F(LiveWindowsTest, OutputsWindowWritesTheTickedBoxes) {
  auto form = Open<TForm9>();
  form->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
  form->findChild<QCheckBox*>("CheckBox32")->setChecked(true);
  form->findChild<QPushButton*>("Button1")->click();
  // CheckBox1 is bit 0 and CheckBox32 bit 31, together 0x80000001.
  EXPECT_EQ(bus_.module.DoutLogical(), 0x80000001u);
  EXPECT_EQ(Status(*form), " Data zapsána");
  EXPECT_TRUE(form->findChild<QCheckBox*>("CheckBox32")->isChecked());
}

TEST_F(LiveWindowsTest, MenuOpensANewModalWindowWithTheRecordEachTime) {
  QTemporaryDir dir;
  TForm1 main(dir.filePath("W_qr360.ini"));
  const struct {
    const char *action, *form;
  } items[] = {{"OkamAIN2", "Form3"},
               {"OkamDIN2", "Form11"},
               {"OkamDOUT1", "Form9"},
               {"Statusregistr1", "Form15"}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.action);
    // The second round shows that the item works again after its first window has been destroyed.
    for (int opening = 0; opening < 2; ++opening) {
      QPointer<TRecordDialog> seen;
      bool opened = false;
      // Set up before the trigger, because trigger() returns only when the modal window closes;
      // the timer fires inside that window's event loop.
      QTimer::singleShot(0, [&] {
        seen = qobject_cast<TRecordDialog*>(QApplication::activeModalWidget());
        // Without a window, opened stays false and the check after the trigger reports it, instead
        // of a null pointer being used here.
        if (!seen) return;
        opened = true;
        EXPECT_EQ(seen->objectName(), item.form);
        EXPECT_EQ(seen->Data(), main.Data());
        seen->close();
      });
      main.findChild<QAction*>(item.action)->trigger();
      EXPECT_TRUE(opened);
      EXPECT_TRUE(seen.isNull());  // destroyed when it closed
    }
  }
}

}  // namespace
