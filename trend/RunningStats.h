// Count, mean, spread, minimum and maximum of a series, built one value at a
// time and merged from parts, so that the statistics of a long span come from
// the summaries of its pieces with the same result as from every value.
#pragma once

#include <cstdint>
#include <limits>

struct RunningStats {
  int64_t count = 0;
  double mean = 0;
  double m2 = 0;  // sum of squared deviations from the mean
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();

  void Add(double value);
  void Merge(const RunningStats& other);
  // The sample standard deviation (n - 1); 0 for fewer than two values.
  double StdDev() const;
};
