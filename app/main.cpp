#include <QApplication>
#include <QLocale>

#include "app/Hlavni.h"
#include "app/QtTranslations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("QR-360"));
  InstallQtTranslations(app, QLocale());
  TForm1 window;
  window.show();
  return QApplication::exec();
}
