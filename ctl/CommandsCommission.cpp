// commission: a plan's steps on one module, each printed and recorded as it ends.
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSysInfo>

#include "common/NumberText.h"
#include "ctl/Commission.h"
#include "ctl/CommissionFormat.h"
#include "ctl/CommissionRun.h"
#include "ctl/CommissionTexts.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/RecordStorePlace.h"
#include "ctl/RecordsTexts.h"
#include "records/OpenStore.h"
#include "records/RunJson.h"

namespace {

using namespace texts::commission;
namespace help = texts::ctl::help;

void AddOptions(QCommandLineParser& p) {
  p.addOptions({
      {QStringLiteral("plan"), help::kOptPlan, QStringLiteral("PLÁN")},
      {QStringLiteral("serial"), help::kOptSerial, QStringLiteral("SÉRIOVÉ_ČÍSLO")},
      {QStringLiteral("operator"), help::kOptOperator, QStringLiteral("JMÉNO")},
      {QStringLiteral("station"), help::kOptStation, QStringLiteral("JMÉNO")},
      {QStringLiteral("reference"), help::kOptCommissionReference, QStringLiteral("HODNOTA")},
      {QStringLiteral("db"), texts::ctl::records::kOptDb, QStringLiteral("DB")},
  });
}

// --reference for the plan's calibrations that give none; it must suit each.
std::optional<double> Reference(const CommandContext& c, const commission::Plan& plan, bool& bad) {
  bad = false;
  if (!c.parser.isSet("reference")) return std::nullopt;
  const auto value = ParseNumber(c.parser.value("reference").replace(u',', u'.'), QLocale::c());
  bad = !value;
  for (const commission::PlanStep& s : plan.steps) {
    if (bad || s.kind != commission::StepKind::kCalibrate || s.calibrate.reference) continue;
    const RangeKindInfo& info = InfoOf(s.calibrate.kind);
    bad = *value < info.enteredMin || *value > info.enteredMax;
  }
  return value;
}

// The login name: USER, LOGNAME, else the user database's name of the user
// (a cron job or a service has neither variable).
QString LoginName() {
  for (const char* name : {"USER", "LOGNAME"})
    if (const QString v = qEnvironmentVariable(name); !v.isEmpty()) return v;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// The run the command line asks for, checked whole; 0, or the exit code after a message.
int RequestOf(CommandContext& c, commission::RunRequest& rq) {
  const auto usage = [&c](const QString& message) {
    c.err << message << Qt::endl;
    return exitcode::kUsage;
  };
  if (!c.args.isEmpty()) return usage(texts::ctl::kUnexpectedArgument + c.args[0]);
  if (c.parser.value("plan").isEmpty()) return usage(kMissingPlan);
  if (c.parser.value("serial").trimmed().isEmpty()) return usage(kMissingSerial);

  QString error;
  const auto plan = commission::LoadPlan(c.parser.value("plan"), rq.planBytes, error);
  if (!plan) return usage(error);
  rq.plan = *plan;
  bool badReference = false;
  rq.reference = Reference(c, rq.plan, badReference);
  if (badReference) return usage(kBadReference + c.parser.value("reference"));
  rq.serial = c.parser.value("serial");
  rq.operatorName = c.parser.isSet("operator") ? c.parser.value("operator") : LoginName();
  rq.station = c.parser.isSet("station") ? c.parser.value("station") : QSysInfo::machineHostName();
  rq.programVersion = QCoreApplication::applicationVersion();
  rq.inputFd = STDIN_FILENO;
  return exitcode::kOk;
}

}  // namespace

int RunCommission(CommandContext& c, const commission::RunRequest& rq, records::RunWriter* store) {
  // With --json the run comes whole at the end; its progress goes to the messages.
  QTextStream& shown = c.json ? c.err : c.out;
  commission::RunProgress progress;
  progress.begun = [&](const records::RunStart& s) {
    shown << kRunStarted.arg(s.id.toString(QUuid::WithoutBraces), s.serial, s.planName) << Qt::endl;
  };
  progress.stepEnded = [&](const records::Step& step) {
    for (const QString& line : commission::StepLines(step)) shown << line << Qt::endl;
  };
  progress.ended = [&](const records::RunEnd& end) {
    if (!end.message.isEmpty()) c.err << end.message << Qt::endl;
    shown << kRunEnded.arg(records::OutcomeText(end.outcome)) << Qt::endl;
  };
  Interrupt interrupt({SIGINT, SIGTERM, SIGHUP});
  const commission::RunResult result = commission::Commission(
      rq, {c.settings, c.connection, c.retries}, store, interrupt, c.err, progress);
  if (c.json) PrintJson(c, QJsonDocument(records::RunJson(result.run)));
  return commission::ExitCodeOf(result);
}

namespace {

// The plan and the options are checked first (nothing opened for a bad one);
// the run then goes to the store of --db, drivers.ini's [records] db= or the
// station's default file; a line's server that is away leaves it in the
// station's file (said once).
int Commission(CommandContext& c) {
  commission::RunRequest rq;
  if (const int code = RequestOf(c, rq); code != exitcode::kOk) return code;
  const auto place = RecordStorePlace(c, false);
  if (!place) return exitcode::kUsage;
  if (place->target.IsPostgres()) {
    // The runs the station kept while the server was away go first; a server
    // still away is said by the writer below.
    int sent = 0;
    QString why;
    if (records::SyncLocalRuns(place->target, place->localFile, why, &sent) && sent > 0)
      c.err << texts::ctl::records::kSentFirst.arg(sent) << Qt::endl;
  }
  QString error;
  const auto store = records::OpenRunWriter(
      *place, [&c](const QString& notice) { c.err << notice << Qt::endl; }, error);
  if (!store) {
    c.err << error << Qt::endl;
    return exitcode::kRecordStore;
  }
  return RunCommission(c, rq, store.get());
}

}  // namespace

std::vector<Command> CommissionCommands() {
  return {{{"commission"}, help::kCommission, {}, AddOptions, Commission}};
}
