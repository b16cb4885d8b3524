/*
 * Follows the main window from start to close: its menus and status bar, the settings it loads,
 * and the end, where the file is saved, Done is called if there is a connection, and the record
 * goes away. TForm1 is built on a settings path in a temporary directory of the test's own. Where
 * a test needs a connection, it calls DriverInit and writes the handle and Connected into the
 * record by hand, then uses the fake driver's Done count to see how the connection was ended.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include "app/Hlavni.h"
#include "live/OkamDIN.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/FakeDriverTest.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFiles.h"
#include "ui/StatusBar.h"

namespace {

class MainWindowTest : public FakeDriverTest {
 protected:
  QTemporaryDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  QString ini_ = dir_.filePath("W_qr360.ini");
};

// Keeps the order of the actions, so comparing the lists also checks the order of the menu.
QStringList Names(const QList<QAction*>& actions) {
  QStringList names;
  for (QAction* a : actions) names << a->objectName();
  return names;
}

TEST_F(MainWindowTest, WindowMenuAndStatusBar) {
  TForm1 form(ini_);
  EXPECT_EQ(form.objectName(), "Form1");
  EXPECT_EQ(form.windowTitle(), " QR-360  (v.1.00)  -  nastavení modulu");
  EXPECT_EQ(form.size(), QSize(600, 400));

  QMenuBar* bar = form.findChild<QMenuBar*>("MainMenu1");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Names(bar->actions()),
            (QStringList{"Pipojen1", "Nastaven1", "Okamithodnoty1", "Konec2"}));
  QStringList captions;
  for (QAction* a : bar->actions()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"&Připojení", "&Nastavení", "&Okamžité hodnoty", "&Konec"}));

  const struct {
    const char* menu;
    QStringList names;
    QStringList captions;
  } submenus[] = {
      {"Nastaven1",
       {"AdresaRychlost1", "NastavAIN1", "Internteplomr1", "NastavDIO1", "Kalibracevstup1"},
       {"Adresa, rychlost", "Analogové vstupy", "Interní teploměr", "Digitální vstupy/výstupy",
        "Kalibrace vstupů"}},
      {"Okamithodnoty1",
       {"OkamAIN2", "OkamDIN2", "OkamDOUT1", "Statusregistr1"},
       {"Analogové vstupy", "Digitální vstupy", "Digitální výstupy", "Status registr"}},
  };
  for (const auto& s : submenus) {
    QMenu* menu = form.findChild<QMenu*>(s.menu);
    ASSERT_NE(menu, nullptr) << s.menu;
    EXPECT_EQ(Names(menu->actions()), s.names);
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    EXPECT_EQ(texts, s.captions);
  }
  // The calibration item is hidden but not removed, which is why the list of names above still
  // contains it.
  for (QAction* a : form.findChildren<QAction*>()) {
    EXPECT_EQ(a->isVisible(), a->objectName() != "Kalibracevstup1")
        << a->objectName().toStdString();
  }

  TStatusBar* status = form.findChild<TStatusBar*>("StatusBar1");
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(status->PanelCount(), 4);
  const int widths[] = {140, 80, 120, 50};
  const char* texts[] = {" Modul", " Adresa", " Rychlost", ""};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(status->PanelWidth(i), widths[i]);
    EXPECT_EQ(status->Text(i), texts[i]);
  }
}

TEST_F(MainWindowTest, StartLoadsTheSettingsFile) {
  WriteBytes(ini_, Cp("[Připojení]\r\nRozhraní=VH-1380\r\nAdresa=300\r\n"));
  TForm1 form(ini_);
  ASSERT_NE(form.Data(), nullptr);
  EXPECT_EQ(form.Data()->InterfaceKind, 3);
  // The address is kept in eight bits: 300 - 256 = 44.
  EXPECT_EQ(form.Data()->ModuleAddress, 44);
  // The file holds no more than the interface and the address, so the configuration stays at its
  // defaults.
  EXPECT_EQ(form.Data()->Config, DefaultConfig());
}

TEST_F(MainWindowTest, CloseWithoutConnectionSavesAndCallsNoDriver) {
  TForm1 form(ini_);
  form.show();
  form.findChild<QAction*>("Konec2")->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Data(), nullptr);  // the record is gone
  EXPECT_TRUE(ReadBytes(ini_).contains(Cp("Rozhraní=COMx")));
  EXPECT_TRUE(fake::Driver().calls.empty());
}

TEST_F(MainWindowTest, CloseWithConnectionCallsDoneOnceAfterTheSave) {
  TForm1 form(ini_);
  int32_t handle = 0;
  ASSERT_EQ(DriverInit(0, handle, TInitParams{}), 0);
  form.Data()->Connected = 1;
  form.Data()->DriverHandle = handle;
  bool savedBeforeDone = false;
  // Runs inside the Done call. The directory starts empty, so the file can exist at that moment
  // only if the save came first.
  fake::Driver().onDone = [&] { savedBeforeDone = QFile::exists(ini_); };
  form.show();
  form.close();
  form.close();  // a second close does nothing more
  EXPECT_EQ(fake::Driver().Count("Done"), 1);
  EXPECT_EQ(fake::Driver().doneHandleIn, handle);
  EXPECT_TRUE(savedBeforeDone);
}

// The program may end while a dialog is open (a signal, the session's end):
// the dialogs still showing never reach a freed record, and see no connection.
TEST_F(MainWindowTest, EndingWhileADialogIsOpen) {
  const struct { const char* item; } cases[] = {{"Pipojen1"}, {"OkamDIN2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Clears the counts of the case before, so that exactly one Done can be expected in each.
    fake::Reset();
    TForm1 form(ini_);
    int32_t handle = 0;
    ASSERT_EQ(DriverInit(0, handle, TInitParams{}), 0);
    form.Data()->Connected = 1;
    form.Data()->DriverHandle = handle;
    form.show();
    QString statusAfterEnd;
    WhenModal([&](QDialog* dialog) {
      // The main window closes inside the dialog's own event loop, so the dialog is still open,
      // with the record it was given, when that record is retired.
      form.close();
      if (auto* inputs = qobject_cast<TForm11*>(dialog)) {
        inputs->Timer1Timer();  // a tick after the end
        // Copied out here, because the window is destroyed when it closes and cannot be asked
        // after the trigger.
        statusAfterEnd = inputs->findChild<TStatusBar*>("StatusBar1")->Text(0);
      }
    });
    form.findChild<QAction*>(c.item)->trigger();
    EXPECT_EQ(form.Data(), nullptr);
    EXPECT_EQ(fake::Driver().Count("Done"), 1);
    EXPECT_EQ(form.StatusBar()->Text(0), " Modul");  // nothing shown from a retired record
    if (QString(c.item) == "OkamDIN2") {
      EXPECT_EQ(statusAfterEnd, " Připojení k modulu není inicializováno.");
      EXPECT_EQ(fake::Driver().Count("Send"), 0);
    }
  }
}

TEST_F(MainWindowTest, RefusedSaveIsReportedAndTheConnectionStillShutDown) {
  TForm1 form(ini_);
  int32_t handle = 0;
  ASSERT_EQ(DriverInit(0, handle, TInitParams{}), 0);
  form.Data()->Connected = 1;
  form.Data()->DriverHandle = handle;
  QString reported;
  form.SetErrorReporter([&](QWidget*, const QString& text) { reported = text; });
  // Without write permission on the directory no new file can be created in it, so the save must
  // fail. The permission returns only after the close.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
  {
    UnprivilegedFiles asUser;
    form.close();
  }
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(reported, "Unable to write to " + ini_);
  EXPECT_EQ(fake::Driver().Count("Done"), 1);
  EXPECT_FALSE(QFile::exists(ini_));
}

TEST_F(MainWindowTest, FailedRecordAllocationLeavesEveryItemInert) {
  // The second argument supplies the record, and null plays a failed allocation. The window must
  // still come up, with the message in its last panel.
  TForm1 form(ini_, [] { return static_cast<TData*>(nullptr); });
  EXPECT_EQ(form.Data(), nullptr);
  EXPECT_EQ(form.StatusBar()->Text(3), " Nelze vytvořit datové struktury programu");
  form.show();
  for (QAction* a : form.findChildren<QAction*>()) {
    // Entries with a menu are only submenu titles, and Konec2 would close the window. If one of
    // the others opened a modal dialog, trigger() would not return and the test would hang here.
    if (a->objectName() != "Konec2" && !a->menu()) a->trigger();  // returns at once: nothing opens
  }
  EXPECT_EQ(form.StatusBar()->Text(0), " Modul");
  form.close();
  // With no record there is nothing to save, so closing must not create the file.
  EXPECT_FALSE(QFile::exists(ini_));
  EXPECT_TRUE(fake::Driver().calls.empty());
}

}  // namespace
