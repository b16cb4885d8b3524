/*
 * Carries a commissioning run from connection to finished record: it takes a snapshot of the
 * module's registers, runs the plan's steps in order and stops at the first one that does not
 * pass. Every way out of Run goes through End, which reads the registers again and closes the
 * record. The steps share expected_, which starts as the first snapshot; configuring and
 * calibrating update it, and verifying compares the whole memory with it. A record that cannot be
 * written does not stop the run, but it changes the exit code of a pass.
 */
#include "ctl/CommissionRun.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QJsonArray>

#include "common/NumberText.h"
#include "common/StatusLine.h"
#include "config/TransferTexts.h"
#include "ctl/BackupCheck.h"
#include "ctl/CommissionCheck.h"
#include "ctl/CommissionStep.h"
#include "ctl/CommissionTexts.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/GuidedCalibration.h"
#include "ctl/RegisterImage.h"
#include "ctl/RegisterWrites.h"
#include "ctl/RestorePlan.h"
#include "driver/ValueEncodings.h"
#include "session/Session.h"

namespace commission {
namespace {

using records::Outcome;
using namespace texts::commission;

// The bytes are copied, so the record keeps its snapshot when the image goes away.
QByteArray ImageBytes(const RegisterImage& image) {
  return QByteArray(reinterpret_cast<const char*>(image.data()), image.size());
}

QDateTime Now() {
  return QDateTime::currentDateTimeUtc();
}

// One object serves one run, since the result and the expected memory build up in it. It keeps
// references to the request, the connection and the progress callbacks, which must outlive it.
class Runner {
 public:
  Runner(const RunRequest& request, const RunConnection& connection, records::RunWriter* writer,
         Interrupt& interrupt, QTextStream& err, const RunProgress& progress)
      : rq_(request),
        conn_(connection),
        writer_(writer),
        interrupt_(interrupt),
        err_(err),
        progress_(progress),
        session_(connection.settings, connection.retries),
        input_(request.inputFd) {}

  RunResult Run() {
    records::RunStart& start = result_.run.start;
    // The values go into RunStart by position, so their order must follow its fields. The hash is
    // taken over the same plan bytes that are stored. A rate code outside the table leaves the
    // rate empty.
    start = {QUuid::createUuid(),
             rq_.serial,
             rq_.operatorName,
             rq_.station,
             rq_.programVersion,
             rq_.plan.name,
             QCryptographicHash::hash(rq_.planBytes, QCryptographicHash::Sha256).toHex(),
             rq_.planBytes,
             Now(),
             QString::number(conn_.connection.moduleAddress),
             conn_.connection.rateCode < kBaudCodeCount
                 ? QString::number(BaudCodeToRate(conn_.connection.rateCode))
                 : QString()};
    // A run without a writer counts as written. The record is begun before connecting, so a failed
    // connection leaves a record too.
    Written(!writer_ || writer_->Begin(start));
    if (progress_.begun) progress_.begun(start);

    QString message;
    if (!session_.Connect(conn_.connection, message)) {
      result_.notConnected = true;
      return End(Outcome::Error, message);
    }
    end_.moduleName = ModuleName(session_.Data().ModuleIdent);
    end_.moduleVersion = ModuleVersion(session_.Data().ModuleIdent);
    RegisterImage before{};
    // Without this snapshot there is nothing to compare the memory with later, so a failed read
    // ends the run before its first step.
    if (const uint8_t status = ReadRegisterImage(session_.Target(), before))
      return End(Outcome::Error, StatusText(status));
    end_.registersBefore = ImageBytes(before);
    expected_ = before;

    for (size_t i = 0; i < rq_.plan.steps.size(); ++i) {
      // A step that was never started does not appear in the record; the run just ends as aborted.
      if (interrupt_.Requested()) return End(Outcome::Aborted, kInterrupted);
      const PlanStep& planned = rq_.plan.steps[i];
      records::Step step;
      step.index = static_cast<int>(i);
      step.kind = StepKindName(planned.kind);
      step.started = Now();
      ExchangeTally tally;
      // The session holds a pointer to a tally that lives for one pass of the loop, so it must be
      // taken back before the pass ends. It also keeps the exchanges of different steps apart.
      session_.SetTally(&tally);
      StepResult r = RunStep(planned);
      session_.SetTally(nullptr);
      step.ended = Now();
      step.outcome = r.outcome;
      step.message = r.message;
      step.data = r.data;
      step.measurements = r.measurements;
      step.statuses = QList<int>(tally.failures.begin(), tally.failures.end());
      step.exchanges = tally.sent;
      // The step is kept, written and shown before its outcome is looked at, so the step that ends
      // the run is recorded as well.
      result_.run.steps.append(step);
      Written(!writer_ || writer_->AddStep(start.id, step));
      if (progress_.stepEnded) progress_.stepEnded(step);
      if (!r.Passed()) return End(r.outcome, r.message);
    }
    return End(Outcome::Pass, {});
  }

