// What "config load" writes of a backup, and what it keeps of the module.
#pragma once

#include <QStringList>
#include <vector>

#include "ctl/RegisterImage.h"

struct RestoreOptions {
  bool keepAddress = false;      // the module keeps its address and rate
  bool withCalibration = false;  // the backup's calibration constants are written too
};

// A difference that is not written, and why.
struct KeptChange {
  enum class Why { kCalibration, kAddress };
  RegisterChange change;
  Why why;
};

struct RestorePlan {
  std::vector<RegisterChange> writes;  // in register order
  std::vector<KeptChange> kept;        // differences the module keeps
};

// Calibration belongs to one module: its registers are kept unless asked for.
RestorePlan PlanRestore(const RegisterImage& module, const RegisterImage& backup,
                        RestoreOptions options);

// The dry run's lines: one per key (and per register without a key) that
// differs, "din-negation [33, 36]: modul 0xFFFFFFFF, záloha 0xFFFF0000", the
// kept ones marked as kept.
QStringList DifferenceLines(const RegisterImage& module, const RegisterImage& backup,
                            const RestorePlan& plan);
