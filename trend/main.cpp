// qr360-trend: the analog inputs and the internal temperature as a live trend.
#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <optional>

#include "common/Settings.h"
#include "trend/Trend.h"
#include "trend/TrendOptions.h"
#include "trend/TrendTexts.h"
#include "ui/QtTranslations.h"
#include "ui/TerminationSignals.h"

namespace {

void NameTheProgram() {
  // The same settings folder as qr360 and qr360ctl.
  QCoreApplication::setApplicationName(QStringLiteral("qr360"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QR360_VERSION));
}

struct ReadLine {
  TData settings;
  std::optional<TrendCommandLine> line;
  QString error;
};

ReadLine ReadCommandLine() {
  ReadLine r;
  LoadSettings(&r.settings, SettingsFilePath());
  r.line = ParseTrendCommandLine(QCoreApplication::arguments(), r.settings, r.error);
  return r;
}

// The help, the version and a bad command line end here; nullopt when the
// window is to open.
std::optional<int> Answered(const ReadLine& r) {
  QTextStream out(stdout), err(stderr);
  if (!r.line) {
    err << r.error << Qt::endl;
    return 2;
  }
  if (r.line->action == TrendCommandLine::Action::kHelp) {
    out << r.line->text;
    return 0;
  }
  if (r.line->action == TrendCommandLine::Action::kVersion) {
    out << QStringLiteral("qr360-trend ") << QCoreApplication::applicationVersion() << Qt::endl;
    return 0;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  TerminationSignals termination;            // before the polling thread starts
  std::unique_ptr<TModuleStores> recording;  // --open's file, read before a display is needed
  {
    // The command line first without a display, which the help, the version
    // and a bad option need none of; options of QApplication's own wait for it.
    QCoreApplication core(argc, argv);
    NameTheProgram();
    const QStringList arguments = QCoreApplication::arguments();
    const ReadLine r = ReadCommandLine();
    const bool forQt = std::any_of(arguments.begin() + 1, arguments.end(), IsQtGuiOption);
    if (r.line || !forQt) {
      if (const auto code = Answered(r)) return *code;
    }
    if (r.line && !r.line->openPath.isEmpty()) {
      QString error;
      recording = TForm16::ReadRecording(r.line->openPath, error);
      if (!recording) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
      }
    }
    if (LacksDisplay(arguments, qEnvironmentVariable("QT_QPA_PLATFORM"),
                     qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"))) {
      QTextStream(stderr) << texts::trend::kNoDisplay << Qt::endl;
      return 2;
    }
  }
  QApplication app(argc, argv);
  NameTheProgram();
  QApplication::setApplicationDisplayName(QStringLiteral("QR-360 trend"));
  InstallQtTranslations(app);
  const ReadLine r = ReadCommandLine();  // without the options QApplication took
  if (const auto code = Answered(r)) return *code;
  termination.QuitOnSignal(&app);
  TForm16 window(r.line->settings);
  if (recording) {
    window.ShowRecording(std::move(recording), r.line->openPath);
  } else if (!r.line->openPath.isEmpty()) {
    QString error;
    if (!window.Open(r.line->openPath, error)) {
      QTextStream(stderr) << error << Qt::endl;
      return 2;
    }
  } else {
    window.Connect(r.settings, r.line->connection, r.line->addresses);
  }
  window.show();
  return QApplication::exec();
}
