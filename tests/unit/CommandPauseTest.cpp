// The pause between commands: never shorter than asked, also when a signal
// comes during it, and on a thread whose timer slack no longer stretches it.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/prctl.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "common/CommandPause.h"

namespace {

using Clock = std::chrono::steady_clock;

void Nothing(int) {}

TEST(CommandPause, AtLeastTheTimeAskedForOnAThreadWithoutTimerSlack) {
  std::thread([] {
    ASSERT_EQ(prctl(PR_SET_TIMERSLACK, 0, 0, 0, 0), 0);  // back to the default, 50 µs
    for (const int ms : {0, 1, 3}) {
      const auto start = Clock::now();
      PauseBetweenCommands(ms);
      EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(std::max(ms, 1))) << ms;
    }
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1);
  }).join();
}

TEST(CommandPause, ASignalDoesNotEndItEarly) {
  struct sigaction action {};
  action.sa_handler = Nothing;  // no SA_RESTART: the sleep is interrupted
  struct sigaction old {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
  const pthread_t sleeper = pthread_self();
  std::thread signaller([sleeper] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pthread_kill(sleeper, SIGUSR1);
  });
  const auto start = Clock::now();
  PauseBetweenCommands(50);
  const auto slept = Clock::now() - start;
  signaller.join();
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_GE(slept, std::chrono::milliseconds(50));
}

}  // namespace
