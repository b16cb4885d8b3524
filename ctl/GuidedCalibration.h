// The two-point calibration of input 0 on the command line, on the
// calibration dialog's logic: the operator confirms each point with a line on
// standard input; the instructions, the readings and why it ended without new
// constants go to the message stream as they happen.
#pragma once

#include <QJsonObject>
#include <QTextStream>
#include <array>

#include "calibration/ConstantComputation.h"
#include "calibration/RangeKinds.h"
#include "ctl/Interrupt.h"
#include "ctl/OperatorInput.h"
#include "session/Session.h"

struct CalibrationResult {
  enum class End {
    kCalibrated,     // new constants stored
    kModuleFailure,  // an exchange failed or a write was not kept
    kBadReadings,    // the readings give no constants
    kInterrupted,    // Ctrl-C
    kNoLine,         // standard input ended
  };
  End end = End::kCalibrated;
  QString message;  // why it ended without constants, as shown
  ConstantPair before;
  ConstantPair after;  // the stored pair when calibrated, else the pair before
  double zeroReading = 0;
  double referenceReading = 0;
  uint8_t rangeBefore = 0;     // input 0's range register before
  bool rangeRestored = false;  // calibrated: input 0 has its range back
  uint8_t rangeNow = 0;        // calibrated: the range it has now
  QString rangeFailure;        // calibrated without the range back: why
};

// {"gain": 10000, "offset": -12}: a pair as qr360ctl shows and records it.
QJsonObject ConstantPairJson(ConstantPair p);

class GuidedCalibration {
 public:
  GuidedCalibration(Session& s, RangeKind kind, double reference, bool batch, Interrupt& interrupt,
                    OperatorInput& input, QTextStream& err)
      : s_(s),
        kind_(kind),
        reference_(reference),
        batch_(batch),
        interrupt_(interrupt),
        input_(input),
        err_(err) {}

  // Reads what the input has, resets its constants, measures both points and
  // stores the new pair; the input gets its range back. Ended early, the
  // module gets back the range and constants it had.
  CalibrationResult Run();

 private:
  // One point: the instruction, the operator's line, the settling second and
  // the measurement; false once the calibration has been abandoned.
  bool Point(const QString& instruction, double& value, CalibrationResult& r);
  QString WriteFailure(const VerifiedWriteResult& w) const;
  CalibrationResult& Abort(CalibrationResult& r, CalibrationResult::End end, const QString& why);

  Session& s_;
  RangeKind kind_;
  double reference_;
  bool batch_;
  Interrupt& interrupt_;
  OperatorInput& input_;
  QTextStream& err_;
  std::array<uint8_t, 5> old_{};
};
