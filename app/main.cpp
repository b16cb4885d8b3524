#include <QApplication>

#include "app/Hlavni.h"
#include "ui/QtTranslations.h"
#include "ui/TerminationSignals.h"

int main(int argc, char** argv) {
  TerminationSignals termination;
  QApplication app(argc, argv);
  // The settings folder of an installed program is named by this, not by the
  // executable: qr360ctl reads the same settings.
  QApplication::setApplicationName(QStringLiteral("qr360"));
  QApplication::setApplicationDisplayName(QStringLiteral("QR-360"));
  InstallQtTranslations(app);
  termination.QuitOnSignal(&app);
  TForm1 window;
  window.show();
  return QApplication::exec();
}
