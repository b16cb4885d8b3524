// qr360-trend: the analog inputs and the internal temperature as a live trend.
#include <QApplication>
#include <QLocale>
#include <QTextStream>

#include "common/Settings.h"
#include "trend/Trend.h"
#include "trend/TrendOptions.h"
#include "ui/QtTranslations.h"
#include "ui/TerminationSignals.h"

int main(int argc, char** argv) {
  TerminationSignals termination;  // before the polling thread starts
  QApplication app(argc, argv);
  // The same settings folder as qr360 and qr360ctl.
  QApplication::setApplicationName(QStringLiteral("qr360"));
  QApplication::setApplicationDisplayName(QStringLiteral("QR-360 trend"));
  QApplication::setApplicationVersion(QStringLiteral(QR360_VERSION));
  InstallQtTranslations(app, QLocale());
  TData settings;
  LoadSettings(&settings, SettingsFilePath());
  QString error;
  const auto line = ParseTrendCommandLine(QApplication::arguments(), settings, error);
  QTextStream out(stdout), err(stderr);
  if (!line) {
    err << error << Qt::endl;
    return 2;
  }
  if (line->action == TrendCommandLine::Action::kHelp) {
    out << line->text;
    return 0;
  }
  if (line->action == TrendCommandLine::Action::kVersion) {
    out << QStringLiteral("qr360-trend ") << QApplication::applicationVersion() << Qt::endl;
    return 0;
  }
  termination.QuitOnSignal(&app);
  TForm16 window(line->settings);
  if (!line->openPath.isEmpty()) {
    if (!window.Open(line->openPath, error)) {
      err << error << Qt::endl;
      return 2;
    }
  } else {
    window.Connect(settings, line->controls);
  }
  window.show();
  return QApplication::exec();
}
