// scan.
#include <unistd.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include "common/IntegerText.h"
#include "common/StatusLine.h"
#include "connection/InicializaceTexts.h"
#include "ctl/Commands.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/Interrupt.h"
#include "ctl/Scan.h"
#include "ctl/ScanCommand.h"
#include "driver/ValueEncodings.h"
#include "session/CsvDialect.h"
#include "session/Session.h"

namespace {

using namespace texts::ctl;

// The upper limit of --wait, ten seconds; the error message quotes the same constant.
constexpr int kMostWaitMs = 10000;

// The shared options come from AddScanOptions and are read in RunScan; the three added here are
// read only by Scan.
void AddOptions(QCommandLineParser& p) {
  AddScanOptions(p);
  p.addOptions({
      {QStringLiteral("first"), help::kOptFirst},
      {QStringLiteral("csv"), help::kOptScanCsv},
      {QStringLiteral("csv-dialect"), help::kOptCsvDialect, QStringLiteral("machine|cs")},
  });
}

// The module's own text goes in last, so a "%1" inside it cannot be taken for the place of a later
// argument.
QString FoundLine(const ScanFound& f) {
  return kScanFoundLine.arg(f.address).arg(f.baud).arg(Visible(f.ident));
}

// An option's integer in [lo, hi], or its default when not given.
std::optional<int> IntOption(const CommandContext& c, const QString& name, int fallback, int lo,
                             int hi) {
  // The default is returned without the range check, so callers must pass one that lies within it.
  if (!c.parser.isSet(name)) return fallback;
  const auto v = ParseInteger(c.parser.value(name));
  // Both bounds are allowed: with 0 to 255, 255 passes and 256 gives nullopt. No message is
  // printed here; that is left to the caller, who knows the option's wording.
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return *v;
}

int Scan(CommandContext& c) {
  const auto dialect = CsvDialectNamed(c.parser.value("csv-dialect"));
  if (!dialect) {
    c.err << kBadDialect.arg(c.parser.value("csv-dialect")) << Qt::endl;
    return exitcode::kUsage;
  }
  // Plain output prints each module as it is found. JSON and CSV wait for the whole result, so
  // RunScan is told not to call back for them.
  const bool plain = !c.json && !c.parser.isSet("csv");
  Session session(c.settings, c.retries);
  int exitCode = 0;
  const auto result = RunScan(c, session, plain, c.parser.isSet("first"), exitCode,
                              [&](const ScanFound& f) { c.out << FoundLine(f) << Qt::endl; });
  // No result means the scan did not start, and RunScan has printed why. A scan that was stopped
  // or found nothing still has a result and goes on below.
  if (!result) return exitCode;

  // What was found is printed before the exit code is worked out, so an interrupted scan still
  // gives its modules.
  if (c.json) {
    QJsonArray a;
    for (const ScanFound& f : result->found)
      a.append(QJsonObject{{"address", f.address},
                           {"baud", static_cast<qint64>(f.baud)},
                           {"module", ModuleName(f.ident)},
                           {"version", ModuleVersion(f.ident)}});
    PrintJson(c, QJsonDocument(a));
  } else if (c.parser.isSet("csv")) {
    // The header is written even when nothing was found.
    c.out << CsvLine(*dialect, dialect->czech ? kScanCsvColumnsCzech : kScanCsvColumns) << Qt::endl;
    for (const ScanFound& f : result->found)
      c.out << CsvLine(*dialect, {QString::number(f.address), QString::number(f.baud),
                                  ModuleName(f.ident), ModuleVersion(f.ident)})
            << Qt::endl;
  }
  return ScanExitCode(c, session.Data().InterfaceKind, *result);
}

}  // namespace

// Any command that calls RunScan needs these four. Left out, they mean one rate, addresses 0 to
// 255 and kDefaultScanWaitMs.
void AddScanOptions(QCommandLineParser& p) {
  p.addOptions({
      {QStringLiteral("all-rates"), help::kOptAllRates},
      {QStringLiteral("from"), help::kOptFrom, QStringLiteral("ADR")},
      {QStringLiteral("to"), help::kOptTo, QStringLiteral("ADR")},
      {QStringLiteral("wait"), help::kOptWait, QStringLiteral("MS")},
  });
}

