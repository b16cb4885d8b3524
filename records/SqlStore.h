// The record store on one database connection of its own (SQLite file or
// PostgreSQL database): a run written as it goes, and read back. Every value
// goes to the database as a bound parameter. One SqlStore belongs to the
// thread that made it.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <optional>

#include "records/RecordStore.h"
#include "records/RunRecord.h"
#include "records/Schema.h"
#include "records/StoreTarget.h"

class QSqlQuery;

namespace records {

// How far a run is in a store.
struct RunState {
  bool ended = false;
  int steps = 0;
};

class SqlStore : public RunWriter {
 public:
  explicit SqlStore(StoreTarget target);
  ~SqlStore() override;
  SqlStore(const SqlStore&) = delete;
  SqlStore& operator=(const SqlStore&) = delete;

  // Connects (a SQLite file's folder is made) and brings the schema up to
  // `schemaUpTo`; false with the reason in Error().
  bool Open(int schemaUpTo = LatestSchemaVersion());
  // Whether the database still answers.
  bool Alive();
  const StoreTarget& Target() const { return target_; }

  // The writer: Begin inserts the run without an end; AddStep inserts a step
  // with its measurements in one transaction; End sets the end once. A run
  // that has ended takes no step and no second end.
  bool Begin(const RunStart& start) override;
  bool AddStep(const QUuid& run, const Step& step) override;
  bool End(const QUuid& run, const RunEnd& end) override;
  QString Error() const override { return error_; }

  // The runs the filter takes, oldest first, without their steps.
  std::optional<QList<Run>> ListRuns(const RunFilter& filter);
  // A whole run; nullopt with the reason in Error() when it is not there (and
  // *missing set) or cannot be read.
  std::optional<Run> LoadRun(const QUuid& id, bool* missing = nullptr);
  // How far the run is here; nullopt when it is not there or cannot be read
  // (Error() empty when it is not there).
  std::optional<RunState> State(const QUuid& id);
  // Adds what `run` has and this store lacks, in one transaction: the run,
  // its steps not here yet (by index), its end when it has none here.
  // *changed tells whether anything was added.
  bool Merge(const Run& run, bool* changed = nullptr);

  // A station's file: the runs that the line's server holds ended, so that a
  // sync looks at each run once and not at the station's whole history each
  // time. RunsNotSent lists the others, oldest first.
  bool MarkSent(const QUuid& id);
  std::optional<QList<QUuid>> RunsNotSent();

  // The schema version applied; -1 when unreadable.
  int Version();

 private:
  bool Fail(const QSqlQuery& q);
  bool Exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {});
  bool BeginTransaction();
  bool Commit();
  void Rollback();
  bool InsertStart(const RunStart& start);
  bool InsertStep(const QUuid& run, const Step& step);
  bool SetEnd(const QUuid& run, const RunEnd& end);
  bool SentTable();

  StoreTarget target_;
  Dialect dialect_;
  QString connection_;  // this store's own QSqlDatabase name
  QString error_;
};

}  // namespace records
