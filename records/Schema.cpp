/*
 * Builds the SQL that makes and guards the record store's tables, and applies it to an open
 * database. MigrationStatements turns a version number into statements: version 1 fills the type
 * placeholders of kTables for the dialect, version 2 gives the triggers that refuse changes to a
 * run once its outcome is set. Migrate takes a lock, reads the applied version through
 * SchemaVersion, runs what is newer and records each version, all in one transaction. A migration
 * that fails is rolled back, with the reason in error.
 */
#include "records/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include "records/RecordTexts.h"

namespace records {

namespace {

// Times are milliseconds since 1970 UTC in both databases: exact comparisons,
// and the same index for the start time.
const char* const kTables[] = {
    R"(CREATE TABLE runs (
  id %UUID% PRIMARY KEY,
  serial TEXT NOT NULL,
  operator_name TEXT NOT NULL,
  station TEXT NOT NULL,
  program_version TEXT NOT NULL,
  plan_name TEXT NOT NULL,
  plan_hash TEXT NOT NULL,
  plan_json %BLOB%,
  started_ms BIGINT NOT NULL,
  module_address TEXT NOT NULL,
  module_rate TEXT NOT NULL,
  outcome TEXT,
  ended_ms BIGINT,
  end_message TEXT,
  registers_before %BLOB%,
  registers_after %BLOB%,
  module_name TEXT,
  module_version TEXT))",
    "CREATE INDEX runs_by_serial ON runs (serial, started_ms)",
    "CREATE INDEX runs_by_start ON runs (started_ms)",
    R"(CREATE TABLE steps (
  run_id %UUID% NOT NULL REFERENCES runs (id),
  step_index INTEGER NOT NULL,
  kind TEXT NOT NULL,
  outcome TEXT NOT NULL,
  message TEXT NOT NULL,
  started_ms BIGINT NOT NULL,
  ended_ms BIGINT NOT NULL,
  statuses TEXT NOT NULL,
  exchanges INTEGER NOT NULL,
  data TEXT NOT NULL,
  PRIMARY KEY (run_id, step_index)))",
    R"(CREATE TABLE measurements (
  run_id %UUID% NOT NULL,
  step_index INTEGER NOT NULL,
  measurement_index INTEGER NOT NULL,
  name TEXT NOT NULL,
  value DOUBLE PRECISION NOT NULL,
  unit TEXT NOT NULL,
  low DOUBLE PRECISION,
  high DOUBLE PRECISION,
  outcome TEXT NOT NULL,
  PRIMARY KEY (run_id, step_index, measurement_index),
  FOREIGN KEY (run_id, step_index) REFERENCES steps (run_id, step_index)))",
};

// An ended run is never changed: its row, its steps and measurements.
QStringList SqliteTriggers() {
  // RAISE(ABORT) undoes the statement that fired the trigger and fails it with this text; a
  // transaction around it stays open, so the caller still has to roll back.
  const QString raise = QStringLiteral("BEGIN SELECT RAISE(ABORT, 'the run has ended'); END");
  // OLD.outcome is the value before the update, so the UPDATE that first sets the outcome passes
  // and a later one is refused.
  QStringList s{
      QStringLiteral("CREATE TRIGGER runs_ended_kept BEFORE UPDATE ON runs "
                     "WHEN OLD.outcome IS NOT NULL ") +
          raise,
      QStringLiteral("CREATE TRIGGER runs_ended_not_deleted BEFORE DELETE ON runs "
                     "WHEN OLD.outcome IS NOT NULL ") +
          raise,
  };
  for (const QString& table : {QStringLiteral("steps"), QStringLiteral("measurements")}) {
    for (const QString& op :
         {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}) {
      // An INSERT trigger has only the NEW row and a DELETE trigger only OLD, so the run is looked
      // up through a row that exists.
      const QString row =
          op == QStringLiteral("INSERT") ? QStringLiteral("NEW") : QStringLiteral("OLD");
      // For steps and INSERT this gives steps_insert_ended_kept, which looks up NEW.run_id.
      s << QStringLiteral(
               "CREATE TRIGGER %1_%2_ended_kept BEFORE %3 ON %1 WHEN EXISTS "
               "(SELECT 1 FROM runs WHERE id = %4.run_id AND outcome IS NOT NULL) ")
                   .arg(table, op.toLower(), op, row) +
               raise;
    }
  }
  return s;
}

