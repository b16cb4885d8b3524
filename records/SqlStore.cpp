/*
 * Keeps runs in a SQLite file or a PostgreSQL database through one named Qt connection. Open sets
 * up the connection and migrates the schema, and has to succeed before the other calls. A run is
 * then written by Begin, AddStep for each step and End, while Merge copies a whole run in and adds
 * only what is not there yet. ListRuns and LoadRun turn rows back into runs. The methods share
 * error_, which holds the reason of the last failure and which State also uses to tell a missing
 * run from a failed query.
 */
#include "records/SqlStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include "records/RecordTexts.h"

namespace records {

namespace {

// A libpq connection waits no longer than this for a server.
constexpr int kConnectTimeoutSeconds = 5;
// A SQLite writer waits this long for another one's transaction.
constexpr int kBusyTimeoutMs = 30000;

// An invalid time becomes NULL, which the started_ms columns refuse; only a run's ended_ms may be
// empty.
QVariant Time(const QDateTime& t) {
  return t.isValid() ? QVariant(static_cast<qint64>(t.toMSecsSinceEpoch())) : QVariant();
}

QDateTime TimeOf(const QVariant& v) {
  return v.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(v.toLongLong(), Qt::UTC);
}

// A missing limit goes as a NULL that still carries the type double.
QVariant Limit(const std::optional<double>& v) {
  return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}

std::optional<double> LimitOf(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toDouble();
}

// A text never goes as NULL: an empty one is kept as "".
QVariant Text(const QString& s) {
  return s.isNull() ? QStringLiteral("") : s;
}

// SQLite keeps and compares the id as text, so each statement has to write it in this one form or
// it would not find the row.
QString IdText(const QUuid& id) {
  return id.toString(QUuid::WithoutBraces);
}

// A text that is no known outcome is read as Error, so it can never pass for a good run.
Outcome OutcomeOf(const QVariant& v) {
  return OutcomeFromText(v.toString()).value_or(Outcome::Error);
}

// Statuses 5 and 12 are kept as the text [5,12], an empty list as [].
QString StatusesText(const QList<int>& statuses) {
  QJsonArray a;
  for (int s : statuses) a.append(s);
  return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// Text that does not parse as a JSON array gives an empty list.
QList<int> StatusesOf(const QVariant& v) {
  QList<int> statuses;
  for (const QJsonValue s : QJsonDocument::fromJson(v.toString().toUtf8()).array())
    statuses << s.toInt();
  return statuses;
}

// RunOf reads these columns by position, so a change here has to be made there as well.
const QString kRunColumns = QStringLiteral(
    "id, serial, operator_name, station, program_version, plan_name, plan_hash, plan_json, "
    "started_ms, module_address, module_rate, outcome, ended_ms, end_message, registers_before, "
    "registers_after, module_name, module_version");

// A row of kRunColumns (plan_json only where `withPlan`).
Run RunOf(const QSqlQuery& q, bool withPlan) {
  Run r;
  RunStart& s = r.start;
  s.id = QUuid::fromString(q.value(0).toString());
  s.serial = q.value(1).toString();
  s.operatorName = q.value(2).toString();
  s.station = q.value(3).toString();
  s.programVersion = q.value(4).toString();
  s.planName = q.value(5).toString();
  s.planHash = q.value(6).toString();
  if (withPlan) s.planJson = q.value(7).toByteArray();
  s.started = TimeOf(q.value(8));
  s.moduleAddress = q.value(9).toString();
  s.moduleRate = q.value(10).toString();
  // The outcome column alone decides whether a run has ended, as it does in the triggers and in
  // State; without it the other end columns are not read.
  if (!q.value(11).isNull()) {
    RunEnd e;
    e.outcome = OutcomeOf(q.value(11));
    e.ended = TimeOf(q.value(12));
    e.message = q.value(13).toString();
    e.registersBefore = q.value(14).toByteArray();
    e.registersAfter = q.value(15).toByteArray();
    e.moduleName = q.value(16).toString();
    e.moduleVersion = q.value(17).toString();
    r.end = e;
  }
  return r;
}

}  // namespace

// Qt's connection names are shared by the whole process, so the object's address in hex keeps two
// living stores apart. dialect_ is computed from target_, because target has been moved from by
// then; target_ therefore has to be declared before dialect_.
SqlStore::SqlStore(StoreTarget target)
    : target_(std::move(target)),
      dialect_(target_.IsPostgres() ? Dialect::kPostgres : Dialect::kSqlite),
      connection_(QStringLiteral("qr360-records-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)) {
}

SqlStore::~SqlStore() {
  // The connection does not exist if Open was never called or stopped at the missing driver.
  if (!QSqlDatabase::contains(connection_)) return;
  {
    // The handle has to be gone before removeDatabase, which otherwise warns that the connection
    // is still in use; hence the inner block. The false keeps database() from opening a closed
    // connection again.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

bool SqlStore::Open(int schemaUpTo) {
  const QString driver =
      dialect_ == Dialect::kPostgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
  if (!QSqlDatabase::isDriverAvailable(driver)) {
    error_ = texts::records::kNoDriver.arg(driver);
    return false;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_);
  if (dialect_ == Dialect::kPostgres) {
    // No password is ever set: libpq takes it from ~/.pgpass, PGPASSWORD or
    // the service file itself.
    db.setDatabaseName(target_.database);
    // Only what the target names is set; the rest is left to libpq's own defaults or to the
    // service file.
    if (!target_.host.isEmpty()) db.setHostName(target_.host);
    if (target_.port > 0) db.setPort(target_.port);
    if (!target_.user.isEmpty()) db.setUserName(target_.user);
    // Every wait on the server is bounded: the connection, and over TCP a
    // peer that vanishes without closing (a pulled cable) within seconds
    // through keepalives and the unacknowledged-data limit, not the
    // kernel's quarter of an hour.
    QStringList options{QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds),
                        QStringLiteral("keepalives=1"),
                        QStringLiteral("keepalives_idle=5"),
                        QStringLiteral("keepalives_interval=2"),
                        QStringLiteral("keepalives_count=2"),
                        QStringLiteral("tcp_user_timeout=10000")};
    if (!target_.service.isEmpty()) options << QStringLiteral("service=") + target_.service;
    if (!target_.sslmode.isEmpty()) options << QStringLiteral("sslmode=") + target_.sslmode;
    db.setConnectOptions(options.join(u';'));
  } else {
    // SQLite makes a missing file but not the folder it lies in. mkpath also succeeds when the
    // folder is already there.
    const QString folder = QFileInfo(target_.file).absolutePath();
    if (!QDir().mkpath(folder)) {
      error_ = texts::records::kCannotFolder.arg(folder);
      return false;
    }
    db.setDatabaseName(target_.file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  }
  if (!db.open()) {
    error_ = texts::records::kCannotOpen.arg(target_.Describe(), db.lastError().text());
    return false;
  }
  if (dialect_ == Dialect::kSqlite) {
    QSqlQuery q(db);
    // Readers do not stop writers; a run's rows reach the disk with each commit.
    if (!Exec(q, QStringLiteral("PRAGMA journal_mode=WAL")) ||
        !Exec(q, QStringLiteral("PRAGMA foreign_keys=ON")))
      return false;
  }
  return Migrate(db, dialect_, target_.Describe(), error_, schemaUpTo);
}

// Makes a round trip to the database, as isOpen knows only the local state and stays true after a
// server has gone. error_ is left as it was.
bool SqlStore::Alive() {
  if (!QSqlDatabase::contains(connection_)) return false;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.isOpen()) return false;
  QSqlQuery q(db);
  return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

int SqlStore::Version() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SchemaVersion(db);
}

// Returns false in every case, so that a caller can write "q.exec() || Fail(q)" and pass the
// result on.
bool SqlStore::Fail(const QSqlQuery& q) {
  error_ = texts::records::kStatementFailed.arg(target_.Describe(), q.lastError().text());
  return false;
}

bool SqlStore::Exec(QSqlQuery& q, const QString& sql, const QVariantList& values) {
  if (values.isEmpty()) return q.exec(sql) || Fail(q);
  if (!q.prepare(sql)) return Fail(q);
  for (const QVariant& v : values) q.addBindValue(v);
  return q.exec() || Fail(q);
}

// After true the caller has to end the transaction with Commit or Rollback on each path, or the
// next BEGIN on this connection fails.
bool SqlStore::BeginTransaction() {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // SQLite: the write lock at once, so that two writers never both read and
  // then both wait to write.
  return Exec(q, dialect_ == Dialect::kSqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                              : QStringLiteral("BEGIN"));
}

bool SqlStore::Commit() {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (Exec(q, QStringLiteral("COMMIT"))) return true;
  // A COMMIT that fails can leave the transaction open in SQLite, and the lock with it. Rollback
  // does not touch error_, so the reason of the failed COMMIT is kept.
  Rollback();
  return false;
}

void SqlStore::Rollback() {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.exec(QStringLiteral("ROLLBACK"));
}

// The end columns are not named and so stay NULL, which is what marks the run as unfinished. An id
// already in the store is refused by the primary key.
bool SqlStore::InsertStart(const RunStart& s) {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  return Exec(
      q,
      QStringLiteral("INSERT INTO runs (id, serial, operator_name, station, "
                     "program_version, plan_name, plan_hash, plan_json, started_ms, "
                     "module_address, module_rate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {IdText(s.id), Text(s.serial), Text(s.operatorName), Text(s.station), Text(s.programVersion),
       Text(s.planName), Text(s.planHash), s.planJson, Time(s.started), Text(s.moduleAddress),
       Text(s.moduleRate)});
}

// Writes several rows without a transaction of its own; AddStep and Merge hold one around it, so
// that a failure halfway leaves no partial step. The step's row goes first because the
// measurements refer to it.
bool SqlStore::InsertStep(const QUuid& run, const Step& s) {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!Exec(q,
            QStringLiteral("INSERT INTO steps (run_id, step_index, kind, outcome, message, "
                           "started_ms, ended_ms, statuses, exchanges, data) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {IdText(run), s.index, Text(s.kind), OutcomeText(s.outcome), Text(s.message),
             Time(s.started), Time(s.ended), StatusesText(s.statuses), s.exchanges,
             QString::fromUtf8(QJsonDocument(s.data).toJson(QJsonDocument::Compact))}))
    return false;
  // The position in the list is stored as measurement_index, by which LoadRun restores the order.
  for (int i = 0; i < s.measurements.size(); ++i) {
    const Measurement& m = s.measurements[i];
    if (!Exec(q,
              QStringLiteral("INSERT INTO measurements (run_id, step_index, measurement_index, "
                             "name, value, unit, low, high, outcome) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {IdText(run), s.index, i, Text(m.name), m.value, Text(m.unit), Limit(m.low),
               Limit(m.high), OutcomeText(m.outcome)}))
      return false;
  }
  return true;
}

// The condition on outcome makes ending a run a single atomic step: of two callers that end the
// same run, one changes a row and the other changes none.
bool SqlStore::SetEnd(const QUuid& run, const RunEnd& e) {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!Exec(q,
            QStringLiteral("UPDATE runs SET outcome = ?, ended_ms = ?, end_message = ?, "
                           "registers_before = ?, registers_after = ?, module_name = ?, "
                           "module_version = ? WHERE id = ? AND outcome IS NULL"),
            {OutcomeText(e.outcome), Time(e.ended), Text(e.message), e.registersBefore,
             e.registersAfter, Text(e.moduleName), Text(e.moduleVersion), IdText(run)}))
    return false;
  if (q.numRowsAffected() == 1) return true;
  // No row changed, so State finds out why. It clears error_ and sets it only if its own query
  // fails: a state means the run has already ended, no state with an empty error_ means there is
  // no such run, and otherwise the query's error is kept.
  const auto state = State(run);
  if (state || error_.isEmpty())
    error_ = (state ? texts::records::kRunEnded : texts::records::kNoSuchRun).arg(IdText(run));
  return false;
}

// One statement is atomic by itself, so no transaction is opened here, nor in End.
bool SqlStore::Begin(const RunStart& start) {
  error_.clear();
  return InsertStart(start);
}

bool SqlStore::AddStep(const QUuid& run, const Step& step) {
  error_.clear();
  if (!BeginTransaction()) return false;
  // Checked within the transaction, to give a clear reason before the foreign key or the triggers
  // refuse the step with a database error.
  const auto state = State(run);
  if (!state || state->ended) {
    // An error already set comes from a failed query in State and must not be replaced by "no such
    // run".
    if (error_.isEmpty())
      error_ = (state ? texts::records::kRunEnded : texts::records::kNoSuchRun).arg(IdText(run));
    Rollback();
    return false;
  }
  if (!InsertStep(run, step)) {
    Rollback();
    return false;
  }
  return Commit();
}

bool SqlStore::End(const QUuid& run, const RunEnd& end) {
  error_.clear();
  return SetEnd(run, end);
}

// Only a station's file keeps it; made when first needed.
bool SqlStore::SentTable() {
  // Made outside the numbered migrations, so it does not count in the schema version.
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  return Exec(q, QStringLiteral("CREATE TABLE IF NOT EXISTS sent_to_server (id TEXT PRIMARY KEY)"));
}

// Marking a run twice is no error: the second time the SELECT yields no row, nothing is inserted
// and the result is still true. The id is bound twice, once for each question mark.
bool SqlStore::MarkSent(const QUuid& id) {
  error_.clear();
  if (!SentTable()) return false;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  return Exec(q,
              QStringLiteral("INSERT INTO sent_to_server (id) SELECT ? WHERE NOT EXISTS "
                             "(SELECT 1 FROM sent_to_server WHERE id = ?)"),
              {IdText(id), IdText(id)});
}

// An empty optional means the query failed, an empty list that nothing is left to send. The oldest
// runs come first, and unfinished ones are included.
std::optional<QList<QUuid>> SqlStore::RunsNotSent() {
  error_.clear();
  if (!SentTable()) return std::nullopt;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  if (!Exec(q, QStringLiteral("SELECT id FROM runs WHERE id NOT IN (SELECT id FROM "
                              "sent_to_server) ORDER BY started_ms, id")))
    return std::nullopt;
  QList<QUuid> ids;
  while (q.next()) ids << QUuid::fromString(q.value(0).toString());
  return ids;
}

// Gives nothing both for a missing run and for a failed query. Callers tell them apart by error_,
// which is empty when the run is merely missing; that is why it is cleared first, along with any
// earlier error.
std::optional<RunState> SqlStore::State(const QUuid& id) {
  error_.clear();
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!Exec(q,
            QStringLiteral("SELECT outcome, (SELECT COUNT(*) FROM steps WHERE run_id = runs.id) "
                           "FROM runs WHERE id = ?"),
            {IdText(id)}))
    return std::nullopt;
  if (!q.next()) return std::nullopt;
  return RunState{!q.value(0).isNull(), q.value(1).toInt()};
}

// Joins the conditions with AND; a filter with nothing set takes all runs. Serial and since
// together give "WHERE serial = ? AND started_ms >= ?". The runs come back without steps and with
// an empty planJson; LoadRun reads those.
std::optional<QList<Run>> SqlStore::ListRuns(const RunFilter& f) {
  error_.clear();
  QStringList where;
  QVariantList values;
  const auto add = [&](const QString& condition, const QVariant& value) {
    where << condition;
    // Condition and value are added together, so the values stay in the order of the question
    // marks.
    values << value;
  };
  if (!f.serial.isEmpty()) add(QStringLiteral("serial = ?"), f.serial);
  if (!f.station.isEmpty()) add(QStringLiteral("station = ?"), f.station);
  if (f.since) add(QStringLiteral("started_ms >= ?"), Time(*f.since));
  if (f.until) add(QStringLiteral("started_ms < ?"), Time(*f.until));
  if (f.outcome) add(QStringLiteral("outcome = ?"), OutcomeText(*f.outcome));
  // Needs no value. Together with an outcome it matches nothing, since a row cannot satisfy both.
  if (f.onlyUnfinished) where << QStringLiteral("outcome IS NULL");
  QString sql = QStringLiteral("SELECT ") + kRunColumns + QStringLiteral(" FROM runs");
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  // The id settles the order of runs started in the same millisecond, so repeated lists agree.
  sql += QStringLiteral(" ORDER BY started_ms, id");
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  if (!Exec(q, sql, values)) return std::nullopt;
  QList<Run> runs;
  while (q.next()) runs << RunOf(q, false);
  return runs;
}

// Reads a run with three queries: its row, its steps, its measurements. missing becomes true only
// when the first query worked and found no row, so a caller can tell that from a failing database.
std::optional<Run> SqlStore::LoadRun(const QUuid& id, bool* missing) {
  error_.clear();
  if (missing) *missing = false;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  if (!Exec(q, QStringLiteral("SELECT ") + kRunColumns + QStringLiteral(" FROM runs WHERE id = ?"),
            {IdText(id)}))
    return std::nullopt;
  if (!q.next()) {
    if (missing) *missing = true;
    error_ = texts::records::kNoSuchRun.arg(IdText(id));
    return std::nullopt;
  }
  // Copies the row out of q before q is used for the next query.
  Run run = RunOf(q, true);
  if (!Exec(q,
            QStringLiteral("SELECT step_index, kind, outcome, message, started_ms, ended_ms, "
                           "statuses, exchanges, data FROM steps WHERE run_id = ? "
                           "ORDER BY step_index"),
            {IdText(id)}))
    return std::nullopt;
  while (q.next()) {
    Step s;
    s.index = q.value(0).toInt();
    s.kind = q.value(1).toString();
    s.outcome = OutcomeOf(q.value(2));
    s.message = q.value(3).toString();
    s.started = TimeOf(q.value(4));
    s.ended = TimeOf(q.value(5));
    s.statuses = StatusesOf(q.value(6));
    s.exchanges = q.value(7).toInt();
    s.data = QJsonDocument::fromJson(q.value(8).toString().toUtf8()).object();
    run.steps << s;
  }
  // One query fetches the measurements of all steps, already in their order within each step; the
  // loop below hands each to its step.
  if (!Exec(q,
            QStringLiteral("SELECT step_index, name, value, unit, low, high, outcome "
                           "FROM measurements WHERE run_id = ? "
                           "ORDER BY step_index, measurement_index"),
            {IdText(id)}))
    return std::nullopt;
  while (q.next()) {
    const int index = q.value(0).toInt();
    for (Step& s : run.steps) {
      // Matched by the stored index, not by the position in the list, so a gap in the step numbers
      // does no harm. The primary key allows an index once in a run, so the search can stop at the
      // first match.
      if (s.index != index) continue;
      s.measurements << Measurement{q.value(1).toString(), q.value(2).toDouble(),
                                    q.value(3).toString(), LimitOf(q.value(4)),
                                    LimitOf(q.value(5)),   OutcomeOf(q.value(6))};
      break;
    }
  }
  return run;
}

// Can be repeated with the same run: what is already there is kept as it is, neither compared nor
// overwritten. If the store holds the run as ended, nothing is written and the result is true with
// changed false. All is done in one transaction, so a failure leaves the store as it was.
bool SqlStore::Merge(const Run& run, bool* changed) {
  error_.clear();
  if (changed) *changed = false;
  const QUuid& id = run.start.id;
  if (!BeginTransaction()) return false;
  auto state = State(id);
  // Only a failed query stops here; no state with an empty error_ means that the run is new.
  if (!state && !error_.isEmpty()) {
    Rollback();
    return false;
  }
  bool added = false;
  if (!state) {
    if (!InsertStart(run.start)) {
      Rollback();
      return false;
    }
    // A run just inserted has no end and no steps, so it goes on through the block below like an
    // unfinished one.
    state = RunState{};
    added = true;
  }
  if (!state->ended) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!Exec(q, QStringLiteral("SELECT step_index FROM steps WHERE run_id = ?"), {IdText(id)})) {
      Rollback();
      return false;
    }
    // Read in full before the first insert. With steps 0 and 1 here and 0 to 3 in run, only 2 and
    // 3 are added.
    QList<int> here;
    while (q.next()) here << q.value(0).toInt();
    for (const Step& s : run.steps) {
      if (here.contains(s.index)) continue;
      if (!InsertStep(id, s)) {
        Rollback();
        return false;
      }
      added = true;
    }
    // The end has to come after the steps: once the outcome is set, the triggers refuse further
    // steps, even within this transaction.
    if (run.end) {
      if (!SetEnd(id, *run.end)) {
        Rollback();
        return false;
      }
      added = true;
    }
  }
  if (!Commit()) return false;
  // Reported only after the commit, so a merge that was rolled back leaves changed false.
  if (changed) *changed = added;
  return true;
}

}  // namespace records
