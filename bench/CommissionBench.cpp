// The time of one commissioning run of the example plan on a virtual module
// (qr360-sim --wire-time over its pseudo-terminal, 9600 Bd, the jig's loopback wired), for
// each record writer compared: runs alternate between the writers, and each
// writer's mean time per run is reported with its ratio to the first's.
//
//   commission_bench [RUNS] [--no-settle]   (runs per writer, default 10;
//   --no-settle: the plan's settle times left out, so that the run is all
//   exchanges and the record's share is the largest it can be)
//
// The first writer keeps nothing; the second is the record store in a SQLite
// file; the third, where PostgreSQL is installed, the line's store on a
// server of the bench's own (a socket on this machine).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench/BenchSupport.h"
#include "ctl/CommissionRun.h"
#include "records/OpenStore.h"
#include "tests/support/PgServer.h"

namespace {

// A writer that takes everything and keeps nothing: the run without a record.
class NoRecord : public records::RunWriter {
 public:
  bool Begin(const records::RunStart&) override { return true; }
  bool AddStep(const QUuid&, const records::Step&) override { return true; }
  bool End(const QUuid&, const records::RunEnd&) override { return true; }
  QString Error() const override { return {}; }
};

struct Writer {
  const char* name;
  records::RunWriter* writer;
  double seconds = 0;
  int runs = 0;
  int passed = 0;
};

std::vector<Writer> Writers(NoRecord& none, records::RunWriter* sqlite,
                            records::RunWriter* postgres) {
  std::vector<Writer> writers{{"bez záznamu", &none}, {"SQLite", sqlite}};
  if (postgres != nullptr) writers.push_back({"PostgreSQL", postgres});
  return writers;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
  const bool noSettle = argc > 2 && std::string_view(argv[2]) == "--no-settle";
  QTemporaryDir dir;
  // Each exchange takes its wire time at 9600 Bd, as on a real line.
  SimProcess sim(dir.path().toStdString(), {"--wire-time"});
  if (!ServeOnCom1(sim, dir.path().toStdString())) return 1;
  // The example plan's jig and the 1 V its analog check expects.
  for (const char* line : {"volt 0 1.0", "loop 0 8", "loop 1 9", "loop 2 10", "loop 3 11"})
    sim.Command(line);

  commission::RunRequest rq;
  QString error;
  const auto plan =
      commission::LoadPlan(QStringLiteral(QR360_SOURCE_DIR "/docs/commission/qr360-line-plan.json"),
                           rq.planBytes, error);
  if (!plan) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  rq.plan = *plan;
  if (noSettle)
    for (commission::PlanStep& step : rq.plan.steps) step.check.settleMs = 0;
  rq.serial = "BENCH-1";
  rq.station = "bench";
  TData settings;
  SetDefaults(&settings);
  const commission::RunConnection connection{
      settings, {.interfaceKind = kind::kCom, .comPort = 1, .rateCode = 4}, 0};

  NoRecord none;
  const QString file = dir.filePath("records.sqlite");
  const auto sqlite = records::OpenRunWriter(
      {records::SqliteFile(file), file}, [](const QString&) {}, error);
  if (!sqlite) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  PgServer server;
  std::unique_ptr<records::RunWriter> postgres;
  if (!PgServer::BinFolder().isEmpty()) {
    const auto target =
        server.Start() ? records::ParseStoreTarget(server.CreateDatabase(), error) : std::nullopt;
    if (target)
      postgres = records::OpenRunWriter(
          {*target, dir.filePath("station.sqlite")}, [](const QString&) {}, error);
    if (!postgres) std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(server.Error() + error));
  }
  std::vector<Writer> writers = Writers(none, sqlite.get(), postgres.get());
  QString messages;
  QTextStream err(&messages);
  Interrupt interrupt;
  for (int i = 0; i < runs; ++i) {
    for (Writer& w : writers) {
      QElapsedTimer t;
      t.start();
      const auto r = commission::Commission(rq, connection, w.writer, interrupt, err);
      w.seconds += t.nsecsElapsed() / 1e9;
      ++w.runs;
      w.passed += r.run.end && r.run.end->outcome == records::Outcome::Pass;
    }
  }
  std::printf("%-24s %8s %8s %8s\n", "writer", "runs", "ms/run", "ratio");
  for (const Writer& w : writers) {
    const double ms = 1000 * w.seconds / w.runs;
    std::printf("%-24s %5d/%-2d %8.1f %8.3f\n", w.name, w.passed, w.runs, ms,
                ms / (1000 * writers[0].seconds / writers[0].runs));
  }
  if (!messages.isEmpty()) std::fprintf(stderr, "%s", qPrintable(messages));
  return 0;
}