// One function serves the three tables and has to be created before the triggers that name it. An
// UPDATE of a step checks both OLD and NEW, so it can be moved neither out of an ended run nor
// into one. A BEFORE trigger that returns null makes PostgreSQL skip the row silently, so a DELETE
// returns OLD.
QStringList PostgresTriggers() {
  return {
      QStringLiteral(R"(CREATE FUNCTION refuse_change_of_ended_run() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_TABLE_NAME = 'runs' THEN
    IF OLD.outcome IS NOT NULL THEN
      RAISE EXCEPTION 'the run % has ended', OLD.id;
    END IF;
  ELSE
    IF TG_OP <> 'INSERT' THEN
      IF EXISTS (SELECT 1 FROM runs WHERE id = OLD.run_id AND outcome IS NOT NULL) THEN
        RAISE EXCEPTION 'the run % has ended', OLD.run_id;
      END IF;
    END IF;
    IF TG_OP <> 'DELETE' THEN
      IF EXISTS (SELECT 1 FROM runs WHERE id = NEW.run_id AND outcome IS NOT NULL) THEN
        RAISE EXCEPTION 'the run % has ended', NEW.run_id;
      END IF;
    END IF;
  END IF;
  IF TG_OP = 'DELETE' THEN
    RETURN OLD;
  END IF;
  RETURN NEW;
END
$$)"),
      QStringLiteral("CREATE TRIGGER runs_ended_kept BEFORE UPDATE OR DELETE ON runs "
                     "FOR EACH ROW EXECUTE FUNCTION refuse_change_of_ended_run()"),
      QStringLiteral("CREATE TRIGGER steps_ended_kept BEFORE INSERT OR UPDATE OR DELETE ON steps "
                     "FOR EACH ROW EXECUTE FUNCTION refuse_change_of_ended_run()"),
      QStringLiteral("CREATE TRIGGER measurements_ended_kept BEFORE INSERT OR UPDATE OR DELETE "
                     "ON measurements FOR EACH ROW EXECUTE FUNCTION refuse_change_of_ended_run()"),
  };
}

bool Exec(QSqlQuery& q, const QString& sql, QString& error) {
  if (q.exec(sql)) return true;
  error = q.lastError().text();
  return false;
}

}  // namespace

// Has to grow with each migration added to MigrationStatements: Migrate's default target and its
// check for a newer database both rest on it.
int LatestSchemaVersion() {
  return 2;
}

// A database that has recorded a version does not run its statements again, so a schema change
// needs a new version; an edit to an old one reaches only new databases.
QStringList MigrationStatements(Dialect dialect, int version) {
  const bool pg = dialect == Dialect::kPostgres;
  if (version == 1) {
    QStringList s;
    for (const char* t : kTables) {
      s << QString::fromUtf8(t)
               .replace(QStringLiteral("%UUID%"),
                        pg ? QStringLiteral("UUID") : QStringLiteral("TEXT"))
               .replace(QStringLiteral("%BLOB%"),
                        pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
    }
    return s;
  }
  if (version == 2) return pg ? PostgresTriggers() : SqliteTriggers();
  return {};
}

int SchemaVersion(QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !q.next()) return -1;
  // MAX over an empty table is one row holding NULL: nothing applied yet, so 0 and not the -1 of a
  // failed read.
  return q.value(0).isNull() ? 0 : q.value(0).toInt();
}

bool Migrate(QSqlDatabase& db, Dialect dialect, const QString& name, QString& error, int upTo) {
  QSqlQuery q(db);
  QString why;
  // One opener at a time: SQLite's write lock, PostgreSQL's advisory lock
  // (the tables may not be there yet to lock).
  const bool begun =
      dialect == Dialect::kSqlite
          ? Exec(q, QStringLiteral("BEGIN IMMEDIATE"), why)
          : Exec(q, QStringLiteral("BEGIN"), why) &&
                Exec(q, QStringLiteral("SET LOCAL client_min_messages = warning"), why) &&
                Exec(q, QStringLiteral("SELECT pg_advisory_xact_lock(360028)"), why);
  if (!begun) {
    error = texts::records::kCannotOpen.arg(name, why);
    return false;
  }
  // PostgreSQL and SQLite both undo CREATE statements on ROLLBACK, so a migration that fails
  // halfway leaves no tables behind.
  const auto rollback = [&](const QString& message) {
    error = message;
    q.exec(QStringLiteral("ROLLBACK"));
    return false;
  };
  // Has to come before SchemaVersion, which reads this table and would give -1 on a new database.
  if (!Exec(q,
            QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"),
            why))
    return rollback(texts::records::kCannotOpen.arg(name, why));
  // Read only under the lock: an opener that waited here sees the versions the one before it has
  // committed and does not apply them twice.
  const int current = SchemaVersion(db);
  if (current < 0) return rollback(texts::records::kCannotOpen.arg(name, why));
  if (current > LatestSchemaVersion())
    return rollback(texts::records::kNewerSchema.arg(name).arg(current).arg(LatestSchemaVersion()));
  // A new database is at 0 and gets 1 and 2; one at 1 gets only 2; one already at upTo or beyond
  // runs nothing.
  for (int v = current + 1; v <= upTo; ++v) {
    for (const QString& statement : MigrationStatements(dialect, v)) {
      if (!Exec(q, statement, why))
        return rollback(texts::records::kMigrationFailed.arg(name).arg(v).arg(why));
    }
    // The version row commits together with the tables it stands for, so neither is ever there
    // without the other.
    q.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
    q.addBindValue(v);
    if (!q.exec())
      return rollback(texts::records::kMigrationFailed.arg(name).arg(v).arg(q.lastError().text()));
  }
  if (!Exec(q, QStringLiteral("COMMIT"), why))
    return rollback(texts::records::kCannotOpen.arg(name, why));
  return true;
}

}  // namespace records
