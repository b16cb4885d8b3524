// Where the time axis has its ticks: on round times of the local clock
// (every 1, 2, 5, 10, 15 or 30 s, 1, 2, 5, 10, 15 or 30 min, 1, 2, 3, 6 or
// 12 h, 1, 2 or 7 days), the finest step that keeps their number in bounds.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct TimeTicks {
  int64_t stepMs = 0;
  std::vector<int64_t> atMs;  // wall clock, ms since the epoch, from .. to
  QString format;             // QDateTime format of their labels
};

// Ticks from fromWallMs to toWallMs (both included), at most maxTicks;
// utcOffsetMs: the local time's offset from UTC (the round times are local).
// The labels carry seconds below a minute's step and the date where the
// range spans more than one day.
TimeTicks RoundTimeTicks(int64_t fromWallMs, int64_t toWallMs, int64_t utcOffsetMs,
                         int maxTicks = 7);
