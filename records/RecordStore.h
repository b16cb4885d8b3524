// Where runs are kept: a SQLite file at a station or a PostgreSQL database for
// a line, through one schema. Every call returns false on failure and leaves
// the reason in Error(); nothing throws.
#pragma once

#include <QString>
#include <QUuid>
#include <memory>

#include "records/RunRecord.h"

namespace records {

// What a run is written to while it goes. A writer may send the run to the
// line's database and go on in the station's file when the server goes away;
// the caller sees one writer.
class RunWriter {
 public:
  virtual ~RunWriter() = default;
  virtual bool Begin(const RunStart& start) = 0;
  virtual bool AddStep(const QUuid& run, const Step& step) = 0;
  virtual bool End(const QUuid& run, const RunEnd& end) = 0;
  virtual QString Error() const = 0;
};

}  // namespace records
