/*
 * Covers small matters of daily use: status bar panels that widen for their text, what Return and
 * Escape do in a settings dialog, and Qt's own texts in Czech. The key tests share a fixture that
 * connects the in-process module before the dialog gets its record, then count the fake driver's
 * Send calls to tell whether a key led to an exchange.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "config/NastavAdr.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/QtPrinters.h"
#include "ui/QtTranslations.h"
#include "ui/StatusBar.h"

namespace {

TEST(StatusBarPanels, GrowToShowTheirWholeText) {
  TStatusBar bar({140, 80, 120, 50});
  const QString texts[] = {" Modul  QR-360   v.1.00", " Adresa  255", " Rychlost  115200Bd",
                           " Připojení modulu dosud neinicializováno"};
  for (int i = 0; i < 4; ++i) {
    bar.SetText(i, texts[i]);
    const int textWidth = bar.fontMetrics().horizontalAdvance(texts[i]);
    EXPECT_GE(bar.PanelWidth(i), textWidth) << i;
  }
  // Panel 1 may have grown for the longer text, so this also shows that a panel shrinks back.
  bar.SetText(1, " A");
  EXPECT_EQ(bar.PanelWidth(1), 80);  // the given width stays the minimum
}

class EnterKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    form_.SetData(&bus_.data);
    form_.show();
    // setFocus gives a widget real focus only in the active window.
    QApplication::setActiveWindow(&form_);
  }
  void PressEnterOn(QWidget* w) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
  }
  InProcessModule bus_;
  TForm12 form_;
};

TEST_F(EnterKeyTest, PressesTheFocusedButton) {
  PressEnterOn(form_.findChild<QPushButton*>("Button2"));  // Přečíst
  // The count is still 0 after Connect, so both calls belong to this one read.
  EXPECT_EQ(fake::Driver().Count("Send"), 2);
  EXPECT_EQ(form_.StatusText(), " Konfigurace přečtena.");
}

TEST_F(EnterKeyTest, InAnEditSendsNothing) {
  auto* edit = form_.findChild<QLineEdit*>("Edit1");
  edit->setText("42");
  PressEnterOn(edit);
  EXPECT_EQ(fake::Driver().Count("Send"), 0);
  EXPECT_TRUE(form_.isVisible());
}

TEST_F(EnterKeyTest, EscapeStillCloses) {
  QTest::keyClick(&form_, Qt::Key_Escape);
  EXPECT_FALSE(form_.isVisible());
}

TEST(QtTranslations, QtsOwnTextsInCzech) {
  QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
  const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
  // Taken out before the checks, so that a failing check leaves no translation installed for later
  // tests.
  QCoreApplication::removeTranslator(translator);
  delete translator;
  EXPECT_NE(undo, "&Undo");
  EXPECT_FALSE(undo.isEmpty());
}

}  // namespace
