/*
 * Runs the connection dialog on a fake driver with a module model behind it. A test fills the
 * fields, presses Button1 and then compares three things: the panel text, the connection record
 * and the calls the fake driver noted. A successful attempt stores its values in the record, while
 * a failed one leaves the earlier address, rate and identification in place. The last test takes
 * the same path through the main window and its status bar. The fake driver's state is shared by
 * the whole process, so a test without the fixture resets it first.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Hlavni.h"
#include "connection/Pripojeni.h"
#include "simulator/Module.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QtPrinters.h"
#include "ui/StatusBar.h"

namespace {

// The record is handed over unconnected, so a test that needs an open connection has to call
// Initialise first. form_ is declared after bus_ and is therefore destroyed before the record it
// uses.
class ConnectionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.SetData(&bus_.data);
    form_.show();
  }
  template <typename T>
  T* Get(const char* name) {
    T* w = form_.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Panel() { return Get<QLabel>("Panel1")->text(); }
  void Pick(int kind) {
    Get<QComboBox>("ComboBox2")->setCurrentIndex(kind);
    // The handler is called explicitly, so the new layout does not depend on which combo box
    // signal the form listens to; activated, for one, is not emitted by setCurrentIndex.
    form_.ComboBox2Change();
  }
  void Initialise() { Get<QPushButton>("Button1")->click(); }

  InProcessModule bus_;
  TForm2 form_;
};

TEST_F(ConnectionDialogTest, ControlsAndTheirStartState) {
  EXPECT_EQ(form_.objectName(), "Form2");
  EXPECT_EQ(form_.windowTitle(), "Připojení modulu");
  EXPECT_EQ(form_.size(), QSize(592, 373));
  EXPECT_EQ(Get<QLabel>("Label5")->text(), "Komunikační rozhraní");
  EXPECT_EQ(Get<QLabel>("Label1")->text(), "Adresa připojeného modulu");
  EXPECT_EQ(Get<QLabel>("Label2")->text(), "Komunikační rychlost");
  EXPECT_EQ(Get<QLabel>("Label4")->text(), "Status připojení");
  EXPECT_EQ(Get<QPushButton>("Button1")->text(), "Inicializace připojení");
  EXPECT_EQ(Get<QPushButton>("Button2")->text(), "Cancel");
  auto* kinds = Get<QComboBox>("ComboBox2");
  ASSERT_EQ(kinds->count(), 5);
  EXPECT_EQ(kinds->itemText(4), "LAN konvertor QR-1380");
  EXPECT_FALSE(kinds->isEditable());
  auto* rates = Get<QComboBox>("ComboBox1");
  ASSERT_EQ(rates->count(), 9);
  EXPECT_EQ(rates->itemText(0), "600 Bd");
  EXPECT_EQ(rates->itemText(8), "115200 Bd");
  EXPECT_TRUE(rates->isEditable());
  EXPECT_EQ(rates->currentIndex(), 4);
  EXPECT_EQ(kinds->currentIndex(), 0);
  EXPECT_EQ(Get<QLabel>("Label3")->text(), "Číslo portu COMx");
  EXPECT_EQ(Get<QLineEdit>("Edit2")->text(), "1");
  EXPECT_FALSE(Get<QLineEdit>("Edit3")->isVisible());
  EXPECT_EQ(Panel(), "Připojení modulu dosud neinicializováno");
}

// Edit2 serves several kinds in turn: COM port, base address and IP address. Changing the kind
// refills it from the record, so the text typed before is lost, and 0x1000 appears as 1000h.
TEST_F(ConnectionDialogTest, ParameterLayoutFollowsTheChosenKind) {
  bus_.data.IsaBaseAddress = 0x1000;
  bus_.data.ConverterIpAddress = "10.0.0.5";
  Get<QLineEdit>("Edit2")->setText("typed");
  Pick(1);
  EXPECT_EQ(Get<QLabel>("Label3")->text(), "Bázová adresa KD-380");
  EXPECT_EQ(Get<QLineEdit>("Edit2")->text(), "1000h");
  Pick(2);
  EXPECT_FALSE(Get<QLineEdit>("Edit2")->isVisible());
  Pick(4);
  EXPECT_TRUE(Get<QLineEdit>("Edit4")->isVisible());
  EXPECT_EQ(Get<QLineEdit>("Edit2")->text(), "10.0.0.5");
  EXPECT_EQ(Get<QLabel>("Label6")->text(), "UDP port");
  EXPECT_EQ(Get<QLineEdit>("Edit3")->text(), "5000");
  EXPECT_EQ(Get<QLabel>("Label7")->text(), "UDP timeout");
  EXPECT_EQ(Get<QLineEdit>("Edit4")->text(), "100");
  EXPECT_EQ(bus_.data.InterfaceKind, 0);  // picking changes nothing in the record
}

TEST_F(ConnectionDialogTest, SuccessfulInitialisationStoresTheConnection) {
  Get<QLineEdit>("Edit2")->setText("3");
  Get<QComboBox>("ComboBox1")->setCurrentIndex(6);
  // The module must talk at the chosen rate, and a poked rate code takes effect only at the power
  // cycle. Index 6 in the list and code 6 in the register both mean 38400 Bd.
  bus_.module.Poke(qr360sim::reg::kBaudCode, 6);
  bus_.module.PowerCycle();
  Initialise();
  EXPECT_EQ(Panel(), "Připojení úspěšně inicializováno. Připojen modul   QR-360   v.1.00");
  EXPECT_EQ(bus_.data.Connected, 1);
  EXPECT_EQ(bus_.data.DriverHandle, fake::Driver().initHandle);
  EXPECT_EQ(bus_.data.ModuleIdent, "QR-360   v.1.00");
  EXPECT_EQ(bus_.data.ModuleAddress, 0);
  EXPECT_EQ(bus_.data.BaudRate, 38400u);
  EXPECT_EQ(bus_.data.StatusText, "V pořádku");
  EXPECT_EQ(bus_.data.ComPort, 3);
  EXPECT_EQ(fake::Driver().initValue, 3);
  // The third argument follows the rate: 5 here for 38400, 13 for 9600 in the test of a typed
  // rate.
  EXPECT_EQ(fake::Driver().setConfigArgs,
            (std::array<int32_t, 4>{fake::Driver().initHandle, 38400, 5, 2}));
}

// One row for each stage at which an attempt can stop. Done is expected only in the rows where
// Init has succeeded, because only then is there a handle to give back.
TEST_F(ConnectionDialogTest, FailureRowsLeaveTheEarlierConnectionValues) {
  struct Case {
    const char* name;
    // Runs last before the attempt, so a row can override the common setup, as the last row does
    // with the address.
    std::function<void()> arrange;
    QString panel;
    int doneCalls;
  };
  const Case cases[] = {
      {"bad input",
       [&] {
         Pick(4);
         Get<QLineEdit>("Edit2")->clear();
       },
       "Neplatná IP adresa", 0},
      {"Init failed", [] { fake::Driver().initResult = 4; },
       "Chyba inicializace připojení - chyba ovladače 4", 0},
      {"SetConfig failed", [] { fake::Driver().setConfigResult = 6; },
       "Chyba inicializace připojení - chyba ovladače 6", 1},
      {"identification failed", [&] { Get<QLineEdit>("Edit1")->setText("5"); }, "chyba ovladače 1",
       1},  // nobody answers at address 5: timeout, text alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset also drops the module's handler, so the model has to be attached again for each
    // row.
    fake::Reset();
    fake::AttachModule(bus_.module);
    SetDefaults(&bus_.data);
    // These values differ from what a successful attempt would store, so finding them unchanged
    // afterwards proves that the failure wrote none of them.
    bus_.data.ModuleAddress = 9;
    bus_.data.BaudRate = 1200;
    bus_.data.StatusText = "earlier";
    bus_.data.ModuleIdent = "earlier module";
    bus_.data.InitParams.fill(7);
    form_.FormShow();
    // The model answers at address 0 while the record says 9, so the field must be set after
    // FormShow.
    Get<QLineEdit>("Edit1")->setText("0");
    // The value Done hands back, which must end up in the record's DriverHandle.
    fake::Driver().doneHandleOut = 0x77;
    c.arrange();
    Initialise();
    EXPECT_EQ(Panel(), c.panel);
    EXPECT_EQ(bus_.data.Connected, 0);
    EXPECT_EQ(fake::Driver().Count("Done"), c.doneCalls);
    if (c.doneCalls) {
      EXPECT_EQ(bus_.data.DriverHandle, 0x77);
    }
    EXPECT_EQ(bus_.data.ModuleAddress, 9);
    EXPECT_EQ(bus_.data.BaudRate, 1200u);
    EXPECT_EQ(bus_.data.StatusText, "earlier");
    EXPECT_EQ(bus_.data.ModuleIdent, "earlier module");
    EXPECT_EQ(bus_.data.InitParams[3], 0);  // zeroed at every initialisation
  }
}

// The old connection is closed before the new input is checked. An invalid UDP port therefore
// still costs the user the working connection, while the status text and module name of the
// earlier success remain.
TEST_F(ConnectionDialogTest, ReinitialisingClosesTheOpenConnectionFirst) {
  Initialise();
  ASSERT_EQ(bus_.data.Connected, 1);
  const int32_t first = bus_.data.DriverHandle;
  fake::Driver().doneHandleOut = 0;
  Pick(4);
  // One of the values above 65535, the highest port accepted.
  Get<QLineEdit>("Edit3")->setText("70000");
  Initialise();
  EXPECT_EQ(Panel(), "Neplatný UDP port");
  EXPECT_EQ(fake::Driver().Count("Done"), 1);
  // Done must receive the handle of the first connection, which is why it was saved before the
  // second attempt.
  EXPECT_EQ(fake::Driver().doneHandleIn, first);
  EXPECT_EQ(bus_.data.Connected, 0);
  EXPECT_EQ(bus_.data.DriverHandle, 0);
  EXPECT_EQ(bus_.data.StatusText, "V pořádku");  // from the earlier success
  EXPECT_EQ(bus_.data.ModuleIdent, "QR-360   v.1.00");
}

// The list has entries 0 to 4, so this kind selects nothing and the index is -1. Stored in the
// eight-bit field, -1 becomes 255, and the attempt stops before any driver call.
TEST_F(ConnectionDialogTest, KindFiveFromTheSettingsFileIsUnknown) {
  bus_.data.InterfaceKind = kind::kLan;
  form_.FormShow();
  EXPECT_EQ(Get<QComboBox>("ComboBox2")->currentIndex(), -1);
  EXPECT_FALSE(Get<QLineEdit>("Edit2")->isVisible());
  Initialise();
  EXPECT_EQ(Panel(), "Neznámý typ rozhraní");
  EXPECT_EQ(bus_.data.InterfaceKind, 255);
  EXPECT_TRUE(fake::Driver().calls.empty());
}

// 300 is 256 + 44, so the low eight bits give 44, and the field is rewritten with the address
// really used.
TEST_F(ConnectionDialogTest, ModuleAddressIsCutToEightBits) {
  bus_.module.Poke(qr360sim::reg::kAddress, 44);
  bus_.module.PowerCycle();
  Get<QLineEdit>("Edit1")->setText("300");
  Initialise();
  EXPECT_EQ(Get<QLineEdit>("Edit1")->text(), "44");
  EXPECT_EQ(bus_.data.ModuleAddress, 44);
  // Letters count as address 0 and as port 1. The model still sits at 44, so this attempt is
  // checked only for the rewritten fields, not for a connection.
  Get<QLineEdit>("Edit1")->setText("abc");
  Get<QLineEdit>("Edit2")->setText("xyz");
  Initialise();
  EXPECT_EQ(Get<QLineEdit>("Edit1")->text(), "0");
  EXPECT_EQ(Get<QLineEdit>("Edit2")->text(), "1");  // COM port letters: port 1
}

// Accepted is exactly three hexadecimal digits followed by h, in either case of letter. Anything
// else, such as a missing h, a 0x prefix or four digits, falls back to 0x300, and the field then
// shows the value in use.
TEST_F(ConnectionDialogTest, IsaBaseAddressRule) {
  const struct {
    const char* typed;
    int32_t base;
    const char* shown;
  } cases[] = {{"2A0h", 0x2A0, "2A0h"},  {"2a0h", 0x2A0, "2A0h"},  {"2A0", 0x300, "300h"},
               {"0x2A0", 0x300, "300h"}, {"1000h", 0x300, "300h"}, {"xy0h", 0x300, "300h"},
               {"", 0x300, "300h"}};
  Pick(1);
  for (const auto& c : cases) {
    Get<QLineEdit>("Edit2")->setText(c.typed);
    Initialise();
    EXPECT_EQ(fake::Driver().initValue, c.base) << c.typed;
    EXPECT_EQ(bus_.data.IsaBaseAddress, c.base) << c.typed;
    EXPECT_EQ(Get<QLineEdit>("Edit2")->text(), c.shown) << c.typed;
  }
}

// Port and timeout also accept hexadecimal with $ or 0x: $10 is 16 and 0x20 is 32. An empty panel
// text in the table marks a row that must connect.
TEST_F(ConnectionDialogTest, UdpPortAndTimeoutChecks) {
  Pick(4);
  Get<QLineEdit>("Edit2")->setText("127.0.0.1");
  const struct {
    const char* port;
    const char* timeout;
    QString panel;
  } cases[] = {{"65535", "100", ""},
               {"65536", "100", "Neplatný UDP port"},
               {"-1", "100", "Neplatný UDP port"},
               {"", "100", "Neplatný UDP port"},
               {"5000", "x", "Neplatný UDP timeout"},
               {"$10", "0x20", ""}};
  for (const auto& c : cases) {
    // Cleared in each round, so a text left by an earlier success cannot satisfy the check.
    fake::Driver().initIpText.clear();
    Get<QLineEdit>("Edit3")->setText(c.port);
    Get<QLineEdit>("Edit4")->setText(c.timeout);
    Initialise();
    if (c.panel.isEmpty()) {
      EXPECT_EQ(bus_.data.Connected, 1) << c.port;
      EXPECT_EQ(fake::Driver().initIpText, "127.0.0.1");
      // Words 1 and 2 of the block passed to Init carry the port and the timeout.
      EXPECT_EQ(fake::Driver().initBlock[1], static_cast<int32_t>(bus_.data.ConverterUdpPort));
      EXPECT_EQ(fake::Driver().initBlock[2], static_cast<int32_t>(bus_.data.ConverterUdpTimeout));
      EXPECT_EQ(bus_.data.InitParams[0], 0);  // no address of the text is left behind
    } else {
      EXPECT_EQ(Panel(), c.panel) << c.port;
    }
  }
  // The last row is a valid one, so its values are what the record holds at the end.
  EXPECT_EQ(bus_.data.ConverterUdpPort, 16u);
  EXPECT_EQ(bus_.data.ConverterUdpTimeout, 32u);
}

TEST_F(ConnectionDialogTest, TypedRateTextMeans9600) {
  Get<QComboBox>("ComboBox1")->setEditText("12345");
  // A different rate in the record shows that 9600 comes from the rule for unlisted text and not
  // from the stored value.
  bus_.data.BaudRate = 600;
  Initialise();
  EXPECT_EQ(fake::Driver().setConfigArgs[1], 9600);
  EXPECT_EQ(fake::Driver().setConfigArgs[2], 13);
  EXPECT_EQ(bus_.data.BaudRate, 9600u);
}

TEST_F(ConnectionDialogTest, IdentificationFromThreeReplies) {
  fake::Driver().sendHandler = [](const int32_t* rq, int32_t* reply, int32_t& extra,
                                  int32_t& status) {
    const char* parts[] = {"ABCD", "EFGH", "1234"};
    // rq[2] is the step number, 0 to 2, and selects the four characters returned for it.
    for (int i = 0; i < 4; ++i) reply[i] = parts[rq[2]][i];
    extra = 0;
    status = 0;
    return 0;
  };
  Initialise();
  EXPECT_EQ(bus_.data.ModuleIdent, "ABCDEFGH v.1234");
  // Two blocks of four, the three characters " v." and four more make 15.
  EXPECT_EQ(bus_.data.ModuleIdent.size(), 15);
  EXPECT_EQ(Panel(), "Připojení úspěšně inicializováno. Připojen modul   ABCDEFGH v.1234");
}

TEST_F(ConnectionDialogTest, IdentifyStepsCarryByteOneOfThePreviousReply) {
  fake::Driver().sendHandler = [](const int32_t* rq, int32_t* reply, int32_t& extra,
                                  int32_t& status) {
    for (int i = 0; i < 4; ++i) reply[i] = 'A';
    extra = 0x40 + rq[2];  // a different extra value after each step
    status = 0;
    return 0;
  };
  Initialise();
  const auto& rq = fake::Driver().requests;
  ASSERT_EQ(rq.size(), 3u);
  EXPECT_EQ(rq[0][3], 0);     // nothing before the first reply
  EXPECT_EQ(rq[1][3], 0x40);  // the first reply's byte 1
  // The second reply's value, not the first one's 0x40: each step passes on the reply directly
  // before it.
  EXPECT_EQ(rq[2][3], 0x41);
}

TEST_F(ConnectionDialogTest, CharacterZeroShowsAsASpaceButStaysInTheRecord) {
  fake::Driver().sendHandler = [](const int32_t* rq, int32_t* reply, int32_t&, int32_t&) {
    // Step 1 delivers the middle four characters, which here are all zero.
    for (int i = 0; i < 4; ++i) reply[i] = rq[2] == 1 ? 0 : 'A';
    return 0;
  };
  Initialise();
  // The zeros are built with a count because a plain literal would end at the first one. On the
  // panel they become four spaces, followed by the one before "v.".
  EXPECT_EQ(bus_.data.ModuleIdent, QString("AAAA") + QString(4, QChar(0)) + " v.AAAA");
  EXPECT_EQ(Panel(), "Připojení úspěšně inicializováno. Připojen modul   AAAA     v.AAAA");
}

TEST(MainWindowConnection, StatusBarShowsTheRecordAfterTheDialog) {
  fake::Reset();
  // Declared before the window and so destroyed after it, since the driver still uses the model
  // while the window closes.
  qr360sim::Module module;
  module.Poke(qr360sim::reg::kAddress, 12);
  module.PowerCycle();
  fake::AttachModule(module);
  SetDriverDirectory(fake::FullDirectory());
  QTemporaryDir dir;
  TForm1 main(dir.filePath("W_qr360.ini"));
  main.show();
  // Must be set up before trigger, which does not return until the dialog is closed.
  WhenModal([](QDialog* shown) {
    auto* dialog = qobject_cast<TForm2*>(shown);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("Edit1")->setText("12");
    dialog->findChild<QPushButton*>("Button1")->click();
    dialog->findChild<QPushButton*>("Button2")->click();
  });
  main.findChild<QAction*>("Pipojen1")->trigger();
  EXPECT_EQ(main.StatusBar()->Text(0), " Modul  QR-360   v.1.00");
  EXPECT_EQ(main.StatusBar()->Text(1), " Adresa  12");
  EXPECT_EQ(main.StatusBar()->Text(2), " Rychlost  9600Bd");
  main.close();
  // Closing the main window releases the connection that the dialog opened.
  EXPECT_EQ(fake::Driver().Count("Done"), 1);
  SetDriverDirectory("");
}

}  // namespace
