// The command line of qr360-trend: the connection options of qr360ctl (what
// they leave out comes from the settings file), the polling, or a recorded
// file to show instead.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/Dekl.h"
#include "connection/ConnectionSettings.h"
#include "live/Channels.h"
#include "trend/TrendView.h"

// What the window starts with.
struct TrendSettings {
  int intervalMs = 500;
  ChannelSet channels = 1u | 1u << kTemperatureChannel;  // input 0 and the temperature
  int64_t spanMs = kTrendSpans[0];
};

struct TrendCommandLine {
  enum class Action { kRun, kHelp, kVersion } action = Action::kRun;
  QString text;      // the help text for kHelp
  QString openPath;  // --open FILE: no connection
  TrendSettings settings;
  ConnectionSettings connection;
  // --address with a list of several: the modules read in turn, the first
  // also the connection's address. Empty for one module.
  std::vector<uint8_t> addresses;
};

// arguments as QCoreApplication::arguments() gives them. nullopt with the
// message for a bad command line.
std::optional<TrendCommandLine> ParseTrendCommandLine(const QStringList& arguments,
                                                      const TData& settings, QString& error);

// Whether an argument is one of the options that QApplication takes from the
// command line for itself (-platform, -style, -geometry and the like).
bool IsQtGuiOption(const QString& argument);

// Whether the window would find no display: no -platform option, and the
// platform (QT_QPA_PLATFORM) is xcb without DISPLAY, wayland without
// WAYLAND_DISPLAY, or unset with neither. Qt would abort there with its own
// text.
bool LacksDisplay(const QStringList& arguments, const QString& platform, const QString& display,
                  const QString& waylandDisplay);
