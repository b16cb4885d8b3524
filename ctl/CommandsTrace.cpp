// trace: reads the driver libraries' traffic trace.
#include <QJsonDocument>
#include <optional>

#include "common/UnreadableFile.h"
#include "ctl/Commands.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/Interrupt.h"
#include "ctl/TraceDecode.h"
#include "ctl/TraceSummary.h"
#include "ctl/TraceTexts.h"
#include "trace/TraceReader.h"

namespace {

using namespace texts::ctltrace;

// A fifth of a second between two looks at a followed file.
constexpr int64_t kFollowPollMicros = 200000;

void AddOptions(QCommandLineParser& p) {
  p.addOptions({
      {QStringLiteral("follow"), kOptFollow},
      {QStringLiteral("stats"), kOptStats},
  });
}

int Trace(CommandContext& c) {
  // Exactly one file is taken. With more, the message names the second argument, which is read
  // only when there is one.
  if (c.args.size() != 1) {
    c.err << (c.args.isEmpty() ? texts::ctl::kMissingFile
                               : texts::ctl::kUnexpectedArgument + c.args.at(1))
          << Qt::endl;
    return exitcode::kUsage;
  }
  const QString path = c.args.first();
  trace::TraceReader reader(path.toStdString());
  switch (reader.Open(c.parser.isSet("follow"))) {
    case trace::TraceReader::Opened::kOk:
      break;
    case trace::TraceReader::Opened::kCannotOpen:
      c.err << CannotReadText(path) << Qt::endl;
      return exitcode::kUsage;
    case trace::TraceReader::Opened::kNotRegular:
      c.err << texts::ctl::kNotRegularFile << path << Qt::endl;
      return exitcode::kUsage;
  }
  const bool statsOnly = c.parser.isSet("stats");
  const QLocale locale;
  TraceDecoder decoder(locale);
  // The decoder, the assembler and the statistics live outside take, so an exchange whose records
  // come in two separate reads is still put together.
  trace::ExchangeAssembler assembler;
  trace::StatsCollector stats;
  size_t badLines = 0;
  const auto take = [&](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      const auto record = trace::ParseLine(line);
      if (!record) {
        // Empty lines are passed over without being counted as bad.
        badLines += line.empty() ? 0 : 1;
        continue;
      }
      const auto exchange = assembler.Feed(*record);
      // Not every record completes an exchange; the assembler keeps what it needs until one does.
      if (!exchange) continue;
      stats.Add(*exchange);
      const DecodedExchange d = decoder.Decode(*exchange);
      // With --stats the exchanges are only counted, and the result is printed once after the
      // reading.
      if (statsOnly) continue;
      if (c.json) {
        c.out << QJsonDocument(ExchangeJson(*exchange, d)).toJson(QJsonDocument::Compact) << u'\n';
      } else {
        c.out << ExchangeLine(*exchange, d, locale) << u'\n';
      }
    }
    // Flushed after each batch, so someone following sees the lines at once.
    c.out.flush();
  };

  // Following, Ctrl-C ends the reading (from the start, however long the
  // file); the statistics, if asked for, follow.
  std::optional<Interrupt> interrupt;
  // Made only for following; a plain read ends by itself at the end of the file.
  if (c.parser.isSet("follow")) interrupt.emplace();
  take(reader.ReadLines());
  if (interrupt) {
    while (!interrupt->WaitMicros(kFollowPollMicros)) take(reader.ReadLines());
    take(reader.ReadLines());  // what came since the last look
  }
  if (statsOnly) {
    if (c.json) {
      PrintJson(c, QJsonDocument(StatsJson(stats.Result())));
    } else {
      c.out << StatsText(stats.Result(), locale);
      c.out.flush();
    }
  }
  // Lines the reader found too long did not reach ParseLine, so they are added here.
  badLines += reader.Overlong();
  // Bad lines are reported but do not change the exit code.
  if (badLines > 0) c.err << kBadLines << badLines << Qt::endl;
  return exitcode::kOk;
}

}  // namespace

std::vector<Command> TraceCommands() {
  return {{{"trace"}, kSummary, kArguments, AddOptions, Trace}};
}
