// Stations of a line commissioning virtual modules into one record store,
// qr360ctl as processes against qr360-sim: several at once, the line's server
// away for a while, a run killed in the middle, a limit broken, and the texts
// of a hostile label through the store, the CSV and the HTML page.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <array>
#include <memory>

#include "records/SqlStore.h"
#include "session/CsvDialect.h"
#include "tests/support/RecordStoreTest.h"
#include "tests/support/SimProcess.h"

namespace {

struct Result {
  int code = -1;
  QString out, err;
};

class CtlStations : public RecordStoreTest {
 protected:
  void SetUp() override {
    RecordStoreTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    bin_ = QString::fromStdString(PrepareDriverDirectory(dir_.path().toStdString(), "[ZCOM380]\n"));
    QFile::remove(bin_ + "/qr360ctl");
    ASSERT_TRUE(QFile::copy(QR360_CTL_PATH, bin_ + "/qr360ctl"));
    // Identify, then input 0 between -0.1 and 0.1 V and the inputs read.
    QFile plan(dir_.filePath("plan.json"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write(R"({"qr360-plan": 1, "name": "Linka A", "module": {"name": "QR-360"},
                   "steps": [{"step": "identify"},
                             {"step": "check", "readings": 2,
                              "analog": [{"input": 0, "low": -0.1, "high": 0.1}],
                              "din": {"expected": 0, "care": 0}}]})");
  }

  // qr360ctl commission at a station (its own data folder, so its own local
  // file) against a module's UDP port.
  QStringList CommissionArgs(int station, const QString& serial, const SimProcess& sim,
                             const QStringList& more = {}) const {
    return QStringList{"commission",
                       "--plan",
                       dir_.filePath("plan.json"),
                       "--serial",
                       serial,
                       "--station",
                       Station(station),
                       "--operator",
                       "Jana Dvořáková",
                       "--db",
                       DbOption(),
                       "--interface",
                       "lan",
                       "--ip",
                       "127.0.0.1",
                       "--udp-port",
                       QString::number(sim.UdpPort()),
                       "--timeout",
                       "50"} +
           more;
  }
  static QString Station(int n) { return QStringLiteral("stanice-%1").arg(n); }

  void Start(QProcess& p, const QStringList& args, int station = 0) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir_.filePath(QStringLiteral("station%1").arg(station)));
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("TZ", "Europe/Prague");
    p.setProcessEnvironment(env);
    p.start(bin_ + "/qr360ctl", args);
  }
  static Result Finish(QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(60000)) << p.arguments().join(' ').toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
  }
  Result Ctl(const QStringList& args, int station = 0) const {
    QProcess p;
    Start(p, args, station);
    return Finish(p);
  }

  std::unique_ptr<SimProcess> NewSim() {
    const QString folder = dir_.filePath(QStringLiteral("sim%1").arg(++sims_));
    EXPECT_TRUE(QDir().mkpath(folder));
    auto sim = std::make_unique<SimProcess>(folder.toStdString());
    EXPECT_TRUE(sim->Started());
    return sim;
  }

  QString bin_;
  int sims_ = 0;
};