 private:
  // A failed write is remembered and reported, and the run goes on. Callers give false only when
  // there is a writer, which makes the use of writer_ here valid.
  void Written(bool ok) {
    if (ok) return;
    result_.recordFailed = true;
    err_ << kRecordFailed.arg(writer_->Error()) << Qt::endl;
  }
  QString StatusText(uint8_t status) const {
    return StatusLine(session_.Data().InterfaceKind, status).mid(1);
  }

  // The memory after, where the module answers, and the end of the record.
  RunResult End(Outcome outcome, const QString& message) {
    // A failed read leaves registersAfter empty and does not change the outcome, which was settled
    // before.
    if (session_.Connected()) {
      RegisterImage after{};
      if (ReadRegisterImage(session_.Target(), after) == 0) end_.registersAfter = ImageBytes(after);
    }
    end_.outcome = outcome;
    end_.message = message;
    end_.ended = Now();
    result_.run.end = end_;
    Written(!writer_ || writer_->End(result_.run.start.id, end_));
    if (progress_.ended) progress_.ended(end_);
    return result_;
  }

  StepResult RunStep(const PlanStep& step) {
    switch (step.kind) {
      case StepKind::kIdentify:
        return Identify();
      case StepKind::kConfigure:
        return Configure(step.configure);
      case StepKind::kCalibrate:
        return Calibrate(step.calibrate);
      case StepKind::kCheck:
        return RunCheck(session_, step.check, interrupt_);
      case StepKind::kVerify:
        return Verify();
    }
    return {};
  }

  // The module's name and version as it identified itself at the connection.
  StepResult Identify() {
    StepResult r;
    r.data = {{"name", end_.moduleName}, {"version", end_.moduleVersion}};
    const Plan& p = rq_.plan;
    // Nothing is sent here: the names were stored after connecting. The version counts only when
    // the plan gives one.
    if (end_.moduleName != p.moduleName ||
        (!p.moduleVersion.isEmpty() && end_.moduleVersion != p.moduleVersion)) {
      const QString wanted = p.moduleVersion.isEmpty()
                                 ? p.moduleName
                                 : kWrongModuleVersion.arg(p.moduleName, p.moduleVersion);
      r.End(Outcome::Fail,
            kWrongModule.arg(Visible(end_.moduleName), Visible(end_.moduleVersion), wanted));
    }
    return r;
  }

  // The whole memory read and compared with what the run expects; the
  // registers that differ. False when it could not be read.
  bool Compare(StepResult& r, RegisterImage& read, QJsonArray& differing) {
    // True means that the memory was read, not that it matched: a difference shows only in the
    // outcome of r. Both images go into the step's data even when they are equal.
    if (const uint8_t status = ReadRegisterImage(session_.Target(), read)) {
      r.End(Outcome::Error, StatusText(status));
      return false;
    }
    QStringList regs;
    for (int reg = 0; reg < kRegisterCount; ++reg) {
      if (read[reg] == expected_[reg]) continue;
      differing.append(reg);
      regs << QString::number(reg);
    }
    r.data.insert("expected", ConfigJson(expected_));
    r.data.insert("read", ConfigJson(read));
    r.data.insert("differing", differing);
    if (!regs.isEmpty()) r.End(Outcome::Fail, kMemoryDiffers.arg(regs.join(", ")));
    return true;
  }

