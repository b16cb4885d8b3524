// The record store on SQLite and on a PostgreSQL server of the test's own.
#include "tests/support/RecordStoreTest.h"

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <barrier>
#include <thread>

#include "records/OpenStore.h"
#include "records/RunJson.h"
#include "records/Schema.h"
#include "records/SqlStore.h"
#include "records/StationWriter.h"

namespace {

using records::Outcome;
using records::SqlStore;

// With the default steps the whole run is written, and its end too if it has one. A count of 0 or
// more writes only that many first steps and never the end, so the run stays open; the count must
// not exceed the steps the run has. The first refused call stops the writing and returns false,
// leaving the reason in the writer's Error().
bool WriteRun(records::RunWriter& w, const records::Run& run, int steps = -1) {
  if (!w.Begin(run.start)) return false;
  for (int i = 0; i < (steps < 0 ? run.steps.size() : steps); ++i) {
    if (!w.AddStep(run.start.id, run.steps[i])) return false;
  }
  return steps >= 0 || !run.end || w.End(run.start.id, *run.end);
}

// Every run of the store, whole; ADD_FAILURE for one that cannot be read.
QList<records::Run> AllRuns(SqlStore& store) {
  QList<records::Run> runs;
  // The listing is used only for its ids; each run is loaded again in full. A listing that fails
  // gives an empty list here, which callers notice through their count of runs.
  for (const records::Run& r : store.ListRuns({}).value_or(QList<records::Run>{})) {
    const auto run = store.LoadRun(r.start.id);
    if (!run) ADD_FAILURE() << store.Error().toStdString();
    if (run) runs << *run;
  }
  return runs;
}

// The store holds exactly runs 0 ... perStation-1 of each station, each once,
// ended, with all its steps and measurements.
void ExpectEveryRunOnce(SqlStore& store, const QStringList& stations, int perStation) {
  const QList<records::Run> runs = AllRuns(store);
  // The count alone could hide one run lost and another doubled, so the serials are also checked
  // for repeats here and for gaps below.
  EXPECT_EQ(runs.size(), stations.size() * perStation);
  QSet<QString> serials;
  for (const records::Run& r : runs) {
    EXPECT_FALSE(serials.contains(r.start.serial)) << r.start.serial.toStdString() << " twice";
    serials << r.start.serial;
    EXPECT_TRUE(r.end.has_value()) << r.start.serial.toStdString() << " unfinished";
    // A fatal failure leaves only this helper, not the test that called it; the search for lost
    // runs is then skipped.
    ASSERT_EQ(r.steps.size(), 3) << r.start.serial.toStdString();
    for (const records::Step& s : r.steps) EXPECT_EQ(s.measurements.size(), 2);
  }
  for (const QString& station : stations) {
    for (int n = 0; n < perStation; ++n) {
      EXPECT_TRUE(serials.contains(QStringLiteral("%1-%2").arg(station).arg(n)))
          << station.toStdString() << '-' << n << " lost";
    }
  }
}

// A connection of the test's own, for statements past the store's API.
class RawConnection {
 public:
  // The connection name is fixed, so only one RawConnection may exist at a time. Tests that need
  // it twice put each one in its own block.
  explicit RawConnection(const records::StoreTarget& t) {
    QSqlDatabase db =
        QSqlDatabase::addDatabase(t.IsPostgres() ? "QPSQL" : "QSQLITE", QStringLiteral("raw"));
    // For SQLite the database name is the path of the file.
    db.setDatabaseName(t.IsPostgres() ? t.database : t.file);
    db.setHostName(t.host);
    db.setUserName(t.user);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
  }
  ~RawConnection() {
    // The handle is a temporary that is gone when this statement ends. Qt wants no handle left on
    // a connection when removeDatabase drops it.
    QSqlDatabase::database(QStringLiteral("raw"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
  }
  // Binds the id to the statement's single placeholder. False means the database refused the
  // statement; an UPDATE or DELETE that matches no row still succeeds.
  bool Exec(const QString& sql, const QString& id) {
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("raw"), false));
    q.prepare(sql);
    q.addBindValue(id);
    return q.exec();
  }
};

TEST_P(RecordStoreTest, TextsComeBackUnchangedAndAreNeverSql) {
  const QString nasty = QStringLiteral(
      "x'); DROP TABLE runs;-- \"Jiří\" <script>alert(1)</script>; "
      "Žluťoučký kůň úpěl ďábelské ódy");
  records::Run run = SampleRun(QStringLiteral("A"), 1);
  run.start.serial = nasty;
  run.start.operatorName = nasty;
  run.start.station = nasty + QStringLiteral(" stanoviště");
  run.steps[0].message = nasty;
  run.steps[0].measurements[0].name = nasty;
  run.steps[0].measurements[1].unit = QStringLiteral("°C");
  run.steps[1].data = QJsonObject{{"text", nasty}};
  run.end->message = nasty;
  // The length is given because the first byte is zero; without it the array would end there and
  // be empty.
  run.end->registersBefore = QByteArray("\x00\x27\xff;", 4);
  records::Run unfinished = SampleRun(QStringLiteral("A"), 2);
  unfinished.end.reset();
  SqlStore store(target_);
  ASSERT_TRUE(store.Open()) << store.Error().toStdString();
  ASSERT_TRUE(WriteRun(store, run)) << store.Error().toStdString();
  ASSERT_TRUE(WriteRun(store, unfinished)) << store.Error().toStdString();

  // Both runs are compared whole through their JSON, so a text altered on the way in or out shows
  // up, as does an end invented for the unfinished run.
  for (const records::Run& written : {run, unfinished}) {
    const auto read = store.LoadRun(written.start.id);
    ASSERT_TRUE(read) << store.Error().toStdString();
    EXPECT_EQ(records::RunJson(*read), records::RunJson(written));
  }
  records::RunFilter bySerial;
  // The same text now goes through the query side. Two runs are stored and only one carries this
  // serial, so exactly one must be found, which also shows that the runs table is still there.
  bySerial.serial = nasty;
  const auto found = store.ListRuns(bySerial);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 1);
  EXPECT_EQ(found->front().start.id, run.start.id);
}

