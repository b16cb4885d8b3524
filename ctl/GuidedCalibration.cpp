/*
 * Calibrates input 0 from two measured points and leaves the module either with a new constant
 * pair or with a try at putting back its old one. Run first reads five registers into old_, then
 * resets the constants, has Point take the zero and the reference reading, and computes and stores
 * the pair. Once the reset has begun, every early end goes through Abort, which writes old_ back;
 * so old_ has to be read completely before the first write. Point calls Abort itself and returns
 * false, which tells Run just to return.
 */
#include "ctl/GuidedCalibration.h"

#include "calibration/CalibrationSteps.h"
#include "calibration/ConstantStore.h"
#include "calibration/InputMeasurement.h"
#include "calibration/KalibraceTexts.h"
#include "common/NumberText.h"
#include "common/StatusLine.h"
#include "ctl/CtlTexts.h"

namespace {

using namespace texts::ctl;

constexpr uint8_t kInput = 0;  // the dialog calibrates input 0

// The registers a calibration writes: the input's range, the gain and offset pair.
std::array<uint8_t, 5> Registers(const RangeKindInfo& info) {
  // PairOf and old_ depend on this order: range, gain low byte, gain high byte, offset low byte,
  // offset high byte.
  return {kInput, info.gainRegister, static_cast<uint8_t>(info.gainRegister + 1),
          info.offsetRegister, static_cast<uint8_t>(info.offsetRegister + 1)};
}

// Low byte first: gain bytes 0x10, 0x27 give 0x2710, which is 10000. values[0] is the range and
// takes no part.
ConstantPair PairOf(const std::array<uint8_t, 5>& values) {
  return {static_cast<uint16_t>(values[1] | values[2] << 8),
          static_cast<uint16_t>(values[3] | values[4] << 8)};
}

}  // namespace

// The offset is held as uint16_t but means a signed number: 0xFFF4 is shown as -12.
QJsonObject ConstantPairJson(ConstantPair p) {
  return {{"gain", p.gain}, {"offset", static_cast<int16_t>(p.offset)}};
}

CalibrationResult GuidedCalibration::Run() {
  CalibrationResult r;
  const RangeKindInfo& info = InfoOf(kind_);
  const auto regs = Registers(info);
  for (size_t i = 0; i < regs.size(); ++i) {
    if (const uint8_t status = ReadConfigRegister(s_.Target(), regs[i], old_[i])) {
      // Nothing has been written yet and old_ is only partly filled, so this returns directly
      // instead of restoring through Abort.
      r.end = CalibrationResult::End::kModuleFailure;
      r.message = StatusLine(s_.Data().InterfaceKind, status).mid(1);
      err_ << r.message << Qt::endl;
      return r;
    }
  }
  r.before = r.after = PairOf(old_);
  r.rangeBefore = old_[0];

  // As the dialog starts: the input's range and the neutral pair.
  const VerifiedWriteResult reset = ResetConstants(s_.Target(), kInput, kind_);
  // A failed reset may already have changed some registers, hence the restore.
  if (!reset.Ok()) return Abort(r, CalibrationResult::End::kModuleFailure, WriteFailure(reset));

  const bool voltage = kind_ == RangeKind::kVoltage;
  if (!Point(voltage ? kShortVoltage : kShortCurrent, r.zeroReading, r)) return r;
  if (!Point((voltage ? kApplyVoltage : kApplyCurrent).arg(QLocale().toString(reference_)),
             r.referenceReading, r))
    return r;

  // From the second reading on, Run asks for no interrupt; a Ctrl-C during computing or storing
  // does not stop it.
  const auto pair = ComputeConstants(kind_, reference_, r.zeroReading, r.referenceReading);
  if (!pair) return Abort(r, CalibrationResult::End::kBadReadings, texts::kalibrace::kBadReadings);
  const VerifiedWriteResult stored = StoreConstants(s_.Target(), kind_, *pair);
  if (!stored.Ok()) return Abort(r, CalibrationResult::End::kModuleFailure, WriteFailure(stored));
  r.after = *pair;

  // The constants are stored; the input goes back to the range it measured
  // before, so that the calibration changes nothing else in the module.
  const VerifiedWriteResult range = WriteVerified(s_.Target(), kInput, old_[0]);
  // A range that cannot be put back does not undo the calibration: end stays kCalibrated and the
  // failure is told apart in rangeFailure.
  r.rangeRestored = range.Ok();
  r.rangeNow = range.Ok() ? old_[0] : info.value;
  if (!range.Ok()) r.rangeFailure = WriteFailure(range);
  return r;
}

bool GuidedCalibration::Point(const QString& instruction, double& value, CalibrationResult& r) {
  err_ << instruction << (batch_ ? kSendLine : kPressEnter) << Qt::endl;
  // Only the arrival of a line counts; its text is not looked at, so an empty one confirms too.
  const OperatorInput::Result line = input_.NextLine(interrupt_);
  if (line == OperatorInput::Result::kInterrupted) {
    Abort(r, CalibrationResult::End::kInterrupted, kInterrupted);
    return false;
  }
  if (line == OperatorInput::Result::kEnded) {
    Abort(r, CalibrationResult::End::kNoLine, kNoLine);
    return false;
  }
  err_ << kMeasuring << Qt::endl;
  // Milliseconds to microseconds, widened to 64 bits before multiplying. The input is measured
  // only after this wait has run out.
  if (interrupt_.WaitMicros(int64_t{TCalibrationSteps::kSettleMs} * 1000)) {
    Abort(r, CalibrationResult::End::kInterrupted, kInterrupted);
    return false;
  }
  const InputReading reading = MeasureInput(s_.Target(), kInput);
  if (reading.status != 0) {
    Abort(r, CalibrationResult::End::kModuleFailure,
          StatusLine(s_.Data().InterfaceKind, reading.status).mid(1));
    return false;
  }
  // Set only on success; after a failed point the reading in the result keeps its 0.
  value = reading.value;
  err_ << kReading.arg(NumberText(reading.value, reading.decimals, 8, QLocale()))
              .arg(kind_ == RangeKind::kVoltage ? QStringLiteral("V") : QStringLiteral("A"))
       << Qt::endl;
  return true;
}

// Expects a failed result. A status of 0 then means that the exchange went through but the value
// was not kept.
QString GuidedCalibration::WriteFailure(const VerifiedWriteResult& w) const {
  return w.status ? StatusLine(s_.Data().InterfaceKind, w.status).mid(1)
                  : texts::kalibrace::kWriteError.mid(1);
}

// Ends without new constants: the module gets back the range and the
// constants it had before the calibration started.
CalibrationResult& GuidedCalibration::Abort(CalibrationResult& r, CalibrationResult::End end,
                                            const QString& why) {
  r.end = end;
  r.message = why;
  err_ << why << Qt::endl << kCalibrationAborted << Qt::endl;
  const auto regs = Registers(InfoOf(kind_));
  for (size_t i = 0; i < regs.size(); ++i) {
    // Range first, in the order of reading; the first failure ends the loop and leaves the later
    // registers as they are. r.message keeps the original reason, the failed restore goes only to
    // err_.
    const VerifiedWriteResult w = WriteVerified(s_.Target(), regs[i], old_[i]);
    if (!w.Ok()) {
      err_ << kNotRestored << WriteFailure(w) << Qt::endl;
      return r;
    }
  }
  err_ << kRestoredOld << Qt::endl;
  return r;
}
