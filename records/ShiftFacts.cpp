/*
 * Derives the figures of a shift from runs already in memory, without touching the store.
 * CountRuns tallies outcomes, Failures picks the failed runs with their first bad step, and
 * SeriesOf gathers one measurement's comparable values. Failures hands out pointers into the given
 * list, which must outlive them unchanged.
 */
#include "records/ShiftFacts.h"

#include <algorithm>
#include <numeric>

namespace records {

std::optional<Outcome> RunOutcome(const Run& run) {
  if (!run.end) return std::nullopt;
  return run.end->outcome;
}

int OutcomeCounts::Total() const {
  return std::accumulate(counts_.begin(), counts_.end(), 0);
}

ShiftCounts CountRuns(const QList<Run>& runs) {
  ShiftCounts c;
  for (const Run& run : runs) {
    const std::optional<Outcome> outcome = RunOutcome(run);
    c.all.Add(outcome);
    // byStation is kept sorted as it grows, so the search finds either the station's entry or the
    // place to insert it.
    auto it = std::lower_bound(
        c.byStation.begin(), c.byStation.end(), run.start.station,
        [](const StationCounts& s, const QString& station) { return s.station < station; });
    if (it == c.byStation.end() || it->station != run.start.station)
      it = c.byStation.insert(it, StationCounts{run.start.station, {}});
    it->counts.Add(outcome);
  }
  return c;
}

QList<Failure> Failures(const QList<Run>& runs) {
  QList<Failure> out;
  for (const Run& run : runs) {
    // Unfinished and aborted runs are not failures, so end is set in each Failure returned.
    if (!run.end || (run.end->outcome != Outcome::Fail && run.end->outcome != Outcome::Error))
      continue;
    Failure f{&run, nullptr, {}};
    for (const Step& step : run.steps) {
      if (step.outcome == Outcome::Pass) continue;
      f.step = &step;
      for (const Measurement& m : step.measurements)
        if (m.outcome != Outcome::Pass) f.measurements << &m;
      // Only the first step that did not pass is reported.
      break;
    }
    out << f;
  }
  return out;
}

MeasurementSeries SeriesOf(const QList<Run>& runs, const QString& name) {
  QList<const Measurement*> all;
  for (const Run& run : runs)
    for (const Step& step : run.steps)
      for (const Measurement& m : step.measurements)
        if (m.name == name) all << &m;
  MeasurementSeries s;
  if (all.isEmpty()) return s;
  // The last run's unit and limits; a value measured in another unit or
  // against other limits (another plan, another range) is not drawn against
  // these, only counted as left out.
  s.unit = all.last()->unit;
  s.low = all.last()->low;
  s.high = all.last()->high;
  for (const Measurement* m : all) {
    // Two absent limits compare equal, an absent and a set one do not. With upper limits 10, 5, 5
    // the last two values are kept and leftOut is 1.
    if (m->unit == s.unit && m->low == s.low && m->high == s.high) {
      s.values << m->value;
    } else {
      ++s.leftOut;
    }
  }
  return s;
}

}  // namespace records
