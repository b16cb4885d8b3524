/*
 * Runs the tests inside one QApplication; the platform is chosen before it is constructed, because
 * the constructor loads the platform plugin.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "tests/support/QtPrinters.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
