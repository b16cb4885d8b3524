/*
 * Takes the program's arguments to the run of one command. Version and general help are answered
 * first; then the opening words select a Command, a parser is built from the common options and
 * that command's own, and the rest of the arguments is parsed. The retries, address list and
 * connection settings are checked before the CommandContext is put together and handed to the
 * command. A fault found on the way is written to err and ends with the usage exit code, so the
 * command does not start on bad input.
 */
#include "ctl/Cli.h"

#include <QCoreApplication>
#include <climits>

#include "common/IntegerText.h"
#include "ctl/Commands.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "session/CommandLine.h"
#include "session/ConnectionOptions.h"
#include "session/InputList.h"
#include "session/SessionTexts.h"

namespace {

using namespace texts::ctl;

constexpr int kDefaultRetries = 2;
constexpr int kMostRetries = 100;

// The command whose words open the arguments (after the program); the longest match.
const Command* FindCommand(const QStringList& args) {
  const Command* best = nullptr;
  for (const Command& c : Commands()) {
    // mid returns fewer words when the arguments run out, so a command of two words cannot match a
    // single one.
    if (args.mid(1, c.words.size()) != c.words) continue;
    if (!best || c.words.size() > best->words.size()) best = &c;
  }
  return best;
}

// The message for arguments that open with no command: the command nearest to
// their first words, or the list of commands.
QString UnknownCommandText(const QStringList& args) {
  QString given = args.value(1), meant;
  int best = INT_MAX;
  for (const Command& c : Commands()) {
    // Compares as many of the given words as the command has, so a command of two words is
    // measured against two.
    const QString words = args.mid(1, c.words.size()).join(u' ');
    const auto near = NearestName(words, {c.words.join(u' ')});
    if (!near) continue;
    // The nearest; of two as near, the one of more words.
    const int distance = EditDistance(words.toLower(), near->toLower());
    if (distance < best || (distance == best && near->size() > meant.size())) {
      best = distance;
      // The message then quotes the words that were compared; if no command is near, it quotes the
      // first argument alone and lists the commands.
      given = words;
      meant = *near;
    }
  }
  return kUnknownCommand.arg(given) +
         (meant.isEmpty() ? kCommandList : texts::session::kDidYouMean.arg(meant));
}

QString Overview() {
  QString text = help::kDescription + QStringLiteral("\n\n") + help::kOverviewUsage +
                 QStringLiteral("\n\n") + help::kOverviewCommands + u'\n';
  // Each command's first sentence; its --help has the whole summary.
  for (const Command& c : Commands()) {
    // left(end + 1) keeps the full stop and drops the space after it. A summary of one sentence
    // has no ". " inside, end is -1, and the whole of it is shown.
    const int end = c.summary.indexOf(QStringLiteral(". "));
    text += QStringLiteral("  %1  %2\n")
                .arg(c.words.join(u' '), -13)
                .arg(end < 0 ? c.summary : c.summary.left(end + 1));
  }
  return text + u'\n' + help::kOverviewFooter + u'\n';
}

// A negative number ("-1") is a value, not an option: such arguments that the
// parser did not know are handed to it again as positional arguments.
bool NegativeNumbersOnly(const QStringList& unknown) {
  // The parser reports unknown names without their dash, so "-1" arrives as "1" and a leading
  // digit marks a number. An empty list gives false: the parse then failed for another reason,
  // such as a missing value, and a second try would not help.
  for (const QString& name : unknown) {
    if (name.isEmpty() || !name.front().isDigit()) return false;
  }
  return !unknown.isEmpty();
}

// Moves the negative numbers behind "--", after which the parser takes everything as positional:
// program, "-1", "--json" becomes program, "--json", "--", "-1". The program stays first, where
// the parser expects it.
QStringList WithNegativeNumbersPositional(const QStringList& args) {
  QStringList options, numbers;
  for (const QString& a : args) {
    (a.size() > 1 && a.front() == u'-' && a[1].isDigit() ? numbers : options) << a;
  }
  return options + QStringList{QStringLiteral("--")} + numbers;
}

}  // namespace

