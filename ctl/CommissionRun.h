// One commissioning run: a plan's steps in order on one module, each written
// to the record as soon as it has ended. The run begins at once (its UUID is
// made then), connects, reads the configuration memory, runs the steps up to
// the first that does not pass, reads the memory again where the module
// answers, and ends with the outcome: FAIL (a measurement outside its limits,
// a module not of the plan's type or not holding what was written), ERROR (no
// answer, a refused write), ABORTED (Ctrl-C).
#pragma once

#include <QTextStream>
#include <functional>
#include <optional>

#include "common/Dekl.h"
#include "connection/ConnectionSettings.h"
#include "ctl/CommissionPlan.h"
#include "ctl/Interrupt.h"
#include "records/RecordStore.h"

namespace commission {

struct RunRequest {
  Plan plan;
  QByteArray planBytes;  // the plan file as read: its hash and the bytes go to the record
  QString serial;
  QString operatorName;
  QString station;
  QString programVersion;
  std::optional<double> reference;  // for a calibrate step whose plan gives none
  int inputFd = 0;                  // the operator's lines (standard input)
};

struct RunConnection {
  TData settings;                 // the settings file's connection
  ConnectionSettings connection;  // with the connection options over it
  int retries = 0;
};

struct RunResult {
  records::Run run;
  bool notConnected = false;  // ended before any step: no connection to the module
  bool recordFailed = false;  // a write to the record failed (said on standard error)
};

// Told as the run goes, for what is shown.
struct RunProgress {
  std::function<void(const records::RunStart&)> begun;
  std::function<void(const records::Step&)> stepEnded;
  std::function<void(const records::RunEnd&)> ended;
};

// Runs the plan. The writer (none: the run is only returned) gets Begin at
// once, AddStep after each step and End at the end; a writer that fails is
// reported on err and the run goes on. The guided calibration's instructions
// go to err as calibrate writes them.
RunResult Commission(const RunRequest& request, const RunConnection& connection,
                     records::RunWriter* writer, Interrupt& interrupt, QTextStream& err,
                     const RunProgress& progress = {});

// The exit code of a run: 0 PASS, 5 FAIL, 1 ERROR (3 when it could not
// connect), 130 ABORTED.
int ExitCodeOf(const RunResult& result);

}  // namespace commission
