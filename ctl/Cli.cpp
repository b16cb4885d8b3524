#include "ctl/Cli.h"

#include <QCoreApplication>

#include "ctl/Commands.h"
#include "ctl/ConnectionOptions.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"

namespace {

using namespace texts::ctl;

// The command whose words open the arguments (after the program); the longest match.
const Command* FindCommand(const QStringList& args) {
  const Command* best = nullptr;
  for (const Command& c : Commands()) {
    if (args.mid(1, c.words.size()) != c.words) continue;
    if (!best || c.words.size() > best->words.size()) best = &c;
  }
  return best;
}

QString Overview() {
  QString text =
      kDescription + QStringLiteral("\n\nPoužití: qr360ctl PŘÍKAZ [volby]\n\nPříkazy:\n");
  for (const Command& c : Commands()) {
    text += QStringLiteral("  %1  %2\n").arg(c.words.join(u' '), -13).arg(c.summary);
  }
  text += QStringLiteral(
      "\nNápověda k příkazu: qr360ctl PŘÍKAZ --help\n"
      "Návratové kódy: 0 úspěch, 1 modul ohlásil chybu, 2 chybné použití nebo soubor, "
      "3 chyba připojení.\n");
  return text;
}

}  // namespace

int RunCommandLine(const QStringList& arguments, const TData& settings, QTextStream& out,
                   QTextStream& err) {
  const QString first = arguments.value(1);
  if (first == QStringLiteral("--version") || first == QStringLiteral("-v")) {
    out << QStringLiteral("qr360ctl ") << QCoreApplication::applicationVersion() << Qt::endl;
    return exitcode::kOk;
  }
  if (first.isEmpty() || first == QStringLiteral("--help") || first == QStringLiteral("-h") ||
      first == QStringLiteral("help")) {
    (first.isEmpty() ? err : out) << Overview();
    return first.isEmpty() ? exitcode::kUsage : exitcode::kOk;
  }
  const Command* command = FindCommand(arguments);
  if (command == nullptr) {
    err << kUnknownCommand << arguments.mid(1).join(u' ') << Qt::endl
        << kMissingCommand << Qt::endl;
    return exitcode::kUsage;
  }

  QCommandLineParser parser;
  parser.setApplicationDescription(command->summary);
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Tato nápověda."));
  parser.addOption(help);
  parser.addOption({QStringLiteral("json"), kOptJson});
  AddConnectionOptions(parser);
  if (command->addOptions) command->addOptions(parser);
  parser.addPositionalArgument(command->words.join(u' '), QString());
  if (!command->arguments.isEmpty()) parser.addPositionalArgument(command->arguments, QString());

  QStringList rest{arguments.value(0)};
  rest << arguments.mid(1 + command->words.size());
  if (!parser.parse(rest)) {
    err << (parser.unknownOptionNames().isEmpty()
                ? QStringLiteral("Chybí hodnota volby.")
                : QStringLiteral("Neznámá volba: ") + parser.unknownOptionNames().join(u' '))
        << Qt::endl;
    return exitcode::kUsage;
  }
  if (parser.isSet(help)) {
    // Qt's own headings in the program's language.
    out << parser.helpText()
               .replace(QStringLiteral("Usage:"), QStringLiteral("Použití:"))
               .replace(QStringLiteral("Options:"), QStringLiteral("Volby:"))
               .replace(QStringLiteral("Arguments:"), QStringLiteral("Argumenty:"));
    return exitcode::kOk;
  }
  const QStringList positional = parser.positionalArguments();
  if (command->arguments.isEmpty() && !positional.isEmpty()) {
    err << kUnexpectedArgument << positional.first() << Qt::endl;
    return exitcode::kUsage;
  }

  QString error;
  const auto controls = ControlsFor(settings, ConnectionArgsOf(parser), error);
  if (!controls) {
    err << error << Qt::endl;
    return exitcode::kUsage;
  }
  CommandContext context{parser, positional, parser.isSet("json"), settings, *controls, out, err};
  return command->run(context);
}
