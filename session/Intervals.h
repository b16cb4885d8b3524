// How often the programs may read a module: watch from every millisecond,
// the trend (whose chart is redrawn on each reading) from every 100 ms, both
// at most once an hour.
#pragma once

inline constexpr int kShortestWatchIntervalMs = 1;
inline constexpr int kShortestTrendIntervalMs = 100;
inline constexpr int kLongestIntervalMs = 3'600'000;