  // The backup written as config load writes it (calibration and address as
  // the plan says), then the whole memory compared.
  StepResult Configure(const ConfigureStep& c) {
    StepResult r;
    r.data = {{"backup", c.backupPath},
              {"keep-calibration", c.keepCalibration},
              {"keep-address", c.keepAddress}};
    // This comes before any register is read or written, so a backup of another type leaves the
    // module untouched.
    if (end_.moduleName != c.backup.module)
      return r.End(Outcome::Fail, texts::ctl::kForeignModule.arg(Visible(c.backup.module),
                                                                 Visible(end_.moduleName)));
    // The memory is read afresh because the reserved registers and the list of changes must be
    // judged by what the module holds now, not by what the run expects.
    RegisterImage module{};
    if (const uint8_t status = ReadRegisterImage(session_.Target(), module))
      return r.End(Outcome::Error, StatusText(status));
    if (const auto fault = CheckReservedRegisters(c.backup.registers, module))
      return r.End(Outcome::Fail, kReservedDiffer.arg(*fault));
    const RestorePlan plan =
        PlanRestore(module, c.backup.registers, {c.keepAddress, !c.keepCalibration});
    // The request says what to keep, while the last option passed above has the opposite sense,
    // hence the negation. Only the registers the restore plan lists as changes are written.
    std::vector<RegisterWrite> writes;
    for (const RegisterChange& ch : plan.writes) writes.push_back({ch.reg, ch.to});
    const WriteOutcome written = WriteAll(session_.Target(), writes, interrupt_);
    r.data.insert("written", static_cast<int>(written.verified.size()));
    // Only verified writes count, and this is done before the failure tests so that it holds for a
    // write cut short too. If registers 10 and 11 were verified and 12 failed, expected_ has the
    // new 10 and 11 and the old 12.
    expected_ = module;
    for (const RegisterWrite& w : written.verified) expected_[w.reg] = w.value;
    if (written.failed) {
      // A failure with status 0 means that no exchange failed but the value did not match, so it
      // gets its own text. A failure is reported ahead of an interruption.
      return r.End(Outcome::Error, written.failure.status ? StatusText(written.failure.status)
                                                          : texts::transfer::kWriteMismatch.mid(1));
    }
    if (written.interrupted) return r.End(Outcome::Aborted, kInterrupted);
    RegisterImage read{};
    QJsonArray differing;
    Compare(r, read, differing);
    return r;
  }

  // The reference: the plan's, --reference, or the operator's line.
  std::optional<double> Reference(const CalibrateStep& c, StepResult& r) {
    // The plan's value wins over the one in the request, and the operator is asked only when both
    // are absent.
    if (c.reference) return c.reference;
    if (rq_.reference) return rq_.reference;
    const RangeKindInfo& info = InfoOf(c.kind);
    for (;;) {
      err_ << kReferenceQuestion.arg(info.enteredMin)
                  .arg(info.enteredMax)
                  .arg(c.kind == RangeKind::kVoltage ? "V" : "mA")
           << Qt::endl;
      const OperatorInput::Result line = input_.NextLine(interrupt_);
      if (line == OperatorInput::Result::kInterrupted) {
        r.End(Outcome::Aborted, kInterrupted);
        return std::nullopt;
      }
      // With the input ended no answer can come, so the step ends as an error instead of asking
      // for ever.
      if (line == OperatorInput::Result::kEnded) {
        r.End(Outcome::Error, kNoLine);
        return std::nullopt;
      }
      // A decimal comma is accepted: "4,5" becomes 4.5, read with the C locale whatever the system
      // uses. Text that is no number, or a number out of range, brings the question again.
      const QString text = QString::fromUtf8(input_.LastLine()).trimmed().replace(u',', u'.');
      const auto value = ParseNumber(text, QLocale::c());
      if (value && *value >= info.enteredMin && *value <= info.enteredMax) return value;
    }
  }

