// The three settings items of the main menu open their dialogs modally with
// the record; right after start each shows the defaults of the image.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/Hlavni.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QtPrinters.h"

namespace {

// A missing button counts as a failure and then reads as unchecked, so the remaining expectations
// still run instead of dereferencing null. An EXPECT_FALSE on a missing button would pass, but the
// test fails here all the same.
bool Checked(QWidget* dialog, const QString& name) {
  auto* button = dialog->findChild<QAbstractButton*>(name);
  EXPECT_NE(button, nullptr) << name.toStdString();
  return button && button->isChecked();
}

TEST(SettingsMenuTest, EachItemOpensItsDialogShowingTheDefaults) {
  fake::Reset();
  QTemporaryDir dir;
  TForm1 main(dir.filePath("W_qr360.ini"));
  const struct {
    const char* item;
    const char* form;
    const char* caption;
    std::function<void(QWidget*)> showsDefaults;
  } cases[] = {
      {"NastavAIN1", "Form13", "Nastavení analogových vstupů",
       [](QWidget* d) {
         EXPECT_EQ(d->findChild<QComboBox*>("ComboBox1")->currentText(), "+/- 2V");
       }},
      {"Internteplomr1", "Form4", " Nastavení interního teploměru",
       [](QWidget* d) {
         EXPECT_FALSE(Checked(d, "RadioButton1"));
         EXPECT_TRUE(Checked(d, "RadioButton2"));  // "zapnuto"
         EXPECT_FALSE(Checked(d, "RadioButton3"));
         EXPECT_TRUE(Checked(d, "RadioButton4"));  // "°C"
       }},
      {"NastavDIO1", "Form14", "Nastavení digitálních vstupů/výstupů",
       [](QWidget* d) {
         // The first 64 boxes must be ticked and the last 32 clear: 64 expects true, 65 false. The
         // streamed k tells which box differs.
         for (int k = 1; k <= 96; ++k) {
           EXPECT_EQ(Checked(d, QStringLiteral("CheckBox%1").arg(k)), k <= 64) << k;
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    bool seen = false;
    // Set up before trigger(), because the item opens its dialog modally and control comes back
    // here after it has closed. Without `seen`, an item that opened nothing would skip these
    // expectations unnoticed.
    WhenModal([&](QDialog* dialog) {
      seen = true;
      EXPECT_EQ(dialog->objectName(), c.form);
      EXPECT_EQ(dialog->windowTitle(), c.caption);
      EXPECT_EQ(dialog->parentWidget(), &main);
      c.showsDefaults(dialog);
    });
    main.findChild<QAction*>(c.item)->trigger();
    EXPECT_TRUE(seen);
    // The search is recursive from the dialog's parent, checked above to be `main`, so a dialog
    // merely hidden on closing would still be counted.
    EXPECT_EQ(main.findChildren<QDialog*>().size(), 0);  // destroyed when closed
  }
  // Looking at the dialogs must have no effect: the settings still equal the defaults and no
  // "Send" reached the driver.
  EXPECT_EQ(main.Data()->Config, DefaultConfig());
  EXPECT_EQ(fake::Driver().Count("Send"), 0);
}

}  // namespace
