// calibrate: the two-point calibration of the calibration dialog, step by
// step on the command line, on the same calibration logic.
#include <unistd.h>

#include <QJsonObject>

#include "calibration/CalibrationSteps.h"
#include "calibration/ConstantComputation.h"
#include "calibration/ConstantStore.h"
#include "calibration/InputMeasurement.h"
#include "calibration/KalibraceTexts.h"
#include "common/NumberText.h"
#include "common/StatusLine.h"
#include "config/InputRanges.h"
#include "config/RegisterMap.h"
#include "ctl/Commands.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/Interrupt.h"
#include "ctl/OperatorInput.h"
#include "session/Session.h"

namespace {

using namespace texts::ctl;

constexpr uint8_t kInput = 0;  // the dialog calibrates input 0

void AddOptions(QCommandLineParser& p) {
  p.addOptions({
      {QStringLiteral("reference"), help::kOptReference, QStringLiteral("HODNOTA")},
      {QStringLiteral("batch"), help::kOptBatch},
  });
}

// The registers a calibration writes: the input's range, the gain and offset pair.
std::array<uint8_t, 5> Registers(const RangeKindInfo& info) {
  return {kInput, info.gainRegister, static_cast<uint8_t>(info.gainRegister + 1),
          info.offsetRegister, static_cast<uint8_t>(info.offsetRegister + 1)};
}

ConstantPair PairOf(const std::array<uint8_t, 5>& values) {
  return {static_cast<uint16_t>(values[1] | values[2] << 8),
          static_cast<uint16_t>(values[3] | values[4] << 8)};
}

QJsonObject PairJson(ConstantPair p) {
  return {{"gain", p.gain}, {"offset", static_cast<int16_t>(p.offset)}};
}

class Calibration {
 public:
  Calibration(CommandContext& c, Session& s, RangeKind kind, double reference, bool batch)
      : c_(c),
        s_(s),
        kind_(kind),
        info_(InfoOf(kind)),
        reference_(reference),
        batch_(batch),
        input_(STDIN_FILENO) {}

  int Run() {
    const auto regs = Registers(info_);
    for (size_t i = 0; i < regs.size(); ++i) {
      if (const uint8_t status = ReadConfigRegister(s_.Target(), regs[i], old_[i]))
        return ReportStatus(c_, s_, status);
    }
    const ConstantPair old = PairOf(old_);

    // As the dialog starts: the input's range and the neutral pair.
    const VerifiedWriteResult reset = ResetConstants(s_.Target(), kInput, kind_);
    if (!reset.Ok()) return Abort(WriteFailure(reset), exitcode::kModuleFailure);

    InputReading zero, reference;
    if (const int code = Step(kind_ == RangeKind::kVoltage ? kShortVoltage : kShortCurrent, zero))
      return code;
    if (const int code = Step((kind_ == RangeKind::kVoltage ? kApplyVoltage : kApplyCurrent)
                                  .arg(QLocale().toString(reference_)),
                              reference))
      return code;

    const auto pair = ComputeConstants(kind_, reference_, zero.value, reference.value);
    if (!pair) return Abort(texts::kalibrace::kBadReadings, exitcode::kModuleFailure);
    const VerifiedWriteResult stored = StoreConstants(s_.Target(), kind_, *pair);
    if (!stored.Ok()) return Abort(WriteFailure(stored), exitcode::kModuleFailure);

    // The constants are stored; the input goes back to the range it measured
    // before, so that the calibration changes nothing else in the module.
    const VerifiedWriteResult range = WriteVerified(s_.Target(), kInput, old_[0]);
    const uint8_t rangeNow = range.Ok() ? old_[0] : info_.value;
    if (c_.json) {
      PrintJson(c_, QJsonDocument(
                        QJsonObject{{"kind", kind_ == RangeKind::kVoltage ? "voltage" : "current"},
                                    {"reference", reference_},
                                    {"zeroReading", zero.value},
                                    {"referenceReading", reference.value},
                                    {"old", PairJson(old)},
                                    {"new", PairJson(*pair)},
                                    {"ain-range", RangeJson(rangeNow)},
                                    {"rangeRestored", range.Ok()}}));
    } else {
      c_.out << kOldConstants.arg(old.gain).arg(static_cast<int16_t>(old.offset)) << Qt::endl
             << kNewConstants.arg(pair->gain).arg(static_cast<int16_t>(pair->offset)) << Qt::endl;
      if (range.Ok()) c_.out << kRangeRestored.arg(RangeText(rangeNow)) << Qt::endl;
    }
    c_.err << texts::kalibrace::kCalibrated << Qt::endl;
    if (!range.Ok()) {
      c_.err << kRangeNotRestored.arg(WriteFailure(range)) << Qt::endl
             << kRangeLeft.arg(RangeText(rangeNow), RangeText(old_[0])).arg(InputRangeCode(old_[0]))
             << Qt::endl;
      return exitcode::kModuleFailure;
    }
    return exitcode::kOk;
  }

