// Writes PNG pictures of the windows into a directory, for a reviewer's eyes:
// qr360-screenshots DIR (run by scripts/screenshots under Xvfb).
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>

#include "app/Hlavni.h"
#include "calibration/Kalibrace.h"
#include "config/NastavAIN.h"
#include "config/NastavAdr.h"
#include "config/NastavDIO.h"
#include "config/NastavIT.h"
#include "connection/Pripojeni.h"
#include "tests/gui/LiveScreenshots.h"
#include "tests/support/InProcessModule.h"

namespace {

bool Save(QWidget& w, const QString& dir, const char* name) {
  w.show();
  QApplication::processEvents();
  return w.grab().save(dir + "/" + name + ".png");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
  QDir().mkpath(dir);
  TForm1 main(dir + "/W_qr360.ini");
  TData data{};
  SetDefaults(&data);
  TForm2 connection;
  connection.SetData(&data);
  TForm12 address;
  address.SetData(&data);
  TForm13 ain;
  ain.SetData(&data);
  TForm4 thermometer;
  thermometer.SetData(&data);
  TForm14 digital;
  digital.SetData(&data);
  // The calibration dialog after the zero point of a voltage calibration, on a
  // module model whose input reads 12 mV with the input shorted.
  InProcessModule bus;
  bus.module.ainErrorGain = 1.005;
  bus.module.ainErrorOffset = 12;
  TForm6 calibration;
  if (bus.Connect()) {
    calibration.SetData(&bus.data);
    calibration.SetWait([](int) {});
    calibration.Button1Click();
    calibration.Timer1Timer();
    calibration.Button2Click();
    calibration.findChild<QLineEdit*>("Edit2")->setText(QStringLiteral("5,000"));
  }
  const bool ok = Save(main, dir, "main-window") && Save(connection, dir, "connection-dialog") &&
                  Save(address, dir, "address-dialog") && Save(ain, dir, "ain-dialog") &&
                  Save(thermometer, dir, "thermometer-dialog") &&
                  Save(digital, dir, "digital-io-dialog") &&
                  Save(calibration, dir, "calibration-dialog");
  const bool live =
      SaveLiveWindows([&dir](QWidget& w, const char* name) { return Save(w, dir, name); });
  return ok && live ? 0 : 1;
}
