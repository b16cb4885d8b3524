// What a shift summary tells of its runs: how many ended how, at which
// station, which failed and why, and one measurement's values.
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "records/RunRecord.h"

namespace records {

// The run's outcome, none while it is unfinished.
std::optional<Outcome> RunOutcome(const Run& run);

// Runs by outcome; an unfinished run is counted apart.
class OutcomeCounts {
 public:
  void Add(std::optional<Outcome> outcome) { ++counts_[Index(outcome)]; }
  int Of(std::optional<Outcome> outcome) const { return counts_[Index(outcome)]; }
  int Total() const;

 private:
  static int Index(std::optional<Outcome> o) { return o ? static_cast<int>(*o) : 4; }
  std::array<int, 5> counts_{};
};

struct StationCounts {
  QString station;
  OutcomeCounts counts;
};

struct ShiftCounts {
  OutcomeCounts all;
  QList<StationCounts> byStation;  // by the station's name
};

ShiftCounts CountRuns(const QList<Run>& runs);

// A run that ended FAIL or ERROR, the first step that did not pass (null if
// none did fail) and that step's measurements that did not pass.
struct Failure {
  const Run* run = nullptr;
  const Step* step = nullptr;
  QList<const Measurement*> measurements;
};

// In the order of the runs given; the pointers are into runs.
QList<Failure> Failures(const QList<Run>& runs);

// The values of the measurements of that name, in the order of the runs, that
// share the last one's unit and limits; the others counted as left out.
struct MeasurementSeries {
  QList<double> values;
  QString unit;
  std::optional<double> low;
  std::optional<double> high;
  int leftOut = 0;  // values measured in another unit or against other limits
};

MeasurementSeries SeriesOf(const QList<Run>& runs, const QString& name);

}  // namespace records
