#include "records/StationWriter.h"

#include "records/RecordTexts.h"

namespace records {

StationWriter::StationWriter(StoreTarget server, QString localFile,
                             std::function<void(const QString&)> notice)
    : serverTarget_(std::move(server)),
      localFile_(std::move(localFile)),
      notice_(std::move(notice)) {}

StationWriter::~StationWriter() = default;

bool StationWriter::ServerGone() {
  if (server_ && server_->Alive()) {
    error_ = server_->Error();
    return false;
  }
  server_.reset();
  return true;
}

bool StationWriter::GoLocal() {
  onServer_ = false;
  if (!local_) {
    auto local = std::make_unique<SqlStore>(SqliteFile(localFile_));
    if (!local->Open()) {
      error_ = local->Error();
      return false;
    }
    local_ = std::move(local);
  }
  if (!noticed_ && notice_) {
    noticed_ = true;
    notice_(texts::records::kGoingLocal.arg(serverTarget_.Describe(), localFile_));
  }
  if (local_->Merge(*run_)) return true;
  error_ = local_->Error();
  return false;
}

// The write of a step or the end: on the server while it is there, else in
// the local file (the whole run so far on the first write there).
bool StationWriter::Write(const std::function<bool(SqlStore&)>& write) {
  if (onServer_) {
    if (write(*server_)) return true;
    return ServerGone() && GoLocal();
  }
  // The station's file could not be opened before: try again, with the whole run.
  if (!local_) return GoLocal();
  if (write(*local_)) return true;
  error_ = local_->Error();
  return false;
}

bool StationWriter::Open(const QUuid& run) {
  error_.clear();
  const QString id = run.toString(QUuid::WithoutBraces);
  if (!run_ || run_->start.id != run) {
    error_ = run_ ? texts::records::kOtherRun.arg(id) : texts::records::kNoRunBegun;
  } else if (run_->end) {
    error_ = texts::records::kRunEnded.arg(id);
  }
  return error_.isEmpty();
}

bool StationWriter::Begin(const RunStart& start) {
  error_.clear();
  run_ = Run{start, std::nullopt, {}};
  if (server_ && !server_->Alive()) server_.reset();
  if (!server_) {
    auto server = std::make_unique<SqlStore>(serverTarget_);
    if (server->Open()) server_ = std::move(server);
  }
  if (server_) {
    onServer_ = true;
    if (server_->Begin(start)) return true;
    // A server that is there but refuses the run (a permission, a constraint)
    // is an error; the run still goes on in the station's file, not lost.
    if (!ServerGone()) {
      const QString refused = error_;
      if (GoLocal()) error_ = refused;
      return false;
    }
  }
  return GoLocal();
}

bool StationWriter::AddStep(const QUuid& run, const Step& step) {
  if (!Open(run)) return false;
  // Kept in memory even when its write fails: the station's file, once it
  // can be written, gets the whole run.
  run_->steps << step;
  return Write([&](SqlStore& s) { return s.AddStep(run, step); });
}

bool StationWriter::End(const QUuid& run, const RunEnd& end) {
  if (!Open(run)) return false;
  run_->end = end;
  if (Write([&](SqlStore& s) { return s.End(run, end); })) return true;
  run_->end.reset();
  return false;
}

}  // namespace records
