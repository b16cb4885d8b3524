// calibrate: the two-point calibration of the calibration dialog, step by
// step on the command line, on the same calibration logic.
#include <unistd.h>

#include <QJsonObject>

#include "calibration/KalibraceTexts.h"
#include "common/NumberText.h"
#include "config/InputRanges.h"
#include "ctl/Commands.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/GuidedCalibration.h"
#include "session/Session.h"

namespace {

using namespace texts::ctl;

// reference has a value name and so takes a value; batch has none and is a plain switch.
void AddOptions(QCommandLineParser& p) {
  p.addOptions({
      {QStringLiteral("reference"), help::kOptReference, QStringLiteral("HODNOTA")},
      {QStringLiteral("batch"), help::kOptBatch},
  });
}

// The switch has no default, so a compiler can warn when a new End value is not handled. The two
// failures of the module or its readings leave the switch for the shared return below.
int ExitCodeOf(CalibrationResult::End end) {
  switch (end) {
    case CalibrationResult::End::kCalibrated:
      return exitcode::kOk;
    case CalibrationResult::End::kInterrupted:
      return exitcode::kInterrupted;
    case CalibrationResult::End::kNoLine:
      return exitcode::kUsage;
    case CalibrationResult::End::kModuleFailure:
    case CalibrationResult::End::kBadReadings:
      break;
  }
  return exitcode::kModuleFailure;
}

// The calibration's result: the constants before and after, and the range
// of input 0 as it is left.
int Report(CommandContext& c, RangeKind kind, double reference, const CalibrationResult& r) {
  // Any other end gives only its exit code: no constants are printed, since there is no finished
  // calibration to report.
  if (r.end != CalibrationResult::End::kCalibrated) return ExitCodeOf(r.end);
  if (c.json) {
    PrintJson(
        c, QJsonDocument(QJsonObject{{"kind", kind == RangeKind::kVoltage ? "voltage" : "current"},
                                     {"reference", reference},
                                     {"zeroReading", r.zeroReading},
                                     {"referenceReading", r.referenceReading},
                                     {"old", ConstantPairJson(r.before)},
                                     {"new", ConstantPairJson(r.after)},
                                     {"ain-range", RangeJson(r.rangeNow)},
                                     {"rangeRestored", r.rangeRestored}}));
  } else {
    // The offset is shown as a signed 16-bit number, so a stored 0xFFFF reads as -1; the gain is
    // shown as it is.
    c.out << kOldConstants.arg(r.before.gain).arg(static_cast<int16_t>(r.before.offset)) << Qt::endl
          << kNewConstants.arg(r.after.gain).arg(static_cast<int16_t>(r.after.offset)) << Qt::endl;
    if (r.rangeRestored) c.out << kRangeRestored.arg(RangeText(r.rangeNow)) << Qt::endl;
  }
  c.err << texts::kalibrace::kCalibrated << Qt::endl;
  // The calibration itself succeeded, but input 0 is left in another range than before. The exit
  // code reports a failure even though the new constants have been printed, so that a script
  // notices the changed range.
  if (!r.rangeRestored) {
    c.err << kRangeNotRestored.arg(r.rangeFailure) << Qt::endl
          << kRangeLeft.arg(RangeText(r.rangeNow), RangeText(r.rangeBefore))
                 .arg(InputRangeCode(r.rangeBefore))
          << Qt::endl;
    return exitcode::kModuleFailure;
  }
  return exitcode::kOk;
}

// Checks the kind, the reference and the terminal before it opens the session, so a mistake in the
// arguments ends the command without contact with the module. After that it connects, runs the
// guided calibration and leaves the output and exit code to Report.
int Calibrate(CommandContext& c) {
  const QString kindWord = c.args.value(0);
  if (c.args.size() != 1 || (kindWord != "voltage" && kindWord != "current")) {
    // With two or more arguments the second is named as unexpected, even if the first is wrong
    // too. With none, kindWord is empty and the message ends after its fixed text.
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
  // The comma is replaced in a copy, so "4,5" and "4.5" both give 4.5 while the error message
  // below still quotes the text as typed.
  const auto reference = ParseNumber(QString(text).replace(u',', u'.'), QLocale::c());
  const RangeKindInfo& info = InfoOf(kind);
  // The test for a missing value comes first because the comparisons read it. Both limits belong
  // to the permitted range, which depends on the kind.
  if (!reference || *reference < info.enteredMin || *reference > info.enteredMax) {
    c.err << (kind == RangeKind::kVoltage ? kBadVoltageReference : kBadCurrentReference) << text
          << Qt::endl;
    return exitcode::kUsage;
  }
  const bool batch = c.parser.isSet("batch");
  // Without --batch the steps wait for an operator at standard input, so a pipe or a file there is
  // refused. With --batch the test is skipped.
  if (!batch && !isatty(STDIN_FILENO)) {
    c.err << kNeedsTerminal << Qt::endl;
    return exitcode::kUsage;
  }
  Session s(c.settings, c.retries);
  // A failed connection has its own exit code, apart from the one for a module that fails during
  // the calibration.
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  Interrupt interrupt;
  OperatorInput input(STDIN_FILENO);
  const CalibrationResult r =
      GuidedCalibration(s, kind, *reference, batch, interrupt, input, c.err).Run();
  return Report(c, kind, *reference, r);
}

}  // namespace

std::vector<Command> CalibrateCommands() {
  // The last member of Command, addressList, is left out and stays false, so --address is not
  // split into a list here: one run calibrates one module.
  return {{{"calibrate"}, help::kCalibrate, help::kCalibrateArguments, AddOptions, Calibrate}};
}
