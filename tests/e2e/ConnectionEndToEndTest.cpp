// The connection dialog and the address and baud rate dialog, with the real
// driver libraries and qr360-sim, as a user of scripts/run would use them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/Dekl.h"
#include "config/NastavAdr.h"
#include "connection/Pripojeni.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SimulatorTest.h"

namespace {

// Fills in the real dialogs field by field, clicks their buttons and checks the status texts
// against the simulator. Connect builds a fresh TForm2 each time, and that form is gone when it
// returns, so the connection state lives on only in data_. TForm12 works on that same data_, which
// is why the second test has to connect before it opens that form.
class ConnectionEndToEnd : public SimulatorTest {
 protected:
  // Connects through the dialog; returns its status panel.
  QString Connect(int kind, const QString& address, int rateIndex) {
    TForm2 form;
    form.SetData(&data_);
    form.show();
    form.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(kind);
    form.ComboBox2Change();
    // Edit2 means something different for each kind: "1" for kind 0, the IP address for kind 4.
    if (kind == 0) form.findChild<QLineEdit*>("Edit2")->setText("1");
    if (kind == 4) {
      form.findChild<QLineEdit*>("Edit2")->setText("127.0.0.1");
      form.findChild<QLineEdit*>("Edit3")->setText(QString::number(sim_.UdpPort()));
      form.findChild<QLineEdit*>("Edit4")->setText("200");
    }
    form.findChild<QLineEdit*>("Edit1")->setText(address);
    form.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(rateIndex);
    form.findChild<QPushButton*>("Button1")->click();
    return form.findChild<QLabel*>("Panel1")->text();
  }
};

TEST_F(ConnectionEndToEnd, ConnectsOverComAndOverTheLanConverter) {
  for (int kind : {0, 4}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Connect(kind, "0", 4),
              "Připojení úspěšně inicializováno. Připojen modul   QR-360   v.1.00");
    EXPECT_EQ(data_.Connected, 1);
    EXPECT_EQ(data_.ModuleIdent, "QR-360   v.1.00");
  }
}

TEST_F(ConnectionEndToEnd, NewAddressAndRateAfterAPowerCycle) {
  // Starting unconnected makes the check after Connect proof that the dialog itself set Connected.
  ASSERT_EQ(data_.Connected, 0);
  Connect(0, "0", 4);
  ASSERT_EQ(data_.Connected, 1);
  {
    TForm12 form;
    form.SetData(&data_);
    form.show();
    form.findChild<QLineEdit*>("Edit1")->setText("23");
    form.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(7);  // 57600 Bd
    form.findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(form.StatusText(), " Konfigurace zapsána.");
  }
  // The written address and rate take effect only with this power cycle. After it, address 0 at
  // index 4 fails and address 23 at index 7 connects.
  EXPECT_EQ(sim_.Command("power"), "ok");
  EXPECT_EQ(Connect(0, "0", 4), "Modul neodpovídá");  // the old address no longer answers
  EXPECT_EQ(Connect(0, "23", 7),
            "Připojení úspěšně inicializováno. Připojen modul   QR-360   v.1.00");
  TForm12 form;
  form.SetData(&data_);
  form.show();
  // Emptied first, so that the "23" checked below can only have been read from the module.
  form.findChild<QLineEdit*>("Edit1")->clear();
  form.findChild<QPushButton*>("Button2")->click();
  EXPECT_EQ(form.StatusText(), " Konfigurace přečtena.");
  EXPECT_EQ(form.findChild<QLineEdit*>("Edit1")->text(), "23");
  EXPECT_EQ(form.findChild<QComboBox*>("ComboBox1")->currentIndex(), 7);
}

}  // namespace
