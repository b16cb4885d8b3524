#include <QApplication>

#include "app/Hlavni.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("QR-360"));
  TForm1 window;
  window.show();
  return QApplication::exec();
}
