// A write of several registers, each read back, that stops only between
// registers and never leaves the address/rate pair half written.
#pragma once

#include <optional>
#include <vector>

#include "common/ModuleAccess.h"
#include "ctl/ConfigKeys.h"
#include "ctl/Interrupt.h"

// How far a write of several registers got.
struct WriteOutcome {
  std::vector<RegisterWrite> verified;  // written and read back, in the order written
  std::optional<RegisterWrite> failed;  // the write that failed after them
  VerifiedWriteResult failure;          // ... and how
  bool interrupted = false;             // stopped by a signal before the rest
};

// Writes each register and reads it back, up to the first failure. Once stop
// is requested, the register in flight is finished, and the address/rate pair
// if one of the two is written, then it stops.
WriteOutcome WriteAll(const ModuleTarget& target, const std::vector<RegisterWrite>& writes,
                      Interrupt& stop);
// The same with SIGINT, SIGTERM and SIGHUP held while it writes.
WriteOutcome WriteAll(const ModuleTarget& target, const std::vector<RegisterWrite>& writes);
