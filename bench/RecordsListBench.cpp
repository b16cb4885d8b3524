// records list --serial of one module among 10,000 and among 100,000 runs, on
// SQLite and (where PostgreSQL is installed) on a server of the bench's own:
// the time of one query at each size and their ratio, ~1 with the serial's
// index. records_list_bench [REPEATS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "records/SqlStore.h"
#include "tests/support/PgServer.h"

namespace {

constexpr int kRunsOfTheModule = 5;

// Adds runs [from, to) to the store, each of its own module, and the module's
// few among them, in one transaction.
bool Fill(const records::StoreTarget& t, int from, int to) {
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(t.IsPostgres() ? "QPSQL" : "QSQLITE", "fill");
    db.setDatabaseName(t.IsPostgres() ? t.database : t.file);
    db.setHostName(t.host);
    db.setUserName(t.user);
    if (db.open() && db.transaction()) {
      QSqlQuery q(db);
      q.prepare(
          "INSERT INTO runs (id, serial, operator_name, station, program_version, plan_name, "
          "plan_hash, started_ms, module_address, module_rate, outcome, ended_ms) "
          "VALUES (?, ?, 'Operátor', ?, '1.0', 'plán', 'ab', ?, '12', '9600', 'PASS', ?)");
      ok = true;
      for (int i = from; ok && i < to; ++i) {
        const bool ours = i % (to / kRunsOfTheModule) == 0 && from == 0;
        q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        q.addBindValue(ours ? QStringLiteral("QR-BENCH")
                            : QStringLiteral("QR-%1").arg(i, 7, 10, QChar('0')));
        q.addBindValue(QStringLiteral("S%1").arg(i % 4));
        q.addBindValue(qint64{1700000000000} + qint64{i} * 60000);
        q.addBindValue(qint64{1700000000000} + qint64{i} * 60000 + 30000);
        ok = q.exec();
        if (!ok) fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
      }
      // As the server's autovacuum and a long-used SQLite file would have it.
      ok = ok && db.commit() && q.exec(t.IsPostgres() ? "VACUUM ANALYZE runs" : "ANALYZE");
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("fill");
  return ok;
}

// The median time of one records list --serial, in µs.
double QueryMicros(const records::StoreTarget& t, int repeats) {
  records::SqlStore store(t);
  if (!store.Open()) {
    fprintf(stderr, "%s\n", qPrintable(store.Error()));
    return -1;
  }
  records::RunFilter f;
  f.serial = QStringLiteral("QR-BENCH");
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    QElapsedTimer timer;
    timer.start();
    const auto runs = store.ListRuns(f);
    times.push_back(timer.nsecsElapsed() / 1000.0);
    if (!runs || runs->size() != kRunsOfTheModule) {
      fprintf(stderr, "wrong answer: %s\n", qPrintable(store.Error()));
      return -1;
    }
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool Bench(const char* name, const records::StoreTarget& t, int repeats) {
  {
    records::SqlStore store(t);
    if (!store.Open()) {
      fprintf(stderr, "%s\n", qPrintable(store.Error()));
      return false;
    }
  }
  if (!Fill(t, 0, 10000)) return false;
  const double small = QueryMicros(t, repeats);
  if (!Fill(t, 10000, 100000)) return false;
  const double large = QueryMicros(t, repeats);
  if (small < 0 || large < 0) return false;
  printf("| %s | %.0f µs | %.0f µs | %.2f |\n", name, small, large, large / small);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  QTemporaryDir dir;
  printf("| store | 10,000 runs | 100,000 runs | ratio |\n|---|---|---|---|\n");
  bool ok = Bench("SQLite", records::SqliteFile(dir.filePath("records.sqlite")), repeats);
  if (PgServer::BinFolder().isEmpty()) {
    printf("PostgreSQL is not installed: no PostgreSQL row\n");
    return ok ? 0 : 1;
  }
  PgServer server;
  QString error;
  const auto target =
      server.Start() ? records::ParseStoreTarget(server.CreateDatabase(), error) : std::nullopt;
  if (!target) {
    fprintf(stderr, "PostgreSQL: %s%s\n", qPrintable(server.Error()), qPrintable(error));
    return 1;
  }
  ok = Bench("PostgreSQL", *target, repeats) && ok;
  return ok ? 0 : 1;
}
