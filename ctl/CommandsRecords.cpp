// records list, show, export, report and sync: the commissioning record read back.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <variant>

#include "ctl/Commands.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/RecordStorePlace.h"
#include "ctl/RecordsTexts.h"
#include "driver/DriverPlaces.h"
#include "driver/Zxxx380.h"
#include "records/OpenStore.h"
#include "records/RecordTexts.h"
#include "records/ReportFile.h"
#include "records/ReportHtml.h"
#include "records/RunJson.h"
#include "records/SqlStore.h"
#include "session/CsvDialect.h"

// Works out where the records live from --db and the drivers' ini file. With reading set, a file
// that is neither the default one nor present is refused with a message. Select and RunOfArgument
// pass true because they read runs; Sync passes false and makes its own check of the target.
std::optional<records::StorePlace> RecordStorePlace(CommandContext& c, bool reading) {
  QString error;
  const auto place = records::FindStorePlace(
      c.parser.value("db"), QString::fromStdString(places::DriversIni(DriverDirectory())), error);
  // A failed lookup does not return here: it skips the file check and leaves at the end with the
  // empty place, which the callers below turn into the usage exit code.
  if (!place) {
    c.err << error << Qt::endl;
  } else if (reading && !place->target.IsPostgres() &&
             place->target.file != records::DefaultStoreFile() &&
             !QFileInfo::exists(place->target.file)) {
    // Only a file other than the default must exist. A missing default file passes, and what then
    // happens is up to the store's Open.
    c.err << texts::ctl::records::kNoStoreFile.arg(place->target.file) << Qt::endl;
    return std::nullopt;
  }
  return place;
}