int RunCommandLine(const QStringList& arguments, const TData& settings, QTextStream& out,
                   QTextStream& err) {
  const QString first = arguments.value(1);
  if (first == QStringLiteral("--version") || first == QStringLiteral("-v")) {
    out << QStringLiteral("qr360ctl ") << QCoreApplication::applicationVersion() << Qt::endl;
    return exitcode::kOk;
  }
  // Help that was asked for goes to out and counts as success; a call without arguments gets the
  // same text on err and the usage exit code.
  if (first.isEmpty() || first == QStringLiteral("--help") || first == QStringLiteral("-h") ||
      first == QStringLiteral("help")) {
    (first.isEmpty() ? err : out) << Overview();
    return first.isEmpty() ? exitcode::kUsage : exitcode::kOk;
  }
  const Command* command = FindCommand(arguments);
  if (command == nullptr) {
    err << UnknownCommandText(arguments) << Qt::endl;
    return exitcode::kUsage;
  }

  QCommandLineParser parser;
  parser.setApplicationDescription(command->summary);
  // Reads "-15" as one name "15" instead of the two options "1" and "5", so a negative number
  // reaches NegativeNumbersOnly in one piece.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                      texts::session::kOptHelp);
  parser.addOption(helpOption);
  parser.addOption({QStringLiteral("json"), help::kOptJson});
  parser.addOption({QStringLiteral("retries"), help::kOptRetries, QStringLiteral("N")});
  AddConnectionOptions(parser, command->addressList);
  if (command->addOptions) command->addOptions(parser);
  // Positional arguments declared here serve the help text only; parse() does not check them, so
  // their number is tested further down or by the command.
  parser.addPositionalArgument(command->words.join(u' '), QString());
  if (!command->arguments.isEmpty()) parser.addPositionalArgument(command->arguments, QString());

  // parse() skips the first entry as the program's name, so that is kept in front while the
  // command words are taken out.
  QStringList rest{arguments.value(0)};
  rest << arguments.mid(1 + command->words.size());
  bool parsed = parser.parse(rest);
  if (!parsed && NegativeNumbersOnly(parser.unknownOptionNames()))
    parsed = parser.parse(WithNegativeNumbersPositional(rest));
  if (!parsed) {
    err << ParseErrorText(parser) << Qt::endl;
    return exitcode::kUsage;
  }
  // Looked at only after a successful parse: an unknown option beside --help is still reported as
  // an error.
  if (parser.isSet(helpOption)) {
    out << CzechHelpText(parser);
    return exitcode::kOk;
  }
  const QStringList positional = parser.positionalArguments();
  if (command->arguments.isEmpty() && !positional.isEmpty()) {
    err << kUnexpectedArgument << positional.first() << Qt::endl;
    return exitcode::kUsage;
  }
  int retries = kDefaultRetries;
  if (parser.isSet(QStringLiteral("retries"))) {
    // 0 to 100 is accepted, both ends included; 0 stands for no repeats.
    const auto n = ParseInteger(parser.value(QStringLiteral("retries")));
    if (!n || *n < 0 || *n > kMostRetries) {
      err << kBadRetries.arg(parser.value(QStringLiteral("retries")), QString::number(kMostRetries))
          << Qt::endl;
      return exitcode::kUsage;
    }
    retries = *n;
  }

  QString error;
  ConnectionArgs connectionArgs = ConnectionArgsOf(parser);
  std::vector<uint8_t> addresses;
  // A single address skips this branch: it stays in connectionArgs and addresses remains empty,
  // which tells the command that no list was given.
  if (command->addressList && IsAddressList(connectionArgs.address)) {
    const auto list = ParseAddressList(connectionArgs.address, error);
    if (!list) {
      err << error << Qt::endl;
      return exitcode::kUsage;
    }
    addresses = *list;
    // SettingsFor takes one address, so the first of the list stands in for the whole; front()
    // needs the list to hold at least one.
    connectionArgs.address = QString::number(addresses.front());
  }
  const auto connection = SettingsFor(settings, connectionArgs, error);
  if (!connection) {
    err << error << Qt::endl;
    return exitcode::kUsage;
  }
  // The context refers to the local parser and to the caller's streams, so a command must not keep
  // it beyond its run.
  CommandContext context{.parser = parser,
                         .args = positional,
                         .json = parser.isSet(QStringLiteral("json")),
                         .retries = retries,
                         .settings = settings,
                         .connection = *connection,
                         .addresses = addresses,
                         .out = out,
                         .err = err};
  return command->run(context);
}