 private:
  // One step: the instruction, the operator's line, the settling second and
  // the measurement. 0, or the exit code after the calibration was abandoned.
  int Step(const QString& instruction, InputReading& reading) {
    c_.err << instruction << (batch_ ? kSendLine : kPressEnter) << Qt::endl;
    const OperatorInput::Result line = input_.NextLine(interrupt_);
    if (line == OperatorInput::Result::kInterrupted)
      return Abort(kInterrupted, exitcode::kInterrupted);
    if (line == OperatorInput::Result::kEnded) return Abort(kNoLine, exitcode::kUsage);
    c_.err << kMeasuring << Qt::endl;
    if (interrupt_.WaitMicros(int64_t{TCalibrationSteps::kSettleMs} * 1000))
      return Abort(kInterrupted, exitcode::kInterrupted);
    reading = MeasureInput(s_.Target(), kInput);
    if (reading.status != 0)
      return Abort(StatusLine(s_.Data().InterfaceKind, reading.status).mid(1),
                   exitcode::kModuleFailure);
    c_.err << kReading.arg(NumberText(reading.value, reading.decimals, 8, QLocale()))
                  .arg(kind_ == RangeKind::kVoltage ? QStringLiteral("V") : QStringLiteral("A"))
           << Qt::endl;
    return 0;
  }

  QString WriteFailure(const VerifiedWriteResult& r) const {
    return r.status ? StatusLine(s_.Data().InterfaceKind, r.status).mid(1)
                    : texts::kalibrace::kWriteError.mid(1);
  }

  // Ends without new constants: the module gets back the range and the
  // constants it had before the calibration started.
  int Abort(const QString& why, int code) {
    c_.err << why << Qt::endl << kCalibrationAborted << Qt::endl;
    const auto regs = Registers(info_);
    for (size_t i = 0; i < regs.size(); ++i) {
      const VerifiedWriteResult r = WriteVerified(s_.Target(), regs[i], old_[i]);
      if (!r.Ok()) {
        c_.err << kNotRestored << WriteFailure(r) << Qt::endl;
        return code;
      }
    }
    c_.err << kRestoredOld << Qt::endl;
    return code;
  }

  CommandContext& c_;
  Session& s_;
  RangeKind kind_;
  const RangeKindInfo& info_;
  double reference_;
  bool batch_;
  Interrupt interrupt_;
  OperatorInput input_;
  std::array<uint8_t, 5> old_{};
};

int Calibrate(CommandContext& c) {
  const QString kindWord = c.args.value(0);
  if (c.args.size() != 1 || (kindWord != "voltage" && kindWord != "current")) {
    c.err << (c.args.size() > 1 ? kUnexpectedArgument + c.args.value(1) : kBadKind + kindWord)
          << Qt::endl;
    return exitcode::kUsage;
  }
  const RangeKind kind = kindWord == "voltage" ? RangeKind::kVoltage : RangeKind::kCurrent;
  if (!c.parser.isSet("reference")) {
    c.err << kMissingReference << Qt::endl;
    return exitcode::kUsage;
  }
  // A decimal point or comma, whatever the regional settings.
  const QString text = c.parser.value("reference");
  const auto reference = ParseNumber(QString(text).replace(u',', u'.'), QLocale::c());
  const RangeKindInfo& info = InfoOf(kind);
  if (!reference || *reference < info.enteredMin || *reference > info.enteredMax) {
    c.err << (kind == RangeKind::kVoltage ? kBadVoltageReference : kBadCurrentReference) << text
          << Qt::endl;
    return exitcode::kUsage;
  }
  const bool batch = c.parser.isSet("batch");
  if (!batch && !isatty(STDIN_FILENO)) {
    c.err << kNeedsTerminal << Qt::endl;
    return exitcode::kUsage;
  }
  Session s(c.settings, c.retries);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  return Calibration(c, s, kind, *reference, batch).Run();
}

}  // namespace

std::vector<Command> CalibrateCommands() {
  return {{{"calibrate"}, help::kCalibrate, help::kCalibrateArguments, AddOptions, Calibrate}};
}
