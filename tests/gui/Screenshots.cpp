// Writes PNG pictures of the windows into a directory, for a reviewer's eyes
// and the user guide: qr360-screenshots DIR (run by scripts/screenshots under
// Xvfb). Every window of the utility is connected to the virtual module: the
// main window through its connection dialog, the other windows on its record;
// qr360-trend's window gets minutes of ticks in simulated time.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include "app/Hlavni.h"
#include "calibration/Kalibrace.h"
#include "config/NastavAIN.h"
#include "config/NastavAdr.h"
#include "config/NastavDIO.h"
#include "config/NastavIT.h"
#include "connection/Pripojeni.h"
#include "tests/gui/ConnectedSession.h"
#include "tests/gui/LiveScreenshots.h"
#include "tests/gui/TrendScreenshot.h"

namespace {

bool Save(QWidget& w, const QString& dir, const char* name) {
  w.show();
  QApplication::processEvents();
  return w.grab().save(dir + "/" + name + ".png");
}

// Connects the main window through its connection dialog, saving the dialog
// after "Inicializace připojení"; true when the record is connected.
bool ConnectMainWindow(TForm1& main, const QString& dir) {
  bool saved = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TForm2*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* interfaces = dialog->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    interfaces->setCurrentIndex(0);
    dialog->ComboBox2Change();
    dialog->findChild<QLineEdit*>(QStringLiteral("Edit2"))
        ->setText(QString::number(ConnectedSession::kComPort));
    dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"))
        ->setText(QString::number(ConnectedSession::kAddress));
    dialog->findChild<QComboBox*>(QStringLiteral("ComboBox1"))
        ->setCurrentIndex(ConnectedSession::kRateIndex);
    dialog->Button1Click();
    saved = Save(*dialog, dir, "connection-dialog");
    dialog->Button2Click();
  });
  main.Pipojen1Click();
  return saved && ConnectionUsable(main.Data());
}

// A settings dialog after "Přečíst" from the module.
bool SaveAfterRead(TSettingsDialog& dialog, TData* data, const QString& dir, const char* name) {
  dialog.SetData(data);
  dialog.show();
  dialog.Button2Click();
  return Save(dialog, dir, name);
}

// The calibration dialog after the zero point of a voltage calibration, on a
// module whose input reads 12 mV too much, with 5 V at the input.
bool SaveCalibration(ConnectedSession& session, TData* data, const QString& dir) {
  if (!session.Command("ainerror 1.005 12") || !session.Command("short 0")) return false;
  TForm6 calibration;
  calibration.SetData(data);
  calibration.SetWait([](int) {});
  calibration.show();
  calibration.Button1Click();
  calibration.Timer1Timer();
  calibration.Button2Click();
  if (!session.Command("volt 0 5.0")) return false;
  calibration.Timer1Timer();
  // The reference as the user types it, with the system's decimal separator.
  calibration.findChild<QLineEdit*>(QStringLiteral("Edit2"))
      ->setText(QLocale().toString(5.0, 'f', 3));
  return Save(calibration, dir, "calibration-dialog");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
  QDir().mkpath(dir);
  ConnectedSession session;
  if (!session.Ready()) return 1;
  // The main window starts from the default settings every run.
  QFile::remove(dir + "/W_qr360.ini");
  TForm1 main(dir + "/W_qr360.ini");
  main.show();
  if (!ConnectMainWindow(main, dir) || !Save(main, dir, "main-window")) return 1;
  TData* data = main.Data();

  TForm12 address;
  TForm13 ain;
  TForm4 thermometer;
  TForm14 digital;
  const bool settings = SaveAfterRead(address, data, dir, "address-dialog") &&
                        SaveAfterRead(ain, data, dir, "ain-dialog") &&
                        SaveAfterRead(thermometer, data, dir, "thermometer-dialog") &&
                        SaveAfterRead(digital, data, dir, "digital-io-dialog");
  const bool live =
      SaveLiveWindows(*data, [&dir](QWidget& w, const char* name) { return Save(w, dir, name); });
  const bool calibration = SaveCalibration(session, data, dir);
  main.close();  // saves the settings and shuts the driver down
  const auto saveTo = [&dir](QWidget& w, const char* name) { return Save(w, dir, name); };
  const bool trend = SaveTrendWindow(saveTo) && SaveTrendLineWindow(saveTo);
  return settings && live && calibration && trend ? 0 : 1;
}
