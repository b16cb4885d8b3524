/*
 * Keeps mean and spread current without storing the values, and joins two such summaries as if
 * their values had come in one series.
 */
#include "trend/RunningStats.h"

#include <algorithm>
#include <cmath>

void RunningStats::Add(double value) {
  // Welford's update: no sum of squares that cancels for a large mean.
  ++count;
  const double delta = value - mean;
  mean += delta / static_cast<double>(count);
  // Needs the old distance and the new mean: after 2, adding 4 gives delta 2, mean 3 and m2 = 2 *
  // 1 = 2.
  m2 += delta * (value - mean);
  min = std::min(min, value);
  max = std::max(max, value);
}

void RunningStats::Merge(const RunningStats& other) {
  if (other.count == 0) return;
  if (count == 0) {
    *this = other;
    return;
  }
  const double n = static_cast<double>(count + other.count);
  const double delta = other.mean - mean;
  mean += delta * static_cast<double>(other.count) / n;
  // The last term is the spread between the two means: merging {2} with {4} gives 0 + 0 + 4 * 1 *
  // 1 / 2 = 2. It needs the old count, which grows below.
  m2 +=
      other.m2 + delta * delta * static_cast<double>(count) * static_cast<double>(other.count) / n;
  count += other.count;
  min = std::min(min, other.min);
  max = std::max(max, other.max);
}

double RunningStats::StdDev() const {
  return count < 2 ? 0.0 : std::sqrt(std::max(0.0, m2 / static_cast<double>(count - 1)));
}
