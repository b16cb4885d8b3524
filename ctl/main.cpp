// qr360ctl: the utility's functions from the command line.
#include <QCoreApplication>
#include <QTextStream>

#include "common/Dekl.h"
#include "common/Settings.h"
#include "ctl/Cli.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The settings look-up names the user's configuration folder after the
  // application: the same folder as the windows' program qr360, so that both
  // share one settings file when their folder is not writable. The texts name
  // qr360ctl themselves.
  QCoreApplication::setApplicationName(QStringLiteral("qr360"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QR360_VERSION));
  TData settings;
  LoadSettings(&settings, SettingsFilePath());
  QTextStream out(stdout);
  QTextStream err(stderr);
  return RunCommandLine(QCoreApplication::arguments(), settings, out, err);
}