TEST_P(RecordStoreTest, AnEndedRunIsNeverChanged) {
  const records::Run ended = SampleRun(QStringLiteral("A"), 1);
  records::Run open = SampleRun(QStringLiteral("A"), 2);
  open.end.reset();
  SqlStore store(target_);
  ASSERT_TRUE(store.Open()) << store.Error().toStdString();
  ASSERT_TRUE(WriteRun(store, ended));
  // Two steps and no end, so this run is still open when the raw statements try to change it.
  ASSERT_TRUE(WriteRun(store, open, 2));
  EXPECT_FALSE(store.End(ended.start.id, *ended.end));
  EXPECT_FALSE(store.AddStep(ended.start.id, ended.steps[0]));
  // A step for a run that was never begun is refused as well.
  EXPECT_FALSE(store.AddStep(QUuid::createUuid(), ended.steps[0]));
  EXPECT_FALSE(store.Begin(ended.start)) << "the same UUID twice";

  // Past the store's API the database itself refuses; the same statement
  // goes through on a run that has not ended.
  RawConnection raw(target_);
  // Each statement takes the run's id as its only placeholder, so the same text can be tried on
  // either run. The inserted step uses index 9, beyond the steps written above.
  const QStringList statements{
      "UPDATE runs SET serial = 'forged' WHERE id = ?",
      "DELETE FROM measurements WHERE run_id = ?",
      "UPDATE steps SET outcome = 'FAIL' WHERE run_id = ?",
      "INSERT INTO steps (run_id, step_index, kind, outcome, message, started_ms, ended_ms, "
      "statuses, exchanges, data) VALUES (?, 9, 'check', 'PASS', '', 0, 0, '[]', 0, '{}')",
  };
  for (const QString& sql : statements) {
    EXPECT_FALSE(raw.Exec(sql, ended.start.id.toString(QUuid::WithoutBraces))) << sql.toStdString();
    EXPECT_TRUE(raw.Exec(sql, open.start.id.toString(QUuid::WithoutBraces))) << sql.toStdString();
  }
  // After all the refused attempts the ended run must still read back exactly as it was written.
  const auto read = store.LoadRun(ended.start.id);
  ASSERT_TRUE(read);
  EXPECT_EQ(records::RunJson(*read), records::RunJson(ended));
}

