/*
 * Fixes the deadline before running meanwhile, so the time that takes counts toward the pause.
 */
#include "common/CommandPause.h"

#include <sys/prctl.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

void PauseBetweenCommands(int ms, const std::function<void()>& meanwhile) {
  thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)slackSet;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  // A sum of 1'000'500'000 carries one second and leaves 500'000, as tv_nsec must stay below a
  // second.
  const long nanos = deadline.tv_nsec + std::max(ms, 1) * 1'000'000L;
  deadline.tv_sec += nanos / 1'000'000'000L;
  deadline.tv_nsec = nanos % 1'000'000'000L;
  if (meanwhile) meanwhile();
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}
