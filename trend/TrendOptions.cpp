/*
 * Turns the arguments into what the trend window starts with, or into a message. Help and version
 * are answered first, then the options are checked one after another, and the connection is
 * settled last; the first error ends the parse. Two separate checks recognise Qt's own options and
 * a missing display from the values passed in.
 */
#include "trend/TrendOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include "common/IntegerText.h"
#include "session/CommandLine.h"
#include "session/ConnectionOptions.h"
#include "session/InputList.h"
#include "session/Intervals.h"
#include "session/SessionTexts.h"
#include "trend/TrendTexts.h"

namespace {
using namespace texts::trend;
}  // namespace

// Takes one or two dashes and cuts off a value after the equals sign: "--style=fusion" becomes
// "style". A value given as the following argument is not recognised by itself.
bool IsQtGuiOption(const QString& argument) {
  static const QStringList kNames =
      QStringLiteral(
          "platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon "
          "qwindowtitle reverse session display geometry style stylesheet widgetcount "
          "nograb dograb sync qmljsdebugger testability")
          .split(u' ');
  if (!argument.startsWith(u'-')) return false;
  QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
  // Without an equals sign indexOf gives -1, and left(-1) keeps the whole name.
  name = name.left(name.indexOf(u'='));
  return kNames.contains(name);
}

bool LacksDisplay(const QStringList& arguments, const QString& platform, const QString& display,
                  const QString& waylandDisplay) {
  // The end or equals sign is required so that -platformtheme does not count as a choice of
  // platform.
  static const QRegularExpression kPlatformOption(QStringLiteral("^--?platform(=|$)"));
  for (const QString& a : arguments) {
    if (kPlatformOption.match(a).hasMatch()) return false;
  }
  // Unset, Qt takes Wayland where a Wayland session is and X11 otherwise.
  if (platform.isEmpty()) return display.isEmpty() && waylandDisplay.isEmpty();
  // A prefix is enough, so variants such as "wayland-egl" are judged like their base platform;
  // platforms of other names are taken to need no display.
  if (platform.startsWith(QStringLiteral("xcb"))) return display.isEmpty();
  if (platform.startsWith(QStringLiteral("wayland"))) return waylandDisplay.isEmpty();
  return false;
}

std::optional<TrendCommandLine> ParseTrendCommandLine(const QStringList& arguments,
                                                      const TData& settings, QString& error) {
  QCommandLineParser parser;
  parser.setApplicationDescription(kDescription);
  // Makes "-open" mean the same as "--open" instead of a row of one-letter options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                texts::session::kOptHelp);
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   texts::session::kOptVersion);
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption({QStringLiteral("open"), kOptOpen, QStringLiteral("SOUBOR")});
  parser.addOption({QStringLiteral("interval"), kOptInterval, QStringLiteral("MS")});
  parser.addOption({QStringLiteral("inputs"), kOptInputs, QStringLiteral("SEZNAM")});
  AddConnectionOptions(parser, true);

  if (!parser.parse(arguments)) {
    error = ParseErrorText(parser);
    return std::nullopt;
  }
  TrendCommandLine line;
  // Asked before the values are checked, so help appears even beside a bad interval; an unknown
  // option has already failed in parse.
  if (parser.isSet(help)) {
    line.action = TrendCommandLine::Action::kHelp;
    line.text = CzechHelpText(parser);
    return line;
  }
  if (parser.isSet(version)) {
    line.action = TrendCommandLine::Action::kVersion;
    return line;
  }
  if (!parser.positionalArguments().isEmpty()) {
    error = kUnexpectedArgument + parser.positionalArguments().first();
    return std::nullopt;
  }
  // Settings change only for options that were given; the others keep the defaults of
  // TrendSettings. Both limits of the interval are themselves allowed.
  if (parser.isSet("interval")) {
    const QString text = parser.value("interval");
    const auto ms = ParseInteger(text);
    if (!ms || *ms < kShortestTrendIntervalMs || *ms > kLongestIntervalMs) {
      error = texts::session::kBadInterval.arg(text, QString::number(kShortestTrendIntervalMs),
                                               QString::number(kLongestIntervalMs));
      return std::nullopt;
    }
    line.settings.intervalMs = *ms;
  }
  if (parser.isSet("inputs")) {
    const auto set = ParseInputList(parser.value("inputs"), TemperatureInList::kAllowed, error);
    if (!set) return std::nullopt;
    line.settings.channels = *set;
  }
  line.openPath = parser.value("open");
  // Settled even when a file is to be opened, so a bad connection option is an error there too.
  ConnectionArgs args = ConnectionArgsOf(parser);
  if (IsAddressList(args.address)) {
    const auto addresses = ParseAddressList(args.address, error);
    if (!addresses) return std::nullopt;
    // SettingsFor gets a single address, so a list is cut to its first before the call: 3 and 5
    // give "3" here and both in line.addresses. A list that comes down to one address is treated
    // as one module.
    args.address = QString::number(addresses->front());
    if (addresses->size() > 1) line.addresses = *addresses;
  }
  const auto connection = SettingsFor(settings, args, error);
  if (!connection) return std::nullopt;
  line.connection = *connection;
  return line;
}