TEST_P(RecordStoreTest, FiltersTakeTheirRuns) {
  SqlStore store(target_);
  ASSERT_TRUE(store.Open()) << store.Error().toStdString();
  // A-0 PASS, A-1 FAIL, B-2 unfinished, B-3 PASS, a minute apart.
  QList<records::Run> runs{SampleRun("A", 0), SampleRun("A", 1), SampleRun("B", 2),
                           SampleRun("B", 3)};
  runs[1].end->outcome = Outcome::Fail;
  // B-2 gets its first step and no end, which makes it the unfinished run; the others are written
  // whole.
  for (int i = 0; i < runs.size(); ++i) ASSERT_TRUE(WriteRun(store, runs[i], i == 2 ? 1 : -1));
  // The start of A-1 tests both edges of the time range: since includes a run starting at that
  // moment, until excludes it. With until two minutes after t1, B-3 starts exactly on the edge and
  // is left out. A serial must match whole, so "A" finds nothing.
  const QDateTime t1 = runs[1].start.started;
  using F = records::RunFilter;
  struct Case {
    std::function<void(F&)> set;
    QStringList serials;
  } cases[] = {
      {[](F&) {}, {"A-0", "A-1", "B-2", "B-3"}},
      {[](F& f) { f.serial = "A-1"; }, {"A-1"}},
      {[](F& f) { f.serial = "A"; }, {}},
      {[](F& f) { f.station = "B"; }, {"B-2", "B-3"}},
      {[&](F& f) { f.since = t1; }, {"A-1", "B-2", "B-3"}},
      {[&](F& f) { f.until = t1; }, {"A-0"}},
      {[&](F& f) { f.since = t1, f.until = t1.addSecs(120); }, {"A-1", "B-2"}},
      {[](F& f) { f.outcome = Outcome::Pass; }, {"A-0", "B-3"}},
      {[](F& f) { f.outcome = Outcome::Fail; }, {"A-1"}},
      {[](F& f) { f.onlyUnfinished = true; }, {"B-2"}},
      {[](F& f) { f.station = "A", f.outcome = Outcome::Pass; }, {"A-0"}},
  };
  for (const Case& c : cases) {
    // A new filter for each case, so no condition carries over from the one before.
    F filter;
    c.set(filter);
    const auto found = store.ListRuns(filter);
    ASSERT_TRUE(found) << store.Error().toStdString();
    QStringList serials;
    for (const records::Run& r : *found) serials << r.start.serial;
    // The order counts too: the runs must be listed in the order of their starts.
    EXPECT_EQ(serials, c.serials);
  }
}

TEST_P(RecordStoreTest, FourWritersAtOnceLoseNothing) {
  const QStringList stations{"S1", "S2", "S3", "S4"};
  constexpr int kRuns = 50;
  std::vector<std::thread> writers;
  // Sized before the threads start; each writer touches only its own element, so no lock is
  // needed, and the elements are read only after the joins.
  std::vector<QString> errors(stations.size());
  for (int w = 0; w < stations.size(); ++w) {
    // The index is captured by value because the loop changes it while the threads run. The rest
    // is captured by reference, which holds because the threads are joined before the test goes
    // on.
    writers.emplace_back([&, w] {
      QString error;
      // The writer is opened inside the thread that uses it, since a Qt SQL connection may be used
      // only from the thread that created it. Each station has its own local file but shares the
      // target.
      auto writer = records::OpenRunWriter({target_, dir_.filePath(stations[w])}, {}, error);
      for (int n = 0; writer && n < kRuns && errors[w].isEmpty(); ++n) {
        if (!WriteRun(*writer, SampleRun(stations[w], n))) errors[w] = writer->Error();
      }
      if (!writer) errors[w] = error;
    });
  }
  for (std::thread& t : writers) t.join();
  for (const QString& e : errors) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
  SqlStore store(target_);
  ASSERT_TRUE(store.Open()) << store.Error().toStdString();
  ExpectEveryRunOnce(store, stations, kRuns);

  // A run the server holds ended is not looked at again: a sync to another
  // (empty) database finds nothing left to send.
  const records::StoreTarget other = NewTarget();
  QString error;
  // Starts at -1 so that a sync which never sets the count is not taken for one that sent nothing.
  int sent = -1;
  EXPECT_TRUE(records::SyncLocalRuns(other, dir_.filePath(stations[0]), error, &sent))
      << error.toStdString();
  EXPECT_EQ(sent, 0);
}

TEST_P(RecordStoreTest, AWriterKilledMidRunLeavesItUnfinished) {
  QProcess writer;
  writer.start(QStringLiteral(QR360_RECORD_WRITER_PATH), {DbOption(), QStringLiteral("killed")});
  ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().toStdString();
  // The id must be read before the kill; it is the only way to find the run in the store
  // afterwards.
  const QUuid id = QUuid::fromString(QString::fromLatin1(writer.readLine().trimmed()));
  writer.kill();  // SIGKILL
  ASSERT_TRUE(writer.waitForFinished(10000));
  ASSERT_FALSE(id.isNull());
  SqlStore store(target_);
  ASSERT_TRUE(store.Open()) << store.Error().toStdString();
  const auto run = store.LoadRun(id);
  ASSERT_TRUE(run) << store.Error().toStdString();
  EXPECT_EQ(run->start.serial, QStringLiteral("killed"));
  // The kill leaves no chance to write an end. The run must still be there with the one step
  // already stored, and must show up as unfinished.
  EXPECT_FALSE(run->end.has_value());
  EXPECT_EQ(run->steps.size(), 1);
  records::RunFilter unfinished;
  unfinished.onlyUnfinished = true;
  EXPECT_EQ(store.ListRuns(unfinished).value_or(QList<records::Run>{}).size(), 1);
}

