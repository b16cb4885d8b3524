/*
 * Drives the calibration as a small state machine in which step_ decides what the next button
 * press does. A successful constant reset leads to the zero step, a zero reading to the reference
 * step, and stored constants back to idle. The zero reading is kept between presses because the
 * constants are computed from both points together. A failed measurement, a rejected entry or
 * unusable readings end the run through Finish, while a failed store does not.
 */
#include "calibration/CalibrationSteps.h"

#include "calibration/ConstantComputation.h"
#include "calibration/ConstantStore.h"
#include "calibration/KalibraceTexts.h"
#include "common/NumberText.h"
#include "common/StatusLine.h"

using namespace texts::kalibrace;

void TCalibrationSteps::Log(std::initializer_list<QString> lines) const {
  for (const QString& line : lines) io_.log(line);
}

// A missing record is refused silently; only an unusable connection gets a status text.
bool TCalibrationSteps::Usable(const TData* data) const {
  if (data == nullptr) return false;
  if (!ConnectionUsable(data)) {
    io_.status(texts::status::kNotConnected);
    return false;
  }
  return true;
}

// A nonzero status is worded for the interface kind; a result that is not Ok although its status
// is 0 gets the general write error.
void TCalibrationSteps::ShowWriteFailure(const VerifiedWriteResult& result) const {
  io_.status(result.status != 0 ? StatusLine(target_.kind, result.status) : kWriteError);
}

// Also ends a run after an error. It leaves the status text alone, so a measurement error shown
// just before stays visible.
void TCalibrationSteps::Finish() {
  Log({QString(), kCancelled, QString(), kSeparator, QString(), kGreeting});
  step_ = kIdle;
}

// A press during a running calibration is ignored. The step advances only after the reset
// succeeded, so a bad input or failed reset leaves it idle and Start can be pressed again.
void TCalibrationSteps::Start(const TData* data, int inputIndex, int kindIndex) {
  if (!Usable(data) || step_ != kIdle) return;
  target_ = TargetOf(*data);
  if (inputIndex < 0 || inputIndex > 5) {
    io_.status(kBadInput);
    return;
  }
  input_ = static_cast<uint8_t>(inputIndex);
  kind_ = RangeKindOfIndex(kindIndex);
  io_.status(kInitialising);
  const VerifiedWriteResult reset = ResetConstants(target_, input_, kind_);
  if (!reset.Ok()) {
    ShowWriteFailure(reset);
    return;
  }
  Log({QString(), kSeparator + kHeading + QString::number(input_), QString(),
       Voltage() ? kShortVoltage : kShortCurrent});
  step_ = Voltage() ? kVoltageZero : kCurrentZero;
  io_.status(texts::status::kEmpty);
}

void TCalibrationSteps::Confirm(const TData* data, const QString& enteredText,
                                const QLocale& locale) {
  if (!Usable(data)) return;
  RetakeInterfaceKind(*data);
  switch (step_) {
    case kVoltageZero:
    case kCurrentZero:
      ConfirmZero();
      break;
    case kVoltageReference:
    case kCurrentReference:
      ConfirmReference(enteredText, locale);
      break;
    default:
      break;
  }
}

void TCalibrationSteps::Cancel(const TData* data) {
  if (!Usable(data) || step_ == kIdle) return;
  Finish();
}

// On failure this has already called Finish, so callers must return without touching the step. The
// error is logged first and thus stands above the cancel banner.
bool TCalibrationSteps::Measure(InputReading& reading) {
  io_.status(kMeasuring);
  io_.wait(kSettleMs);
  reading = MeasureInput(target_, input_);
  if (reading.status == 0) return true;
  const QString line = StatusLine(target_.kind, reading.status);
  io_.status(line);
  io_.log(line.mid(1));
  Finish();
  return false;
}

void TCalibrationSteps::ConfirmZero() {
  InputReading reading;
  if (!Measure(reading)) return;
  zeroReading_ = reading.value;
  io_.status(texts::status::kEmpty);
  Log({QString(), Voltage() ? kReferenceVoltage : kReferenceCurrent});
  step_ = Voltage() ? kVoltageReference : kCurrentReference;
}

// The entry is checked before the measurement, so a bad number costs no settle wait, but it ends
// the calibration and the zero point must be taken anew. Both limits are themselves accepted.
void TCalibrationSteps::ConfirmReference(const QString& enteredText, const QLocale& locale) {
  const QString& rangeText = Voltage() ? kVoltageRange : kCurrentRange;
  const std::optional<double> entered = ParseNumber(enteredText, locale);
  if (!entered) {
    Log({rangeText + kSeparatorHint});
    Finish();
    return;
  }
  const RangeKindInfo& info = InfoOf(kind_);
  if (*entered < info.enteredMin || *entered > info.enteredMax) {
    Log({rangeText});
    Finish();
    return;
  }
  InputReading reference;
  if (!Measure(reference)) return;
  // Pairs this reading with the zero reading of the earlier step; no result means the constants
  // cannot be computed, and nothing is written.
  const std::optional<ConstantPair> pair =
      ComputeConstants(kind_, *entered, zeroReading_, reference.value);
  if (!pair) {
    Log({kBadReadings});
    Finish();
    return;
  }
  io_.status(kStoring);
  const VerifiedWriteResult stored = StoreConstants(target_, kind_, *pair);
  if (!stored.Ok()) {
    // The step stays: the next "Potvrzení" measures and stores again.
    ShowWriteFailure(stored);
    return;
  }
  Log({QString(), kCalibrated, QString(), kSeparator, QString(), kGreeting});
  io_.status(texts::status::kEmpty);
  step_ = kIdle;
}
