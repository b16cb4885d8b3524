/*
 * Moves the due time on one period, but never behind nowMicros, so the wait is never negative.
 */
#include "ctl/TickSchedule.h"

int64_t TickSchedule::WaitAfterTick(int64_t nowMicros) {
  due_ += period_;
  if (due_ < nowMicros) due_ = nowMicros;
  return due_ - nowMicros;
}
