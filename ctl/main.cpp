// qr360ctl: the utility's functions from the command line.
#include <QCoreApplication>
#include <QTextStream>

#include "common/Dekl.h"
#include "common/Settings.h"
#include "ctl/Cli.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("qr360ctl"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QR360_VERSION));
  TData settings;
  LoadSettings(&settings, SettingsFilePath());
  QTextStream out(stdout);
  QTextStream err(stderr);
  return RunCommandLine(QCoreApplication::arguments(), settings, out, err);
}
