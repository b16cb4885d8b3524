// The time axis's ticks: round local times at every zoom, from a few
// seconds to days, never more than asked for.
#include <gtest/gtest.h>

#include "trend/TimeTicks.h"

namespace {

constexpr int64_t kS = 1000, kMin = 60 * kS, kH = 60 * kMin, kDay = 24 * kH;
// 6 May 2024 00:00:00 UTC.
constexpr int64_t kMidnight = 1'714'953'600'000;

TEST(TimeTicks, RoundLocalTimesAtEveryZoom) {
  const struct {
    int64_t from, width, offset;  // from: ms after kMidnight
    int64_t step;
    int64_t first;  // ms after kMidnight
    size_t count;
    const char* format;
  } cases[] = {
      {14 * kH + 3 * kMin + 7'500, 4 * kS, 0, kS, 14 * kH + 3 * kMin + 8 * kS, 4, "HH:mm:ss"},
      {14 * kH + 3 * kMin + 7'500, 60 * kS, 0, 10 * kS, 14 * kH + 3 * kMin + 10 * kS, 6,
       "HH:mm:ss"},
      {14 * kH + 3 * kMin + 7'500, 90 * kS, 0, 15 * kS, 14 * kH + 3 * kMin + 15 * kS, 6,
       "HH:mm:ss"},
      {14 * kH + 3 * kMin + 7'500, 3 * kMin, 0, 30 * kS, 14 * kH + 3 * kMin + 30 * kS, 6,
       "HH:mm:ss"},
      {14 * kH + 3 * kMin + 7'500, 10 * kMin, 0, 2 * kMin, 14 * kH + 4 * kMin, 5, "HH:mm"},
      {14 * kH + 3 * kMin + 7'500, kH, 0, 10 * kMin, 14 * kH + 10 * kMin, 6, "HH:mm"},
      {14 * kH + 3 * kMin, kH + 30 * kMin, 0, 15 * kMin, 14 * kH + 15 * kMin, 6, "HH:mm"},
      {kH + 3 * kMin, 12 * kH, 0, 2 * kH, 2 * kH, 6, "HH:mm"},
      // A day from 08:00: the local clock's round hours and the date (UTC + 2 h).
      {6 * kH + 30 * kMin, kDay, 2 * kH, 6 * kH, 10 * kH, 4, "d.M. HH:mm"},
      // Steps of days count from the epoch's first day (6 May 2024 is its 19849th).
      {0, 10 * kDay, 0, 2 * kDay, kDay, 5, "d.M. HH:mm"},
      {0, 100 * kDay, 0, 21 * kDay, 17 * kDay, 4, "d.M. HH:mm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " width " << c.width);
    const int64_t from = kMidnight + c.from;
    const TimeTicks t = RoundTimeTicks(from, from + c.width, c.offset);
    EXPECT_EQ(t.stepMs, c.step);
    ASSERT_EQ(t.atMs.size(), c.count);
    EXPECT_EQ(t.atMs.front(), kMidnight + c.first);
    for (size_t i = 1; i < t.atMs.size(); ++i) EXPECT_EQ(t.atMs[i] - t.atMs[i - 1], c.step);
    EXPECT_LE(t.atMs.size(), 7u);
    EXPECT_LE(t.atMs.back(), from + c.width);
    EXPECT_EQ(t.format, c.format);
  }
}

}  // namespace
