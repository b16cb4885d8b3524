#include "trend/TrendOptions.h"

#include <QCommandLineParser>

#include "common/IntegerText.h"
#include "ctl/ConnectionOptions.h"
#include "ctl/CtlTexts.h"
#include "ctl/WatchSample.h"
#include "trend/TrendTexts.h"

namespace {
using namespace texts::trend;
}  // namespace

bool IsQtGuiOption(const QString& argument) {
  static const QStringList kNames =
      QStringLiteral(
          "platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon "
          "qwindowtitle reverse session display geometry style stylesheet widgetcount "
          "nograb dograb sync qmljsdebugger testability")
          .split(u' ');
  if (!argument.startsWith(u'-')) return false;
  QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
  name = name.left(name.indexOf(u'='));
  return kNames.contains(name);
}

std::optional<ChannelSet> ParseInputs(const QString& text) {
  ChannelSet set = 0;
  QStringList analog;
  for (const QString& part : text.split(u',')) {
    if (part.compare(QStringLiteral("t"), Qt::CaseInsensitive) == 0) {
      set |= static_cast<ChannelSet>(1u << kTemperatureChannel);
    } else {
      analog << part;
    }
  }
  if (analog.isEmpty()) return set;
  // The analog inputs as watch --inputs takes them.
  const auto inputs = ParseInputList(analog.join(u','));
  if (!inputs) return std::nullopt;
  for (uint8_t n : *inputs) set |= static_cast<ChannelSet>(1u << n);
  return set;
}

std::optional<TrendCommandLine> ParseTrendCommandLine(const QStringList& arguments,
                                                      const TData& settings, QString& error) {
  QCommandLineParser parser;
  parser.setApplicationDescription(kDescription);
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Tato nápověda."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Verze programu."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption({QStringLiteral("open"), kOptOpen, QStringLiteral("SOUBOR")});
  parser.addOption({QStringLiteral("interval"), kOptInterval, QStringLiteral("MS")});
  parser.addOption({QStringLiteral("inputs"), kOptInputs, QStringLiteral("SEZNAM")});
  AddConnectionOptions(parser);

  if (!parser.parse(arguments)) {
    // Qt's own message is English: the program's, as qr360ctl says it.
    error = parser.unknownOptionNames().isEmpty()
                ? texts::ctl::kMissingOptionValue
                : texts::ctl::kUnknownOption + parser.unknownOptionNames().join(u' ');
    return std::nullopt;
  }
  TrendCommandLine line;
  if (parser.isSet(help)) {
    line.action = TrendCommandLine::Action::kHelp;
    line.text = parser.helpText()
                    .replace(QStringLiteral("Usage:"), QStringLiteral("Použití:"))
                    .replace(QStringLiteral("[options]"), QStringLiteral("[volby]"))
                    .replace(QStringLiteral("Options:"), QStringLiteral("Volby:"));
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
  if (parser.isSet("interval")) {
    const auto ms = ParseInteger(parser.value("interval"));
    if (!ms || *ms < kShortestTrendIntervalMs || *ms > 3'600'000) {
      error = kBadInterval + parser.value("interval");
      return std::nullopt;
    }
    line.settings.intervalMs = *ms;
  }
  if (parser.isSet("inputs")) {
    const auto set = ParseInputs(parser.value("inputs"));
    if (!set) {
      error = kBadInputs + parser.value("inputs");
      return std::nullopt;
    }
    line.settings.channels = *set;
  }
  line.openPath = parser.value("open");
  const auto controls = ControlsFor(settings, ConnectionArgsOf(parser), error);
  if (!controls) return std::nullopt;
  line.controls = *controls;
  return line;
}