  StepResult Calibrate(const CalibrateStep& c) {
    StepResult r;
    const auto reference = Reference(c, r);
    if (!reference) return r;
    // Input that is not a terminal, such as a pipe, selects batch mode. The calibration gets the
    // same input_ object, so it goes on reading after the line that gave the reference.
    const bool batch = !isatty(rq_.inputFd);
    const CalibrationResult cal =
        GuidedCalibration(session_, c.kind, *reference, batch, interrupt_, input_, err_).Run();
    // The data is filled in before the end is examined, so a calibration that failed keeps its
    // readings and constants in the record.
    r.data = {{"kind", c.kind == RangeKind::kVoltage ? "voltage" : "current"},
              {"reference", *reference},
              {"zeroReading", cal.zeroReading},
              {"referenceReading", cal.referenceReading},
              {"before", ConstantPairJson(cal.before)},
              {"after", ConstantPairJson(cal.after)}};
    switch (cal.end) {
      case CalibrationResult::End::kCalibrated:
        break;
      case CalibrationResult::End::kBadReadings:
        return r.End(Outcome::Fail, cal.message);
      case CalibrationResult::End::kInterrupted:
        return r.End(Outcome::Aborted, cal.message);
      case CalibrationResult::End::kModuleFailure:
      case CalibrationResult::End::kNoLine:
        return r.End(Outcome::Error, cal.message);
    }
    // The memory now holds the new pair, and input 0 the range it is left on.
    const RangeKindInfo& info = InfoOf(c.kind);
    // Each constant takes two registers, low byte first: a gain of 0x1234 gives 0x34 in
    // gainRegister and 0x12 in the next. Without this update a later verify would report the new
    // constants as differences.
    expected_[info.gainRegister] = cal.after.gain & 0xFF;
    expected_[info.gainRegister + 1] = cal.after.gain >> 8;
    expected_[info.offsetRegister] = cal.after.offset & 0xFF;
    expected_[info.offsetRegister + 1] = cal.after.offset >> 8;
    expected_[0] = cal.rangeNow;
    // The constants are already accounted for at this point; a range that could not be put back
    // still makes the step an error.
    if (!cal.rangeRestored) return r.End(Outcome::Error, cal.rangeFailure);
    return r;
  }

  // Compares with the memory as the earlier steps left it. In a plan that neither configures nor
  // calibrates, that is the snapshot from the start of the run.
  StepResult Verify() {
    StepResult r;
    RegisterImage read{};
    QJsonArray differing;
    Compare(r, read, differing);
    return r;
  }

  const RunRequest& rq_;
  const RunConnection& conn_;
  records::RunWriter* writer_;
  Interrupt& interrupt_;
  QTextStream& err_;
  const RunProgress& progress_;
  Session session_;
  OperatorInput input_;
  RunResult result_;
  records::RunEnd end_;
  RegisterImage expected_{};  // what the memory must hold after the steps so far
};

}  // namespace

RunResult Commission(const RunRequest& request, const RunConnection& connection,
                     records::RunWriter* writer, Interrupt& interrupt, QTextStream& err,
                     const RunProgress& progress) {
  return Runner(request, connection, writer, interrupt, err, progress).Run();
}

// A missing end counts as a module failure. A failed record changes only the code of a pass; the
// other outcomes keep theirs. An error is split by whether the connection was ever made.
int ExitCodeOf(const RunResult& result) {
  if (!result.run.end) return exitcode::kModuleFailure;
  switch (result.run.end->outcome) {
    case Outcome::Pass:
      // A pass that the record does not hold whole is not reported as done.
      return result.recordFailed ? exitcode::kRecordStore : exitcode::kOk;
    case Outcome::Fail:
      return exitcode::kCheckFailed;
    case Outcome::Aborted:
      return exitcode::kInterrupted;
    case Outcome::Error:
      break;
  }
  return result.notConnected ? exitcode::kConnection : exitcode::kModuleFailure;
}

}  // namespace commission
