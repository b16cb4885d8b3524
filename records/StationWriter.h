// The writer of a station whose store is the line's PostgreSQL server: when
// the server cannot be reached at a run's start, or goes away during it, the
// run goes on in the station's own SQLite file, whole (the run so far is kept
// in memory as it goes), until records sync sends it. Each run's start tries
// the server again.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "records/SqlStore.h"
#include "records/StoreTarget.h"

namespace records {

class StationWriter : public RunWriter {
 public:
  // notice: told once, the first time a run goes to the local file.
  StationWriter(StoreTarget server, QString localFile, std::function<void(const QString&)> notice);
  ~StationWriter() override;

  bool Begin(const RunStart& start) override;
  bool AddStep(const QUuid& run, const Step& step) override;
  bool End(const QUuid& run, const RunEnd& end) override;
  QString Error() const override { return error_; }

  // Whether the run being written goes to the local file.
  bool Local() const { return !onServer_; }

 private:
  // After a failure on the server: true when the server is gone (the run then
  // goes on in the local file), false when it answered with a refusal.
  bool ServerGone();
  bool GoLocal();
  bool Write(const std::function<bool(SqlStore&)>& write);
  // Whether `run` is the run being written and has not ended.
  bool Open(const QUuid& run);

  StoreTarget serverTarget_;
  QString localFile_;
  std::function<void(const QString&)> notice_;
  bool noticed_ = false;
  std::unique_ptr<SqlStore> server_;
  std::unique_ptr<SqlStore> local_;
  bool onServer_ = false;
  std::optional<Run> run_;  // the run being written, as far as it is written
  QString error_;
};

}  // namespace records
