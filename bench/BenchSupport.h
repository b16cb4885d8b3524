// What the benchmarks share: the CPU time of this process and the virtual
// module on the pseudo-terminal that COM1 names.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "driver/Zxxx380.h"
#include "tests/support/SimProcess.h"

// CPU seconds of every thread of this process so far, user and system.
inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Points the COM driver's COM1 at the simulator's pseudo-terminal (driver
// libraries copied into dir); false, said on standard error, when the
// simulator did not start.
inline bool ServeOnCom1(const SimProcess& sim, const std::string& dir) {
  if (!sim.Started()) {
    std::fprintf(stderr, "qr360-sim did not start\n");
    return false;
  }
  SetDriverDirectory(PrepareDriverDirectory(dir, "[ZCOM380]\nCOM1=" + sim.Pty() + "\n"));
  return true;
}