TEST_P(RecordStoreTest, OpeningMigratesFromEveryVersion) {
  const records::Run run = SampleRun(QStringLiteral("A"), 1);
  {
    SqlStore first(target_);
    // Stops the schema at version 1, so the full Open below has a real migration to do with a run
    // already stored. The block closes this connection first.
    ASSERT_TRUE(first.Open(1)) << first.Error().toStdString();
    EXPECT_EQ(first.Version(), 1);
    ASSERT_TRUE(WriteRun(first, run));
  }
  {
    RawConnection raw(target_);  // version 1 has no trigger yet
    // Sets the column to itself, so no data changes and the later JSON comparison still holds. The
    // same statement must be refused after the migration, because the run has ended.
    EXPECT_TRUE(raw.Exec("UPDATE runs SET plan_name = plan_name WHERE id = ?",
                         run.start.id.toString(QUuid::WithoutBraces)));
  }
  SqlStore store(target_);
  ASSERT_TRUE(store.Open()) << store.Error().toStdString();
  EXPECT_EQ(store.Version(), records::LatestSchemaVersion());
  const auto read = store.LoadRun(run.start.id);
  ASSERT_TRUE(read);
  EXPECT_EQ(records::RunJson(*read), records::RunJson(run));
  {
    RawConnection raw(target_);
    EXPECT_FALSE(raw.Exec("UPDATE runs SET plan_name = plan_name WHERE id = ?",
                          run.start.id.toString(QUuid::WithoutBraces)));
    // Makes the database look as if a later program had migrated it. This relies on 99 staying
    // above LatestSchemaVersion().
    EXPECT_TRUE(raw.Exec("INSERT INTO schema_version (version) VALUES (?)", "99"));
  }
  SqlStore newer(target_);
  EXPECT_FALSE(newer.Open());
  EXPECT_TRUE(newer.Error().contains(QStringLiteral("novější program")))
      << newer.Error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stores, RecordStoreTest,
                         testing::Values(Backend::kSqlite, Backend::kPostgres), BackendName);

// A station whose server goes away in the middle of its runs.
class StationWithoutServerTest : public RecordStoreTest {};

