/*
 * Picks the first step of a rising ladder whose ticks stay within the limit, then walks the range
 * in local time and stores each tick shifted back by the offset. Rounding the shifted value puts
 * ticks on round local hours instead of UTC ones. One offset serves the whole range.
 */
#include "trend/TimeTicks.h"

#include <algorithm>

namespace {

constexpr int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;
constexpr int64_t kSteps[] = {kSecond,      2 * kSecond,  5 * kSecond, 10 * kSecond, 15 * kSecond,
                              30 * kSecond, kMinute,      2 * kMinute, 5 * kMinute,  10 * kMinute,
                              15 * kMinute, 30 * kMinute, kHour,       2 * kHour,    3 * kHour,
                              6 * kHour,    12 * kHour,   kDay,        2 * kDay,     7 * kDay};

// The first multiple of step at or after value (also for negative values).
int64_t CeilTo(int64_t value, int64_t step) {
  // Division truncates toward zero: -7 by 5 gives -1 and so -5, already the ceiling, while 7 gives
  // 1 and needs the step up to 10.
  const int64_t q = value / step;
  return (q * step < value ? q + 1 : q) * step;
}

}  // namespace

TimeTicks RoundTimeTicks(int64_t fromWallMs, int64_t toWallMs, int64_t utcOffsetMs, int maxTicks) {
  TimeTicks t;
  const int64_t width = std::max<int64_t>(toWallMs - fromWallMs, 1);
  const int64_t most = std::max(maxTicks, 2);
  t.stepMs = kSteps[std::size(kSteps) - 1];
  for (const int64_t step : kSteps) {
    if (width / step + 1 <= most) {
      t.stepMs = step;
      break;
    }
  }
  // Beyond a week: whole weeks, as many as it takes.
  while (width / t.stepMs + 1 > most) t.stepMs += 7 * kDay;
  const int64_t fromLocal = fromWallMs + utcOffsetMs;
  for (int64_t local = CeilTo(fromLocal, t.stepMs); local - utcOffsetMs <= toWallMs;
       local += t.stepMs)
    t.atMs.push_back(local - utcOffsetMs);
  // The + 1 keeps a start exactly at midnight from counting as a crossing.
  const bool days = CeilTo(fromLocal + 1, kDay) <= toWallMs + utcOffsetMs;  // crosses midnight
  t.format = QString(days ? QStringLiteral("d.M. ") : QString()) +
             (t.stepMs < kMinute ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
  return t;
}