namespace {

using namespace texts::ctl::records;

void AddDb(QCommandLineParser& p) {
  p.addOption({QStringLiteral("db"), kOptDb, QStringLiteral("DB")});
}

// FilterOf reads these names, so a command that goes through Select must declare them all;
// QCommandLineParser warns about an option it was not told of and treats it as not set.
void AddFilterOptions(QCommandLineParser& p) {
  AddDb(p);
  p.addOptions({
      {QStringLiteral("serial"), kOptSerial, QStringLiteral("S")},
      {QStringLiteral("station"), kOptStation, QStringLiteral("S")},
      {QStringLiteral("since"), kOptSince, QStringLiteral("T")},
      {QStringLiteral("until"), kOptUntil, QStringLiteral("T")},
      {QStringLiteral("outcome"), kOptOutcome, QStringLiteral("O")},
  });
}

void AddListOptions(QCommandLineParser& p) {
  AddFilterOptions(p);
  p.addOptions({
      {QStringLiteral("csv"), kOptCsv},
      {QStringLiteral("csv-dialect"), texts::ctl::help::kOptCsvDialect,
       QStringLiteral("machine|cs")},
  });
}

// A date or a date and time in ISO 8601; local time without a zone. A date
// alone is its day's start, or with endOfDay the next day's start.
std::optional<QDateTime> ParseTime(QString text, bool endOfDay) {
  // A space between date and time is taken as well as the T: "2024-05-01 08:30" becomes
  // "2024-05-01T08:30". Only a text of exactly ten characters is then tried as a bare date.
  text.replace(u' ', u'T');
  // QDate takes the date of a date and time too.
  const QDate date = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
  // With endOfDay, 2024-05-31 gives the start of 2024-06-01, so the whole named day lies before
  // the bound. startOfDay gives the day's first moment even where a clock change skips midnight.
  if (date.isValid()) return (endOfDay ? date.addDays(1) : date).startOfDay();
  // A time that was given is used as it stands, so endOfDay has no effect on it.
  const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (t.isValid()) return t;
  return std::nullopt;
}

// The filter of the options; nullopt after a message.
std::optional<records::RunFilter> FilterOf(CommandContext& c) {
  records::RunFilter f;
  // An option not given leaves an empty serial or station; since, until and outcome stay unset.
  f.serial = c.parser.value("serial");
  f.station = c.parser.value("station");
  // The loop variable is both the choice of bound and ParseTime's endOfDay, so only --until moves
  // a bare date on to the next day.
  for (const bool until : {false, true}) {
    const QString name = until ? QStringLiteral("until") : QStringLiteral("since");
    if (!c.parser.isSet(name)) continue;
    const auto t = ParseTime(c.parser.value(name), until);
    if (!t) {
      c.err << kBadTime.arg(c.parser.value(name)) << Qt::endl;
      return std::nullopt;
    }
    (until ? f.until : f.since) = *t;
  }
  if (c.parser.isSet("outcome")) {
    // Upper case lets "unfinished" match too; the message below still quotes the text as typed.
    const QString o = c.parser.value("outcome").toUpper();
    f.outcome = records::OutcomeFromText(o);
    // Unfinished needs a flag of its own because a run without an end has no outcome to compare
    // with. The word is refused only when it is neither an outcome nor this one.
    f.onlyUnfinished = o == QStringLiteral("UNFINISHED");
    if (!f.outcome && !f.onlyUnfinished) {
      c.err << kBadOutcome.arg(c.parser.value("outcome")) << Qt::endl;
      return std::nullopt;
    }
  }
  return f;
}

// A run without an end record is one that was started and has not been closed, so its outcome text
// is made up here.
QString OutcomeOf(const records::Run& r) {
  return r.end ? records::OutcomeText(r.end->outcome) : kUnfinished;
}

QString LocalTime(const QDateTime& t) {
  return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// The store opened for reading, and the runs of the options' filter; the exit
// code after a message when either fails.
struct Selection {
  // Kept beside the runs because LoadWhole goes back to the same open store for their steps.
  std::unique_ptr<records::SqlStore> store;
  // The summaries that ListRuns gives; a command that needs steps and measurements passes them
  // through LoadWhole.
  QList<records::Run> runs;
};

// Shared start of list, export and the summary report. The options are checked first, so a bad
// time or outcome is reported before the store is looked for or opened.
std::variant<Selection, int> Select(CommandContext& c) {
  const auto filter = FilterOf(c);
  if (!filter) return exitcode::kUsage;
  const auto place = RecordStorePlace(c, true);
  if (!place) return exitcode::kUsage;
  // The pointer lets the Selection move into the variant while the store itself stays where it is.
  Selection s{std::make_unique<records::SqlStore>(place->target), {}};
  // A failed Open and a failed ListRuns both end as nullopt, so one branch prints the store's
  // error for either.
  const auto runs = s.store->Open() ? s.store->ListRuns(*filter) : std::nullopt;
  if (!runs) {
    c.err << s.store->Error() << Qt::endl;
    return exitcode::kRecordStore;
  }
  s.runs = *runs;
  return s;
}

// Two passes: the first finds the widest cell of each column, the second pads to it. A column
// whose longest cell has 6 characters is printed 8 wide; the last column is not padded, so lines
// carry no trailing spaces from it.
void PrintTable(CommandContext& c, const QList<QStringList>& rows) {
  QList<int> widths;
  for (const QStringList& row : rows) {
    for (int i = 0; i < row.size(); ++i) {
      // The widths grow with the first row that reaches a column, so rows may differ in length.
      if (widths.size() <= i) widths << 0;
      widths[i] = std::max<int>(widths[i], row[i].size());
    }
  }
  for (const QStringList& row : rows) {
    QString line;
    for (int i = 0; i < row.size(); ++i)
      line += i + 1 < row.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
    c.out << line << Qt::endl;
  }
}

int List(CommandContext& c) {
  const bool csv = c.parser.isSet("csv");
  const auto dialect = CsvDialectNamed(c.parser.value("csv-dialect"));
  // The name is checked even without --csv, and before the store is opened.
  if (!dialect) {
    c.err << texts::ctl::kBadDialect.arg(c.parser.value("csv-dialect")) << Qt::endl;
    return exitcode::kUsage;
  }
  if (csv && c.json) {
    c.err << kCsvAndJson << Qt::endl;
    return exitcode::kUsage;
  }
  auto selected = Select(c);
  // Select has printed its message already, so only the code is passed on.
  if (const int* code = std::get_if<int>(&selected)) return *code;
  // A reference into selected, which has to stay alive until the printing is done.
  const QList<records::Run>& runs = std::get<Selection>(selected).runs;
  if (c.json) {
    QJsonArray a;
    for (const records::Run& r : runs) {
      QJsonObject o = records::RunJson(r);
      // These are summaries that did not go through LoadRun, so the key is taken out rather than
      // let a listing speak for a run's steps. Show and Export keep it.
      o.remove("steps");
      a.append(o);
    }
    PrintJson(c, QJsonDocument(a));
  } else if (csv) {
    // The byte order mark counts only as the very first thing of the output, so it goes ahead of
    // the header.
    if (dialect->czech) c.out << QChar(kByteOrderMark);
    c.out << CsvLine(*dialect, dialect->czech ? kCsvColumnsCzech : kCsvColumns) << Qt::endl;
    TCsvClock clock;
    // An unfinished run passes an invalid time for its end and gets an empty field, which keeps
    // the later columns in place.
    const auto time = [&](const QDateTime& t) {
      return t.isValid() ? clock.Time(*dialect, t.toMSecsSinceEpoch()) : QString();
    };
    for (const records::Run& r : runs) {
      // The nine fields must stay in the order of kCsvColumns and kCsvColumnsCzech. Unlike the
      // table, an unfinished run has an empty outcome here, not kUnfinished.
      c.out << CsvLine(*dialect, {r.start.id.toString(QUuid::WithoutBraces), r.start.serial,
                                  r.start.station, r.start.operatorName, time(r.start.started),
                                  time(r.end ? r.end->ended : QDateTime()),
                                  r.end ? records::OutcomeText(r.end->outcome) : QString(),
                                  r.end ? r.end->moduleName : QString(), r.start.planName})
            << Qt::endl;
    }
  } else {
    // The header is an ordinary first row, so PrintTable counts it in the widths, and it is
    // printed even when no run matches.
    QList<QStringList> rows{kListColumns};
    for (const records::Run& r : runs) {
      rows << QStringList{r.start.id.toString(QUuid::WithoutBraces),
                          r.start.serial,
                          r.start.station,
                          r.start.operatorName,
                          LocalTime(r.start.started),
                          OutcomeOf(r)};
    }
    PrintTable(c, rows);
  }
  return exitcode::kOk;
}

// Ten significant digits hide the noise of binary fractions: 0.1 + 0.2 prints as 0.3. The decimal
// separator is a point in every locale.
QString Number(double v) {
  return QString::number(v, 'g', 10);
}

void PrintRun(CommandContext& c, const records::Run& r) {
  const records::RunStart& s = r.start;
  c.out << kRun.arg(s.id.toString(QUuid::WithoutBraces)) << Qt::endl
        << kSerial << s.serial << Qt::endl
        << kOperator << s.operatorName << Qt::endl
        << kStation << s.station << Qt::endl
        << kPlan.arg(s.planName, s.planHash) << Qt::endl
        << kProgram << s.programVersion << Qt::endl
        << kConnection.arg(s.moduleAddress, s.moduleRate) << Qt::endl
        << kStarted << LocalTime(s.started) << Qt::endl;
  // A run without an end shows no end time, module or registers, but the outcome line below is
  // still printed with the text from OutcomeOf.
  if (r.end) {
    c.out << kEnded << LocalTime(r.end->ended) << Qt::endl
          << kModule << r.end->moduleName << u' ' << r.end->moduleVersion << Qt::endl;
  }
  c.out << kOutcome << OutcomeOf(r);
  if (r.end && !r.end->message.isEmpty()) c.out << QStringLiteral(" — ") << r.end->message;
  c.out << Qt::endl;
  for (const records::Step& step : r.steps) {
    // The index is shown from one: index 0 prints as step 1.
    c.out << kStep.arg(step.index + 1)
                 .arg(step.kind, records::OutcomeText(step.outcome))
                 .arg(step.exchanges);
    if (!step.message.isEmpty()) c.out << QStringLiteral(" — ") << step.message;
    c.out << Qt::endl;
    if (!step.statuses.isEmpty()) {
      QStringList statuses;
      for (int st : step.statuses) statuses << QString::number(st);
      c.out << kStatuses << statuses.join(QStringLiteral(", ")) << Qt::endl;
    }
    for (const records::Measurement& m : step.measurements) {
      c.out << QStringLiteral("  ") << m.name << QStringLiteral(" = ") << Number(m.value);
      if (!m.unit.isEmpty()) c.out << u' ' << m.unit;
      // One limit is enough for the bracket, and the missing side stays blank: a low of 4.5
      // without a high prints as "(4.5 … )".
      if (m.low || m.high) {
        c.out << QStringLiteral(" (") << (m.low ? Number(*m.low) : QString())
              << QStringLiteral(" … ") << (m.high ? Number(*m.high) : QString()) << u')';
      }
      c.out << u' ' << records::OutcomeText(m.outcome) << Qt::endl;
    }
  }
  if (r.end) {
    // Before comes first, then after; a set of registers that is empty gets no line. The bytes are
    // printed in hex with spaces between, such as "01 a0".
    for (const bool after : {false, true}) {
      const QByteArray& regs = after ? r.end->registersAfter : r.end->registersBefore;
      if (!regs.isEmpty())
        c.out << kRegisters.arg(after ? kAfter : kBefore) << regs.toHex(' ') << Qt::endl;
    }
  }
}

// The run of the UUID argument, or the exit code after a message.
std::variant<records::Run, int> RunOfArgument(CommandContext& c, const QString& text) {
  const QUuid id = QUuid::fromString(text);
  // QUuid::fromString gives a null id for text it cannot parse, so this is the check of the
  // syntax.
  if (id.isNull()) {
    c.err << kBadUuid.arg(text) << Qt::endl;
    return exitcode::kUsage;
  }
  const auto place = RecordStorePlace(c, true);
  if (!place) return exitcode::kUsage;
  records::SqlStore store(place->target);
  // Set by LoadRun to tell an unknown run from a failing store. An id that is not there counts as
  // a usage error; it stays false when Open fails, which gives the record store code.
  bool missing = false;
  const auto run = store.Open() ? store.LoadRun(id, &missing) : std::nullopt;
  if (!run) {
    c.err << store.Error() << Qt::endl;
    return missing ? exitcode::kUsage : exitcode::kRecordStore;
  }
  return *run;
}

// The selected runs whole, with their steps and measurements; false after a message.
bool LoadWhole(CommandContext& c, Selection& s, QList<records::Run>& runs) {
  for (const records::Run& summary : s.runs) {
    // No missing flag is passed, so a run that has gone since ListRuns counts as a store failure
    // like any other.
    const auto run = s.store->LoadRun(summary.start.id);
    if (!run) {
      c.err << s.store->Error() << Qt::endl;
      // The runs loaded so far stay in the list, so the callers must not use it after false; both
      // return at once.
      return false;
    }
    runs.append(*run);
  }
  return true;
}

int Show(CommandContext& c) {
  if (c.args.isEmpty()) {
    c.err << kNoUuid << Qt::endl;
    return exitcode::kUsage;
  }
  // Only the first surplus argument is named.
  if (c.args.size() > 1) {
    c.err << texts::ctl::kUnexpectedArgument << c.args[1] << Qt::endl;
    return exitcode::kUsage;
  }
  const auto run = RunOfArgument(c, c.args[0]);
  if (const int* code = std::get_if<int>(&run)) return *code;
  if (c.json) {
    PrintJson(c, QJsonDocument(records::RunJson(std::get<records::Run>(run))));
  } else {
    PrintRun(c, std::get<records::Run>(run));
  }
  return exitcode::kOk;
}

int Export(CommandContext& c) {
  auto selected = Select(c);
  if (const int* code = std::get_if<int>(&selected)) return *code;
  QList<records::Run> runs;
  // Every run is loaded before the first line is written, so a store that fails halfway leaves no
  // partial export. The price is that the whole selection is held in memory.
  if (!LoadWhole(c, std::get<Selection>(selected), runs)) return exitcode::kRecordStore;
  // One compact JSON object to a line and no array around them, so a reader can take the runs one
  // at a time. This is the format with or without c.json.
  for (const records::Run& run : runs)
    c.out << QJsonDocument(records::RunJson(run)).toJson(QJsonDocument::Compact) << '\n';
  // The '\n' above does not flush as Qt::endl would.
  c.out.flush();
  return exitcode::kOk;
}

void AddReportOptions(QCommandLineParser& p) {
  AddFilterOptions(p);
  p.addOptions({
      {QStringLiteral("measurement"), kOptMeasurement, QStringLiteral("NAME")},
      {QStringLiteral("html"), kOptHtml, QStringLiteral("FILE")},
  });
}

// records report UUID --html FILE: one run's certificate; records report
// --since T --html FILE: the summary of the runs of a period.
int Report(CommandContext& c) {
  const QString htmlPath = c.parser.value("html");
  // Catches a missing --html and an empty file name alike, before the store is touched.
  if (htmlPath.isEmpty()) {
    c.err << kNoHtml << Qt::endl;
    return exitcode::kUsage;
  }
  if (c.args.size() > 1) {
    c.err << texts::ctl::kUnexpectedArgument << c.args[1] << Qt::endl;
    return exitcode::kUsage;
  }
  QString html;
  // With a UUID the filter options and --measurement are not read; they matter only to the summary
  // below.
  if (!c.args.isEmpty()) {
    const auto run = RunOfArgument(c, c.args[0]);
    if (const int* code = std::get_if<int>(&run)) return *code;
    html = records::CertificateHtml(std::get<records::Run>(run));
  } else {
    // The summary takes *filter.since without a test, so this check must come before it.
    if (!c.parser.isSet("since")) {
      c.err << kReportNeedsRunOrSince << Qt::endl;
      return exitcode::kUsage;
    }
    auto selected = Select(c);
    if (const int* code = std::get_if<int>(&selected)) return *code;
    QList<records::Run> runs;
    if (!LoadWhole(c, std::get<Selection>(selected), runs)) return exitcode::kRecordStore;
    // Select parsed the same options successfully a moment ago, so the result can be taken without
    // a test. The until bound may still be unset, and a bare --until date arrives here as the next
    // day's start.
    const records::RunFilter filter = *FilterOf(c);
    html = records::ShiftSummaryHtml(
        runs,
        {*filter.since, filter.until, c.parser.value("measurement"), QDateTime::currentDateTime()});
  }
  QString error;
  // A report that cannot be written gives the usage code, like a bad argument, not the record
  // store one.
  if (!records::WriteReport(htmlPath, html, &error)) {
    c.err << kReportNotWritten.arg(error) << Qt::endl;
    return exitcode::kUsage;
  }
  return exitcode::kOk;
}

int Sync(CommandContext& c) {
  // No check for an existing file: the target has to be a server, and the path of the local file
  // goes to SyncLocalRuns as it is.
  const auto place = RecordStorePlace(c, false);
  if (!place) return exitcode::kUsage;
  if (!place->target.IsPostgres()) {
    c.err << texts::records::kSyncNeedsServer << Qt::endl;
    return exitcode::kUsage;
  }
  QString error;
  // Reported only after a complete success; when the sync fails, only the error is printed.
  int sent = 0;
  if (!records::SyncLocalRuns(place->target, place->localFile, error, &sent)) {
    c.err << error << Qt::endl;
    return exitcode::kRecordStore;
  }
  if (c.json) {
    PrintJson(c, QJsonDocument(QJsonObject{{"sent", sent}}));
  } else {
    c.out << kSent.arg(sent) << Qt::endl;
  }
  return exitcode::kOk;
}

}  // namespace

// Each entry ties a command's words to its help, its option adder and its handler. The adder must
// declare what the handler reads: show and sync take only --db, while list, export and report add
// the filter options for Select.
std::vector<Command> RecordsCommands() {
  return {
      {{"records", "list"}, kList, {}, AddListOptions, List},
      {{"records", "show"}, kShow, kShowArguments, AddDb, Show},
      {{"records", "export"}, kExport, {}, AddFilterOptions, Export},
      {{"records", "report"}, kReport, kReportArguments, AddReportOptions, Report},
      {{"records", "sync"}, kSync, {}, AddDb, Sync},
  };
}