// Four writers and the main thread pass the barrier together four times: before the server stops,
// after it has stopped, before it starts and after it has started. Each writer sends runs 0 to 19
// and the beginning of run 20 to the server, keeps runs 20 to 34 in its local file, and sends runs
// 35 to 49 to the server again.
TEST_P(StationWithoutServerTest, EveryRunReachesTheServerOnceAfterSync) {
  const QStringList stations{"S1", "S2", "S3", "S4"};
  constexpr int kRuns = 50;
  // The writers meet twice: in the middle of run 20 (the server is stopped),
  // and before run 35 (it is started again).
  std::barrier meet(stations.size() + 1);
  std::vector<QStringList> notices(stations.size());
  std::vector<QString> errors(stations.size());
  std::vector<std::thread> writers;
  for (int w = 0; w < stations.size(); ++w) {
    writers.emplace_back([&, w] {
      records::StationWriter writer(target_, dir_.filePath(stations[w]),
                                    [&](const QString& n) { notices[w] << n; });
      for (int n = 0; n < kRuns; ++n) {
        const records::Run run = SampleRun(stations[w], n);
        const bool midway = n == 20;
        // The first wait tells the main thread that run 34 is done, the second holds the writer
        // until the server has been started.
        if (n == 35) {
          meet.arrive_and_wait();
          meet.arrive_and_wait();  // the server is there again
        }
        // Run 20 gets only its beginning and first step here. Its other steps and its end follow
        // once the server is gone, so the writer has to carry a half-sent run over to the local
        // file.
        bool ok = WriteRun(writer, run, midway ? 1 : -1);
        if (midway) {
          meet.arrive_and_wait();
          meet.arrive_and_wait();  // the server is stopped now
          for (int i = 1; ok && i < run.steps.size(); ++i)
            ok = writer.AddStep(run.start.id, run.steps[i]);
          ok = ok && writer.End(run.start.id, *run.end);
        }
        // Only the first error is kept, and the loop goes on after it. A writer that left early
        // would miss its later waits and block all the others.
        if (!ok && errors[w].isEmpty()) errors[w] = writer.Error();
      }
    });
  }
  meet.arrive_and_wait();
  // Not fatal on purpose: returning here would leave the writers waiting at the barrier and
  // destroy threads that were never joined, which ends the whole program.
  EXPECT_TRUE(server_->Stop()) << server_->Error().toStdString();
  meet.arrive_and_wait();
  // The wait before this one lets the writers go on without the server; this one returns when all
  // of them have reached run 35.
  meet.arrive_and_wait();
  EXPECT_TRUE(server_->Start()) << server_->Error().toStdString();
  meet.arrive_and_wait();
  for (std::thread& t : writers) t.join();
  for (int w = 0; w < stations.size(); ++w) {
    EXPECT_TRUE(errors[w].isEmpty()) << errors[w].toStdString();
    // Fifteen runs went to the local file, yet the user is told once, not once for each run.
    EXPECT_EQ(notices[w].size(), 1) << "said once per writer";
  }

  // Each station's file holds the runs it kept whole, the one cut midway among them.
  for (const QString& station : stations) {
    SqlStore local(records::SqliteFile(dir_.filePath(station)));
    ASSERT_TRUE(local.Open()) << local.Error().toStdString();
    const QList<records::Run> kept = AllRuns(local);
    // Runs 20 to 34 make 15. Run 20 is here with all three steps although its first one had
    // already gone to the server.
    EXPECT_EQ(kept.size(), 15);
    for (const records::Run& r : kept) {
      EXPECT_EQ(r.steps.size(), 3) << r.start.serial.toStdString();
      EXPECT_TRUE(r.end.has_value()) << r.start.serial.toStdString();
    }
  }
  for (int round = 0; round < 2; ++round) {
    for (const QString& station : stations) {
      QString error;
      int sent = -1;
      EXPECT_TRUE(records::SyncLocalRuns(target_, dir_.filePath(station), error, &sent))
          << error.toStdString();
      // Run 20 went midway, runs 21 ... 34 wholly to the local file; a second sync sends nothing.
      EXPECT_EQ(sent, round == 0 ? 15 : 0) << station.toStdString();
    }
  }
  SqlStore store(target_);
  ASSERT_TRUE(store.Open()) << store.Error().toStdString();
  // Run 20 was on the server only in part, so the sync must have completed it there without
  // creating it a second time.
  ExpectEveryRunOnce(store, stations, kRuns);
}

// The server away and the station's file impossible (its folder cannot be
// made): every write fails and says why; none crashes, and once the file can
// be made the whole run goes there, the step whose write failed too.
TEST(StationWriter, WithoutServerAndWithoutItsFileEveryWriteFailsAndSaysWhy) {
  QTemporaryDir dir;
  QString error;
  // A host that is a path makes the PostgreSQL client look for a socket in that folder; this one
  // does not exist, so connecting fails.
  const auto away = records::ParseStoreTarget(
      QStringLiteral("postgresql:///records?host=%1").arg(dir.filePath("no-server")), error);
  ASSERT_TRUE(away) << error.toStdString();
  // A regular file where the station file's folder should be.
  QFile blocker(dir.filePath("blocked"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString localFile = dir.filePath("blocked/station.sqlite");
  records::StationWriter writer(*away, localFile, {});
  const records::Run run = SampleRun("S", 1);
  EXPECT_FALSE(writer.Begin(run.start));
  EXPECT_FALSE(writer.Error().isEmpty());
  EXPECT_FALSE(writer.AddStep(run.start.id, run.steps[0]));
  EXPECT_FALSE(writer.Error().isEmpty());
  // The plain file has to go before a folder can take its name; from here the local file can be
  // created.
  ASSERT_TRUE(QFile::remove(dir.filePath("blocked")));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("blocked")));
  // Begin and the first step failed, but the writer still holds them. This call must store them
  // along with its own step, which is why the file ends up with two steps and an end.
  EXPECT_TRUE(writer.AddStep(run.start.id, run.steps[1])) << writer.Error().toStdString();
  EXPECT_TRUE(writer.End(run.start.id, *run.end)) << writer.Error().toStdString();
  SqlStore local(records::SqliteFile(localFile));
  ASSERT_TRUE(local.Open()) << local.Error().toStdString();
  const auto kept = local.LoadRun(run.start.id);
  ASSERT_TRUE(kept) << local.Error().toStdString();
  EXPECT_EQ(kept->steps.size(), 2);
  EXPECT_TRUE(kept->end.has_value());
}

// PostgreSQL only, since the test needs a server it can stop and start.
INSTANTIATE_TEST_SUITE_P(Server, StationWithoutServerTest, testing::Values(Backend::kPostgres),
                         BackendName);

}  // namespace
