// The pause between two commands to the module: at least the time asked for,
// and as little more as the system allows. A relative sleep oversleeps each
// time by the thread's timer slack (50 µs by default) and the wake-up; over a
// transfer's 23 pauses that is a measurable part of the whole.
#pragma once

#include <functional>

// Sleeps to an absolute deadline, ms milliseconds (at least 1) from now on the
// monotonic clock, with the calling thread's timer slack at its minimum (1 ns,
// kept for the thread's later sleeps). A signal does not end the pause early.
// meanwhile (a window's pending events) runs first, inside the pause.
void PauseBetweenCommands(int ms = 1, const std::function<void()>& meanwhile = {});