// Four stations, each with its own module, 50 runs each at once: 200 runs in
// the store, each once and whole. On the line's server, the server stops
// after a third of them and comes back after two thirds: the runs in between
// stay at their stations and reach the server with the next commission or
// records sync, none twice.
TEST_P(CtlStations, FourStationsAtOnceLoseNoRunAndKeepNoneTwice) {
  constexpr int kStations = 4, kRuns = 50;
  std::array<std::unique_ptr<SimProcess>, kStations> sims;
  for (auto& sim : sims) sim = NewSim();
  const bool server = GetParam() == Backend::kPostgres;
  const QString kSentFirst = QStringLiteral("Odesláno na server záznamů uložených na stanovišti");
  std::array<QString, kStations> sentFirst;
  for (int n = 0; n < kRuns; ++n) {
    if (server && n == kRuns / 3) {
      ASSERT_TRUE(server_->Stop()) << server_->Error().toStdString();
    }
    if (server && n == 2 * kRuns / 3) {
      ASSERT_TRUE(server_->Start()) << server_->Error().toStdString();
    }
    std::array<QProcess, kStations> runs;
    for (int s = 0; s < kStations; ++s)
      Start(runs[s], CommissionArgs(s, QStringLiteral("SN-%1-%2").arg(s).arg(n), *sims[s]), s);
    for (int s = 0; s < kStations; ++s) {
      const Result r = Finish(runs[s]);
      ASSERT_EQ(r.code, 0) << "station " << s << " run " << n << ": " << r.err.toStdString();
      if (r.err.contains(kSentFirst)) sentFirst[s] = r.err;
    }
  }
  // The runs of the server's absence went to the stations' files and from
  // there with each station's first commission after its return.
  const QString away = QStringLiteral("%1: %2").arg(kSentFirst).arg(2 * kRuns / 3 - kRuns / 3);
  for (int s = 0; server && s < kStations; ++s)
    EXPECT_TRUE(sentFirst[s].contains(away)) << s << ": " << sentFirst[s].toStdString();
  // What the last commissions did not send (a station whose server came back
  // after its last run sends it now); a second sync finds nothing left.
  for (const bool again : {false, true}) {
    for (int s = 0; s < kStations; ++s) {
      const Result sync = Ctl({"records", "sync", "--db", DbOption(), "--json"}, s);
      if (!server) {
        EXPECT_EQ(sync.code, 2) << "a station's own file has nothing to sync to";
        continue;
      }
      ASSERT_EQ(sync.code, 0) << sync.err.toStdString();
      if (again) {
        EXPECT_EQ(QJsonDocument::fromJson(sync.out.toUtf8())["sent"].toInt(-1), 0)
            << sync.out.toStdString();
      }
    }
  }

  records::SqlStore store(target_);
  ASSERT_TRUE(store.Open()) << store.Error().toStdString();
  const auto listed = store.ListRuns({});
  ASSERT_TRUE(listed) << store.Error().toStdString();
  EXPECT_EQ(listed->size(), kStations * kRuns);
  QSet<QString> serials;
  for (const records::Run& summary : *listed) {
    serials.insert(summary.start.serial);
    const auto run = store.LoadRun(summary.start.id);
    ASSERT_TRUE(run) << store.Error().toStdString();
    ASSERT_TRUE(run->end) << summary.start.serial.toStdString() << " unfinished";
    EXPECT_EQ(run->end->outcome, records::Outcome::Pass);
    EXPECT_EQ(run->steps.size(), 2) << summary.start.serial.toStdString();
  }
  EXPECT_EQ(serials.size(), kStations * kRuns) << "a run twice or one lost";
}

// A commission killed (SIGKILL: no handler runs) after its first step: the
// run is in the store, unfinished, with that step.
TEST_P(CtlStations, AKilledCommissionLeavesItsRunUnfinished) {
  auto sim = NewSim();
  QFile plan(dir_.filePath("plan.json"));
  ASSERT_TRUE(plan.open(QIODevice::WriteOnly | QIODevice::Truncate));
  plan.write(R"({"qr360-plan": 1, "name": "Linka A", "module": {"name": "QR-360"},
                 "steps": [{"step": "identify"},
                           {"step": "check", "settle-ms": 5000,
                            "din": {"expected": 0, "care": 0}}]})");
  plan.close();
  QProcess p;
  // With --json the steps are told on standard error as they end.
  Start(p, CommissionArgs(0, "SN-killed", *sim, {"--json"}));
  QString err;
  for (int i = 0; i < 1000 && !err.contains("Krok 1 identify: PASS"); ++i) {
    p.waitForReadyRead(10);
    err += QString::fromUtf8(p.readAllStandardError());
  }
  ASSERT_TRUE(err.contains("Krok 1 identify: PASS")) << err.toUtf8().toStdString();
  ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
  ASSERT_TRUE(p.waitForFinished(5000));

  const Result listed =
      Ctl({"records", "list", "--db", DbOption(), "--outcome", "UNFINISHED", "--json"});
  ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
  const QJsonArray runs = QJsonDocument::fromJson(listed.out.toUtf8()).array();
  ASSERT_EQ(runs.size(), 1) << listed.out.toStdString();
  records::SqlStore store(target_);
  ASSERT_TRUE(store.Open());
  const auto run = store.LoadRun(QUuid::fromString(runs[0].toObject()["id"].toString()));
  ASSERT_TRUE(run) << store.Error().toStdString();
  EXPECT_EQ(run->start.serial, "SN-killed");
  EXPECT_FALSE(run->end);
  ASSERT_EQ(run->steps.size(), 1);
  EXPECT_EQ(run->steps[0].kind, "identify");
}