std::optional<ScanResult> RunScan(CommandContext& c, Session& session, bool plain, bool first,
                                  int& exitCode,
                                  const std::function<void(const ScanFound&)>& found) {
  const auto from = IntOption(c, QStringLiteral("from"), 0, 0, 255);
  const auto to = IntOption(c, QStringLiteral("to"), 255, 0, 255);
  // Set ahead for the two option checks below; a failed opening changes it to kConnection, and an
  // opened interface to kOk.
  exitCode = exitcode::kUsage;
  // Both ends are scanned: from 5 to 5 is one address, while from 10 to 5 is refused.
  if (!from || !to || *from > *to) {
    c.err << kBadRange.arg(c.parser.value("from"), c.parser.value("to")) << Qt::endl;
    return std::nullopt;
  }
  const auto wait = IntOption(c, QStringLiteral("wait"), kDefaultScanWaitMs, 0, kMostWaitMs);
  if (!wait) {
    c.err << kBadWait.arg(c.parser.value("wait"), QString::number(kMostWaitMs)) << Qt::endl;
    return std::nullopt;
  }

  QString message;
  // Opened only after all the options have passed, so a typing error does not touch the interface.
  if (!session.OpenInterface(c.connection, message)) {
    c.err << message << Qt::endl;
    exitCode = exitcode::kConnection;
    return std::nullopt;
  }
  exitCode = exitcode::kOk;
  const uint8_t kind = session.Data().InterfaceKind;

  const bool allRates = c.parser.isSet("all-rates");
  // Not an error: on a LAN converter the scan goes on as if --all-rates had not been given.
  if (allRates && kind == kind::kLanConverter) c.err << kScanOneRateOnLan << Qt::endl;
  const std::vector<uint8_t> rates =
      ScanRateOrder(c.connection.rateCode, allRates && kind != kind::kLanConverter);

  Interrupt interrupt;
  ScanHooks hooks;
  int foundCount = 0;
  // The hooks hold references to locals of this function, so they may be called only while ScanBus
  // runs.
  hooks.stop = [&interrupt] { return interrupt.Requested(); };
  // Someone watching a terminal is told how long the rest takes.
  const bool timeLeft = plain && isatty(STDERR_FILENO);
  // The progress line is rewritten in place, at most four times a second and at the end
  // (no address then).
  QElapsedTimer shown;
  hooks.progress = [&](int done, int total, uint8_t address, uint32_t baud) {
    // The timer is invalid until its first start, so the first call always prints. A baud of 0
    // marks the final call, which skips the time limit so that the last count is shown.
    if (shown.isValid() && shown.elapsed() < 250 && baud != 0) return;
    shown.start();
    c.err << '\r' << kScanProgress;
    if (baud != 0) c.err << kScanAt.arg(address, 3).arg(baud, 6);
    c.err << kScanCount.arg(done).arg(total) << kScanFound << foundCount;
    if (timeLeft && baud != 0) {
      // The number of addresses includes both ends, so 0 to 255 counts as 256. The microseconds
      // are cut to whole seconds: 125 s is shown as 2 and 05.
      const int64_t s =
          ScanTimeLeftMicros(rates, *to - *from + 1, done, *wait, kind != kind::kLanConverter) /
          1000000;
      c.err << kScanTimeLeft.arg(s / 60).arg(s % 60, 2, 10, QChar(u'0'));
    }
    // The spaces cover what a slightly longer previous line left behind.
    c.err << "   ";
    c.err.flush();
  };
  hooks.found = [&](const ScanFound& f) {
    // Counted before the return below, because the progress line shows the number in JSON and CSV
    // runs too.
    ++foundCount;
    if (!plain || !found) return;
    // Wipes the progress line so that the module's line starts on an empty one. The flush must
    // come before found, which may write to another stream on the same terminal.
    c.err << '\r' << QString(80, u' ') << '\r';
    c.err.flush();
    found(f);
  };
  ScanOptions options;
  options.waitMs = *wait;
  options.first = first;
  options.retries = session.Target().retries;
  const ScanResult result = ScanBus(kind, session.Handle(), rates, *from, *to, options, hooks);
  // Ends the line that progress kept rewriting, so that later messages start on their own.
  c.err << Qt::endl;
  if (!result.shortWait) c.err << kScanNoShortWindow << Qt::endl;
  return result;
}

int ScanExitCode(CommandContext& c, uint8_t kind, const ScanResult& result) {
  // The order decides the code: a failed rate setting outranks a stop, and a stop outranks an
  // empty result. A scan stopped after finding two modules therefore still returns kInterrupted.
  if (result.rateStatus != 0) {
    // The first character of the status line is dropped so that the rest can follow the prefix.
    c.err << texts::init::kInitFailedPrefix << StatusLine(kind, result.rateStatus).mid(1)
          << Qt::endl;
    return exitcode::kConnection;
  }
  if (result.stopped) {
    c.err << kScanStopped << Qt::endl;
    return exitcode::kInterrupted;
  }
  if (result.found.empty()) {
    c.err << kScanNothing << Qt::endl;
    return exitcode::kConnection;
  }
  return exitcode::kOk;
}

std::vector<Command> ScanCommands() {
  return {{{"scan"}, help::kScan, {}, AddOptions, Scan}};
}
