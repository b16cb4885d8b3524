/*
 * Drives the dialog for the module's address and baud rate by setting its widgets and clicking its
 * buttons, with a module simulated in the same process behind a fake driver. Values pass through
 * three places: the widgets, the dialog's own image, and the configuration in the connection
 * record that OK stores to. The tests check which of these each button changes, and read memory
 * cells 62 (baud code) and 63 (address) as the module's side. Counting the driver's "Send" calls
 * shows whether a click caused any traffic.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/NastavAdr.h"
#include "simulator/Module.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/QtPrinters.h"

namespace {

class AddressDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a bus that did
    // not connect.
    ASSERT_TRUE(bus_.Connect());
    form_.SetData(&bus_.data);
    form_.show();
  }
  QLineEdit* Edit1() { return form_.findChild<QLineEdit*>("Edit1"); }
  QComboBox* Rates() { return form_.findChild<QComboBox*>("ComboBox1"); }
  void Click(const char* button) { form_.findChild<QPushButton*>(button)->click(); }

  // Declared before the form, so destroyed after it: the form is given a pointer to this object's
  // data.
  InProcessModule bus_;
  TForm12 form_;
};

TEST_F(AddressDialogTest, ControlsAndStartState) {
  EXPECT_EQ(form_.objectName(), "Form12");
  EXPECT_EQ(form_.windowTitle(), "Nastavení komunikační adresy a rychlosti");
  EXPECT_EQ(form_.findChild<QLabel*>("Label1")->text(), "Adresa modulu  (0-255)");
  EXPECT_EQ(form_.findChild<QLabel*>("Label2")->text(), "Komunikační rychlost");
  const char* buttons[][2] = {
      {"Button1", "Zapsat"}, {"Button2", "Přečíst"}, {"Button3", "Ok"}, {"Button4", "Cancel"}};
  for (auto& b : buttons) EXPECT_EQ(form_.findChild<QPushButton*>(b[0])->text(), b[1]);
  EXPECT_FALSE(Rates()->isEditable());
  EXPECT_EQ(Edit1()->text(), "1");  // the record's image: address 1, 9600 Bd
  EXPECT_EQ(Rates()->currentIndex(), 4);
  EXPECT_EQ(form_.StatusText(), " ");
}

TEST_F(AddressDialogTest, AddressCheck) {
  const struct {
    const char* text;
    bool valid;
    uint8_t address;
  } cases[] = {{"0", true, 0},    {"255", true, 255}, {"007", true, 7}, {"-1", false, 1},
               {"256", false, 1}, {"", false, 1},     {"abc", false, 1}};
  for (const auto& c : cases) {
    TConfig image = DefaultConfig();
    // Code 2 differs from the selected index 6, so a refused address such as "256" must leave both
    // fields alone: address 1 and code 2.
    image.BaudCode = 2;
    Edit1()->setText(c.text);
    Rates()->setCurrentIndex(6);
    EXPECT_EQ(form_.PrectiOkno(image),
              c.valid ? QString(" ") : QString(" Adresa modulu musí být v rozsahu 0-255."))
        << c.text;
    EXPECT_EQ(image.Address, c.address) << c.text;
    EXPECT_EQ(image.BaudCode, c.valid ? 6 : 2) << c.text;
  }
}

TEST_F(AddressDialogTest, OkWithoutConnectionStoresTheValues) {
  bus_.data.Connected = 0;
  Edit1()->setText("42");
  Rates()->setCurrentIndex(8);
  Click("Button3");
  EXPECT_EQ(bus_.data.Config.Address, 42);
  EXPECT_EQ(bus_.data.Config.BaudCode, 8);
  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(fake::Driver().Count("Send"), 0);
}

TEST_F(AddressDialogTest, OkWithABadValueStoresNothingButCloses) {
  Edit1()->setText("300");
  Click("Button3");
  EXPECT_EQ(bus_.data.Config, DefaultConfig());
  EXPECT_FALSE(form_.isVisible());
}

TEST_F(AddressDialogTest, ReadThenCancelLeavesTheRecordsImage) {
  // Only the module's cell changes. The 77 must reach the edit field and the form's image by the
  // read, while the record keeps its defaults after Cancel.
  bus_.module.Poke(63, 77);
  Click("Button2");
  EXPECT_EQ(Edit1()->text(), "77");
  EXPECT_EQ(form_.StatusText(), " Konfigurace přečtena.");
  EXPECT_EQ(form_.Image().Address, 77);
  Click("Button4");
  EXPECT_EQ(bus_.data.Config, DefaultConfig());
  EXPECT_FALSE(form_.isVisible());
}

TEST_F(AddressDialogTest, ReportedBaudCodeAboveEightSelectsNoRate) {
  bus_.module.Poke(62, 9);
  Click("Button2");
  EXPECT_EQ(Rates()->currentIndex(), -1);
  // Counted after the read, so the comparison below covers the refused write alone.
  const int sends = fake::Driver().Count("Send");
  Click("Button1");
  EXPECT_EQ(form_.StatusText(), " Komunikační rychlost musí být v rozsahu 600Bd-115200Bd.");
  EXPECT_EQ(fake::Driver().Count("Send"), sends);  // nothing written
  Rates()->setCurrentIndex(5);
  Click("Button1");
  EXPECT_EQ(form_.StatusText(), " Konfigurace zapsána.");
  EXPECT_EQ(bus_.module.memory()[62], 5);
}

TEST_F(AddressDialogTest, WithoutConnectionReadAndWriteOnlySaySo) {
  bus_.data.Connected = 0;
  Edit1()->setText("12");
  for (const char* b : {"Button1", "Button2"}) {
    form_.FormShow();
    Edit1()->setText("12");
    Click(b);
    EXPECT_EQ(form_.StatusText(), " Připojení k modulu není inicializováno.");
    EXPECT_EQ(Edit1()->text(), "12");
  }
  EXPECT_EQ(fake::Driver().Count("Send"), 0);
}

// The inner handler is copied before being replaced, so the new one can still pass each command
// on. Extra clicks are made during the first send only. Were they obeyed, a read or second write
// would raise the count above four, and Cancel would hide the form.
TEST_F(AddressDialogTest, ClicksDuringARunningTransferAreIgnored) {
  auto inner = fake::Driver().sendHandler;
  int clicks = 0;
  fake::Driver().sendHandler = [&, inner](const int32_t* rq, int32_t* rp, int32_t& x, int32_t& ms) {
    // The window processes messages between commands: a user's click arrives now.
    if (clicks++ == 0) {
      EXPECT_TRUE(form_.TransferRunning());
      Click("Button2");
      Click("Button1");
      Click("Button4");
    }
    return inner(rq, rp, x, ms);
  };
  Click("Button1");
  EXPECT_EQ(form_.StatusText(), " Konfigurace zapsána.");
  EXPECT_EQ(fake::Driver().Count("Send"), 4);  // two writes, two read-backs: nothing more
  EXPECT_TRUE(form_.isVisible());
}

}  // namespace
