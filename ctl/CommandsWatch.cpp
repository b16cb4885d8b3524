// watch.
#include <QElapsedTimer>
#include <QJsonObject>

#include "common/IntegerText.h"
#include "common/MaskText.h"
#include "common/RegularFile.h"
#include "common/StatusLine.h"
#include "ctl/Commands.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/DeferredCsvFile.h"
#include "ctl/ExitCode.h"
#include "ctl/Interrupt.h"
#include "ctl/TickSchedule.h"
#include "ctl/WatchFormat.h"
#include "live/ValueWord.h"
#include "session/InputList.h"
#include "session/Intervals.h"
#include "session/Session.h"
#include "session/SessionTexts.h"
#include "session/WatchCsv.h"

namespace {

using namespace texts::ctl;

void AddOptions(QCommandLineParser& p) {
  p.addOptions({
      {QStringLiteral("interval"), help::kOptInterval, QStringLiteral("MS")},
      {QStringLiteral("count"), help::kOptCount, QStringLiteral("N")},
      {QStringLiteral("once"), help::kOptOnce},
      {QStringLiteral("inputs"), help::kOptInputs, QStringLiteral("SEZNAM")},
      {QStringLiteral("csv"), help::kOptWatchCsv, QStringLiteral("SOUBOR")},
      {QStringLiteral("append"), help::kOptAppend},
      {QStringLiteral("csv-dialect"), help::kOptCsvDialect, QStringLiteral("machine|cs")},
  });
}

// Builds one JSON object for a sample, shared by the watch of one module and of several. The
// address is put in only when given, which is when several modules are watched.
QJsonObject SampleJson(const QDateTime& time, int64_t elapsedMs, const WatchSample& s,
                       const WatchColumns& c, const QString& errorText,
                       std::optional<uint8_t> address = std::nullopt) {
  QJsonObject o{{"time", IsoLocalTime(time)}, {"elapsedMs", static_cast<qint64>(elapsedMs)}};
  if (address) o.insert("address", *address);
  // A failed sample has the time and the error text but no value keys, so old or zero values
  // cannot be mistaken for readings.
  if (s.status != 0) {
    o.insert("error", errorText);
    return o;
  }
  for (int ch = 0; ch < kAnalogInputCount; ++ch) {
    // Inputs that were not read are left out, not written as null: reading inputs 0 and 3 gives
    // ain0, ain0Unit, ain3 and ain3Unit.
    if (!HasChannel(s.values.read, ch)) continue;
    const QString name = QStringLiteral("ain%1").arg(ch);
    o.insert(name, RawValue(s.values.raw[ch]));
    o.insert(name + QStringLiteral("Unit"), c.units[ch]);
  }
  // Written without a test because PlanOf puts the temperature into every channel set.
  o.insert("temperature", RawValue(s.values.raw[kTemperatureChannel]));
  o.insert("temperatureUnit", c.units[kTemperatureChannel]);
  o.insert("din", MaskText(s.din));
  o.insert("status", MaskText(s.statusRegister));
  return o;
}

// What the options ask for; nullopt after a message for a bad value.
struct WatchPlan {
  int intervalMs = 500;
  int count = -1;                               // -1: until Ctrl-C
  ChannelSet channels = 1u | kTemperatureOnly;  // input 0 and the temperature
  CsvDialect dialect;
};

std::optional<WatchPlan> PlanOf(CommandContext& c) {
  // These values replace the defaults of the struct, so a changed default has to be changed here
  // as well.
  WatchPlan plan{500, -1, 1u | kTemperatureOnly, MachineCsv()};
  // Prints and gives nullopt, so that a check can report and leave in one return.
  const auto failWith = [&](const QString& message) {
    c.err << message << Qt::endl;
    return std::nullopt;
  };
  if (c.parser.isSet("interval")) {
    const QString text = c.parser.value("interval");
    const auto v = ParseInteger(text);
    // Both limits are themselves allowed, and the message quotes the same constants.
    if (!v || *v < kShortestWatchIntervalMs || *v > kLongestIntervalMs)
      return failWith(texts::session::kBadInterval.arg(
          text, QString::number(kShortestWatchIntervalMs), QString::number(kLongestIntervalMs)));
    plan.intervalMs = *v;
  }
  if (c.parser.isSet("count")) {
    const auto v = ParseInteger(c.parser.value("count"));
    // Zero and negative counts are refused, so the -1 for an endless watch can come only from
    // leaving the option out.
    if (!v || *v < 1) return failWith(kBadCount.arg(c.parser.value("count")));
    plan.count = *v;
  }
  // Comes after --count and so wins: --count 5 --once reads once. A bad --count is still refused.
  if (c.parser.isSet("once")) plan.count = 1;
  if (c.parser.isSet("inputs")) {
    QString error;
    const auto inputs =
        ParseInputList(c.parser.value("inputs"), TemperatureInList::kRefused, error);
    if (!inputs) return failWith(error);
    // The temperature is refused in the list itself and added here whatever the list says.
    plan.channels = *inputs | kTemperatureOnly;
  }
  const auto dialect = CsvDialectNamed(c.parser.value("csv-dialect"));
  if (!dialect) return failWith(kBadDialect.arg(c.parser.value("csv-dialect")));
  plan.dialect = *dialect;
  // Appending means something only for a file, so --append alone is an error rather than ignored.
  if (c.parser.isSet("append") && !c.parser.isSet("csv")) {
    c.err << kAppendWithoutCsv << Qt::endl;
    return std::nullopt;
  }
  return plan;
}

// One module of a watch of several: its target, counts, units and last status.
struct WatchedModule {
  ModuleTarget target;
  ExchangeStats stats;
  WatchColumns columns;
  // While false, each tick asks for the units again before it reads a sample.
  bool unitsKnown = false;
  // Status of the latest attempt, units or sample; after the last tick it decides the exit code.
  uint8_t lastStatus = 0;
};

// The units of the channels read agree with the CSV header's.
bool SameUnits(const WatchColumns& a, const WatchColumns& header) {
  // Only channels in the header's set are compared; the units of the others do not matter.
  for (int ch = 0; ch < kInputChannels; ++ch)
    if (HasChannel(header.channels, ch) && a.units[ch] != header.units[ch]) return false;
  return true;
}

// The watch of the modules of an address list: each tick reads them in turn,
// a row for each; a module that fails (its units too, until it answers) does
// not hold up the others.
int WatchModules(CommandContext& c, const WatchPlan& plan, DeferredCsvFile& csv) {
  const bool toCsv = c.parser.isSet("csv");
  Session s(c.settings, c.retries);
  QString message;
  // This opens only the interface; whether the modules answer shows in the unit reads below.
  if (!s.OpenInterface(c.connection, message)) {
    c.err << message << Qt::endl;
    return exitcode::kConnection;
  }
  const uint8_t kind = s.Data().InterfaceKind;
  std::vector<WatchedModule> modules(c.addresses.size());
  for (size_t i = 0; i < modules.size(); ++i) {
    // Every module gets the session's settings and differs only in its address.
    modules[i].target = s.Target();
    modules[i].target.address = c.addresses[i];
  }
  // The CSV's units are those of the first module that gives them at the start.
  const WatchedModule* first = nullptr;
  for (WatchedModule& m : modules) {
    m.lastStatus = ReadWatchUnits(m.target, m.stats, plan.channels, m.columns);
    m.unitsKnown = m.lastStatus == 0;
    if (m.unitsKnown && !first) first = &m;
  }
  // Without any units there is no header to write, so the watch ends with the status of the first
  // listed module. The list is not empty: Watch comes here only with addresses.
  if (!first) return ReportStatus(c, s, modules.front().lastStatus);
  // A copy, so that turning on the address column leaves the module's own columns alone.
  WatchColumns header = first->columns;
  header.address = true;
  csv.SetHeader(WatchCsvHeader(plan.dialect, header));
  TCsvClock clock;

  Interrupt interrupt;
  QElapsedTimer since;
  since.start();
  // Milliseconds to microseconds: 500 becomes 500000. The widening to 64 bits comes before the
  // multiplication, which would overflow an int from 2147484 ms up.
  TickSchedule schedule(0, int64_t{plan.intervalMs} * 1000);
  bool csvFailed = false;
  for (int tick = 0; !csvFailed && (plan.count < 0 || tick < plan.count); ++tick) {
    for (WatchedModule& m : modules) {
      // Taken for each module, not for each tick, so the rows of one tick carry their own times.
      const QDateTime now = QDateTime::currentDateTime();
      const int64_t elapsed = since.elapsed();
      WatchSample sample;
      if (!m.unitsKnown) {
        // When the units fail again, the sample keeps that status and no values are read, so the
        // row carries the error. When they succeed, the values are read in this same tick.
        sample.status = ReadWatchUnits(m.target, m.stats, plan.channels, m.columns);
        m.unitsKnown = sample.status == 0;
      }
      if (m.unitsKnown) sample = ReadWatchSample(m.target, m.stats, plan.channels);
      m.lastStatus = sample.status;
      const QString errorText = sample.status ? StatusLine(kind, sample.status) : QString();
      WatchRow row{now.toMSecsSinceEpoch(), elapsed,  m.target.address, sample.values, sample.din,
                   sample.statusRegister,   errorText};
      // A column holds one unit: a module that reads another gives its row without values.
      if (sample.status == 0 && !SameUnits(m.columns, header)) row.error = kUnitsDiffer;
      // The last argument tells whether the module answered at all, with success or with an error
      // status of its own.
      if (toCsv && !csv.Add(WatchCsvRow(plan.dialect, header, row, clock),
                            sample.status == 0 || IsModuleStatus(sample.status))) {
        // The break leaves only the inner loop; the flag ends the outer one.
        csvFailed = true;
        break;
      }
      // The screen and JSON use the module's own units, so a row that the CSV refuses for its unit
      // still shows its values here.
      if (c.json) {
        c.out << QJsonDocument(
                     SampleJson(now, elapsed, sample, m.columns, errorText, m.target.address))
                     .toJson(QJsonDocument::Compact)
              << Qt::endl;
      } else {
        c.out << WatchLine(now, sample, m.columns, errorText, QLocale(), m.target.address)
              << Qt::endl;
      }
    }
    // Leaves before the wait after the final tick: with a count of 3, the ticks are 0, 1 and 2,
    // and 2 + 1 ends the loop.
    if (csvFailed || (plan.count >= 0 && tick + 1 >= plan.count)) break;
    // The schedule is given the time since the start, not a fixed pause. True means Ctrl-C, which
    // still leads to the summaries below.
    if (interrupt.WaitMicros(schedule.WaitAfterTick(since.nsecsElapsed() / 1000))) break;
  }
  // Printed to the error stream on every way out of the loop, a failed CSV included, so the output
  // stays data only.
  for (const WatchedModule& m : modules)
    c.err << kSummaryModule.arg(m.target.address) << WatchSummary(m.stats, kind);
  // A failed write outranks any module's status in the exit code.
  if (csvFailed) {
    c.err << kCannotWrite << PathWithReason(csv.Path(), csv.Reason()) << Qt::endl;
    return exitcode::kUsage;
  }
  // No file was made because no row came from a module that answered. This is only a note and
  // leaves the exit code as it is.
  if (toCsv && !csv.Opened()) c.err << kCsvNotWritten << csv.Path() << Qt::endl;
  c.err.flush();
  // The exit code of the first module whose last tick failed, with its status text.
  for (const WatchedModule& m : modules)
    if (m.lastStatus != 0) return ReportStatus(c, s, m.lastStatus);
  return exitcode::kOk;
}

int Watch(CommandContext& c) {
  const auto plan = PlanOf(c);
  if (!plan) return exitcode::kUsage;
  const bool toCsv = c.parser.isSet("csv");
  DeferredCsvFile csv(c.parser.value("csv"), c.parser.isSet("append"));
  QString unwritable;
  // Tried before any connection is made, so a bad path does not cost a measurement.
  if (toCsv && !csv.Writable(unwritable)) {
    c.err << kCannotWrite << PathWithReason(csv.Path(), unwritable) << Qt::endl;
    return exitcode::kUsage;
  }
  if (!c.addresses.empty()) return WatchModules(c, *plan, csv);

  Session s(c.settings, c.retries);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  const uint8_t kind = s.Data().InterfaceKind;
  const ModuleTarget target = s.Target();
  Interrupt interrupt;
  ExchangeStats stats;
  WatchColumns columns;
  // With a single module, units that cannot be read end the command at once; WatchModules goes on
  // as long as one module gives them.
  if (const uint8_t status = ReadWatchUnits(target, stats, plan->channels, columns))
    return ReportStatus(c, s, status);
  csv.SetHeader(WatchCsvHeader(plan->dialect, columns));
  TCsvClock clock;

  QElapsedTimer since;
  since.start();
  TickSchedule schedule(0, int64_t{plan->intervalMs} * 1000);
  uint8_t lastStatus = 0;
  bool csvFailed = false;
  for (int tick = 0; plan->count < 0 || tick < plan->count; ++tick) {
    const QDateTime now = QDateTime::currentDateTime();
    const int64_t elapsed = since.elapsed();
    const WatchSample sample = ReadWatchSample(target, stats, plan->channels);
    // Only the last tick counts for the exit code: a failure in the middle that the module
    // recovers from still ends with kOk.
    lastStatus = sample.status;
    const QString errorText = sample.status ? StatusLine(kind, sample.status) : QString();
    // No address is given, matching the header, which has no address column here.
    const WatchRow row{now.toMSecsSinceEpoch(), elapsed,  std::nullopt, sample.values, sample.din,
                       sample.statusRegister,   errorText};
    // The file is made when the module has answered, whatever its answer.
    if (toCsv && !csv.Add(WatchCsvRow(plan->dialect, columns, row, clock),
                          sample.status == 0 || IsModuleStatus(sample.status))) {
      // The row that could not be written is not printed either; the summary and the reason follow
      // after the loop.
      csvFailed = true;
      break;
    }
    if (c.json) {
      c.out << QJsonDocument(SampleJson(now, elapsed, sample, columns, errorText))
                   .toJson(QJsonDocument::Compact)
            << Qt::endl;
    } else {
      c.out << WatchLine(now, sample, columns, errorText, QLocale()) << Qt::endl;
    }
    if (plan->count >= 0 && tick + 1 >= plan->count) break;
    // The wait ends early on Ctrl-C, so a long interval does not delay the stop.
    if (interrupt.WaitMicros(schedule.WaitAfterTick(since.nsecsElapsed() / 1000))) break;
  }
  c.err << WatchSummary(stats, kind);
  if (csvFailed) {
    c.err << kCannotWrite << PathWithReason(csv.Path(), csv.Reason()) << Qt::endl;
    return exitcode::kUsage;
  }
  if (toCsv && !csv.Opened()) c.err << kCsvNotWritten << csv.Path() << Qt::endl;
  c.err.flush();
  if (lastStatus == 0) return exitcode::kOk;
  // The exit code of a failed last tick comes with its status text.
  return ReportStatus(c, s, lastStatus);
}

}  // namespace

std::vector<Command> WatchCommands() {
  return {{{"watch"}, help::kWatch, {}, AddOptions, Watch, true}};
}