// A module whose input 0 is off its limit (the console's volt): FAIL with the
// measurement's value and limits, under a label whose texts would break SQL,
// CSV or HTML if handled carelessly; they come back as typed everywhere.
TEST_P(CtlStations, ABrokenLimitIsAFailAndHostileTextsStayTexts) {
  auto sim = NewSim();
  ASSERT_EQ(sim->Command("volt 0 1.5"), "ok");
  const QString serial =
      QStringLiteral("x'); DROP TABLE runs;-- \"Žluťoučký\" <script>kůň</script>");
  const QString operatorName = QStringLiteral("O'Brien; <b>Řehoř</b> \"Š\"");
  const Result r = Ctl(CommissionArgs(0, serial, *sim, {"--operator", operatorName, "--json"}));
  EXPECT_EQ(r.code, 5) << r.err.toStdString();
  const QUuid id =
      QUuid::fromString(QJsonDocument::fromJson(r.out.toUtf8()).object()["id"].toString());
  ASSERT_FALSE(id.isNull()) << r.out.toStdString();

  records::SqlStore store(target_);
  ASSERT_TRUE(store.Open());
  const auto run = store.LoadRun(id);
  ASSERT_TRUE(run) << store.Error().toStdString();
  EXPECT_EQ(run->start.serial, serial);
  EXPECT_EQ(run->start.operatorName, operatorName);
  ASSERT_TRUE(run->end);
  EXPECT_EQ(run->end->outcome, records::Outcome::Fail);
  ASSERT_EQ(run->steps.size(), 2);
  const records::Measurement& ain0 = run->steps[1].measurements.value(0);
  EXPECT_EQ(ain0.name, "ain0");
  EXPECT_NEAR(ain0.value, 1.5, 0.01);
  EXPECT_EQ(ain0.low, -0.1);
  EXPECT_EQ(ain0.high, 0.1);
  EXPECT_EQ(ain0.outcome, records::Outcome::Fail);

  for (const QString dialect : {"machine", "cs"}) {
    const Result csv =
        Ctl({"records", "list", "--db", DbOption(), "--csv", "--csv-dialect", dialect});
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    QStringList lines = csv.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << csv.out.toStdString();
    const QStringList fields = SplitCsvRecord(lines[1], CsvDialectNamed(dialect)->separator);
    EXPECT_TRUE(fields.contains(serial)) << dialect.toStdString() << ": " << lines[1].toStdString();
    EXPECT_TRUE(fields.contains(operatorName)) << lines[1].toStdString();
  }

  const QString page = dir_.filePath("protokol.html");
  const Result report = Ctl(
      {"records", "report", id.toString(QUuid::WithoutBraces), "--db", DbOption(), "--html", page});
  ASSERT_EQ(report.code, 0) << report.err.toStdString();
  QFile html(page);
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(html.readAll());
  EXPECT_FALSE(text.contains("<script")) << "the serial's markup got through";
  EXPECT_FALSE(text.contains("<b>Řehoř")) << "the operator's markup got through";
  EXPECT_TRUE(text.contains("&lt;script&gt;kůň&lt;/script&gt;"));
  EXPECT_TRUE(text.contains("&lt;b&gt;Řehoř&lt;/b&gt;"));
}

INSTANTIATE_TEST_SUITE_P(Stores, CtlStations, testing::Values(Backend::kSqlite, Backend::kPostgres),
                         BackendName);

}  // namespace
