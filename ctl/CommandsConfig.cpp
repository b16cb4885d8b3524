// config get, set, save and load.
#include <signal.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "common/RegularFile.h"
#include "common/StatusLine.h"
#include "common/UnreadableFile.h"
#include "config/RegisterMap.h"
#include "config/TransferTexts.h"
#include "ctl/Backup.h"
#include "ctl/BackupCheck.h"
#include "ctl/Commands.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/Interrupt.h"
#include "ctl/RegisterWrites.h"
#include "ctl/RestorePlan.h"
#include "session/Session.h"

namespace {

using namespace texts::ctl;

// Shows a module's registers as named keys, changes some of them, and copies the whole register
// image into a backup file or back from one. Set, Save and Load check their arguments, and Load
// the content of its file too, before a Session is opened, so input refused there costs no
// exchange with the module. Set and Load turn their input into a list of RegisterWrite, give it to
// WriteAll and pass the WriteOutcome to ReportIncomplete, which decides whether the command may go
// on to its success message. Messages about failures and the closing notes go to c.err, apart from
// the text results on c.out.
bool IsAddressOrRate(uint8_t reg) {
  return reg == regs::kAddress || reg == regs::kBaudCode;
}

// Declared ahead because ReportIncomplete calls it for a write stopped half-way, above the
// definition.
void Notes(CommandContext& c, const std::vector<RegisterWrite>& writes);

// Keeps the order of the writes and any repeated register; grouping by key is left to GroupByKey.
std::vector<uint8_t> RegistersOf(const std::vector<RegisterWrite>& writes) {
  std::vector<uint8_t> regs;
  for (const RegisterWrite& w : writes) regs.push_back(w.reg);
  return regs;
}

QStringList Labels(const std::vector<uint8_t>& regs) {
  QStringList labels;
  for (const KeyRegisters& g : GroupByKey(regs)) labels << RegistersLabel(g.key, g.regs);
  return labels;
}

// After a write that failed part-way: the failure, what the module holds now
// in every key the write touched (read back where the module answers), and
// from that exactly what was written: the registers verified, and the one
// whose write failed when the module holds its new value all the same (its
// answer was lost); where that cannot be read, that it may have been
// written. Exit code 1.
int ReportWriteFailure(CommandContext& c, Session& s, const std::vector<RegisterWrite>& writes,
                       const WriteOutcome& o) {
  // Must be called with o.failed set, since it is dereferenced below. A failure status of 0 means
  // that no exchange failed but the value did not match, hence the separate mismatch text.
  const uint8_t kind = s.Data().InterfaceKind;
  const QString failure =
      o.failure.status ? StatusLine(kind, o.failure.status) : texts::transfer::kWriteMismatch;
  const RegisterWrite unconfirmed = *o.failed;

  QStringList now;
  QJsonObject nowJson;
  std::optional<uint8_t> unconfirmedNow;  // what the module holds there, when read
  // The group is taken by value because its register list is replaced: a key is read back with all
  // its registers, even those this write did not touch, since its value text is made from the
  // whole key. A group without a key keeps just the written registers.
  for (KeyRegisters g : GroupByKey(RegistersOf(writes))) {
    if (g.key) g.regs = g.key->regs;
    RegisterImage image{};
    uint8_t status = 0;
    for (uint8_t r : g.regs) {
      // The first register that fails ends the reading of its key, and the status left over marks
      // the whole key unreadable. The other keys are still tried.
      if ((status = ReadConfigRegister(s.Target(), r, image[r]))) break;
      // Noted per register, not per key: if the unconfirmed register is read and a later one of
      // the same key fails, its value is still known although the key is shown as unreadable.
      if (r == unconfirmed.reg) unconfirmedNow = image[r];
    }
    const QString name = g.key ? g.key->name : RegistersLabel(nullptr, g.regs);
    const QString value = status ? QString() : GroupValueText(g, image);
    now << name + (status ? QStringLiteral(": ") + kUnreadable + QStringLiteral(" (") +
                                StatusLine(kind, status).mid(1) + u')'
                          : u'=' + value);
    nowJson.insert(name, status ? QJsonValue() : QJsonValue(value));
  }
  // Starts from the verified registers and adds the failed one if it reads back as wanted. With
  // register 4 verified and the write of 20 to register 5 failed, reading 20 gives 4 and 5, and
  // reading 7 gives 4 alone. An unread register is an empty optional, which equals no value, so it
  // is not added but reported as unknown.
  std::vector<uint8_t> written = RegistersOf(o.verified);
  if (unconfirmedNow == unconfirmed.value) written.push_back(unconfirmed.reg);
  const bool unknown = !unconfirmedNow.has_value();

  if (c.json) {
    QJsonArray writtenJson;
    for (uint8_t r : written) writtenJson.append(r);
    // Here "unconfirmed" is null once the register was read back, whatever it held; a number there
    // means its state is unknown. A key that could not be read is null under "module".
    PrintJson(c, QJsonDocument(QJsonObject{
                     {"error", failure.mid(1)},
                     {"written", writtenJson},
                     {"unconfirmed", unknown ? QJsonValue(unconfirmed.reg) : QJsonValue()},
                     {"module", nowJson}}));
  }
  PrintStatusText(c, failure);
  // That nothing was written is said only when the failed register was read back. With an empty
  // list and an unknown register, the line about the unconfirmed one stands alone, as the module
  // may have changed after all.
  if (!written.empty()) {
    c.err << kWritten << Labels(written).join(u' ') << Qt::endl;
  } else if (!unknown) {
    c.err << kNothingWritten << Qt::endl;
  }
  if (unknown) {
    c.err << kNotConfirmed << RegistersLabel(KeyOfRegister(unconfirmed.reg), {unconfirmed.reg})
          << Qt::endl;
  }
  c.err << kModuleNow << now.join(QStringLiteral(", ")) << Qt::endl;
  return exitcode::kModuleFailure;
}

// Stopped by a signal: what was written before it, exit code 130.
int ReportInterrupted(CommandContext& c, const WriteOutcome& o) {
  // Counts verified registers only; unlike a failed write, an interrupted one is not followed by
  // reading the module back.
  const std::vector<uint8_t> written = RegistersOf(o.verified);
  if (c.json) {
    QJsonArray writtenJson;
    for (uint8_t r : written) writtenJson.append(r);
    PrintJson(c, QJsonDocument(QJsonObject{{"interrupted", true}, {"written", writtenJson}}));
  }
  c.err << kWriteInterrupted << Qt::endl
        << (written.empty() ? kNothingWritten : kWritten + Labels(written).join(u' ')) << Qt::endl;
  return exitcode::kInterrupted;
}

// The outcome of a write of several registers that did not go through: its
// report and exit code.
std::optional<int> ReportIncomplete(CommandContext& c, Session& s,
                                    const std::vector<RegisterWrite>& writes,
                                    const WriteOutcome& o) {
  // A failure is looked at before an interrupt, so an outcome with both gets the fuller report
  // with the read-back.
  if (o.failed) return ReportWriteFailure(c, s, writes, o);
  // A signal that came after the last register was verified is ignored: with 3 of 3 verified the
  // command ends as a success, with 2 of 3 as interrupted. The notes then cover just the 2 that
  // were written. An empty list of writes can never count as interrupted.
  if (o.interrupted && o.verified.size() < writes.size()) {
    const int code = ReportInterrupted(c, o);
    Notes(c, o.verified);
    return code;
  }
  return std::nullopt;
}

// Each note appears at most once, however many registers call for it. Callers pass the registers
// really written, so that no note speaks of a change that did not happen.
void Notes(CommandContext& c, const std::vector<RegisterWrite>& writes) {
  bool addressOrRate = false, calibration = false;
  for (const RegisterWrite& w : writes) {
    addressOrRate |= IsAddressOrRate(w.reg);
    calibration |= IsCalibrationRegister(w.reg);
  }
  if (addressOrRate) c.err << kPowerOnNote << Qt::endl;
  if (calibration) c.err << kCalibrationNote << Qt::endl;
}

int Get(CommandContext& c) {
  Session s(c.settings, c.retries);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  RegisterImage image{};
  if (const uint8_t status = ReadRegisterImage(s.Target(), image))
    return ReportStatus(c, s, status);
  if (c.json) {
    PrintJson(c, QJsonDocument(ConfigJson(image)));
  } else {
    for (const ConfigKey& key : ConfigKeys())
      c.out << key.name << '=' << ValueText(key, image) << Qt::endl;
  }
  return exitcode::kOk;
}

// All assignments are parsed before the connection is made, so one bad argument at the end keeps
// the good ones before it from being written.
int Set(CommandContext& c) {
  if (c.args.isEmpty()) {
    c.err << kNothingToSet << Qt::endl;
    return exitcode::kUsage;
  }
  std::vector<RegisterWrite> writes;
  for (const QString& a : c.args) {
    QString error;
    const auto w = ParseAssignment(a, error);
    if (!w) {
      c.err << error << Qt::endl;
      return exitcode::kUsage;
    }
    // One assignment may give several register writes, so the number of writes can exceed the
    // number of arguments.
    writes.insert(writes.end(), w->begin(), w->end());
  }
  Session s(c.settings, c.retries);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  const WriteOutcome written = WriteAll(s.Target(), writes);
  if (const auto code = ReportIncomplete(c, s, writes, written)) return *code;
  if (c.json) {
    // On success "written" holds the assignments as typed; in the failure and interrupt reports
    // the same name holds register numbers.
    PrintJson(c, QJsonDocument(QJsonObject{{"written", QJsonArray::fromStringList(c.args)}}));
  } else {
    c.out << kWritten << c.args.join(u' ') << Qt::endl;
  }
  Notes(c, writes);
  return exitcode::kOk;
}

bool OneFileArgument(CommandContext& c) {
  if (c.args.size() == 1) return true;
  c.err << (c.args.isEmpty() ? kMissingFile : kUnexpectedArgument + c.args.value(1)) << Qt::endl;
  return false;
}

constexpr qint64 kMostBackupBytes = 1024 * 1024;  // no backup comes near it

// Shared by both refusals in Save, the early one for the name and the later one from the writing
// itself, so both end with the usage exit code.
int ReportUnwritable(CommandContext& c, const QString& path, const QString& reason) {
  c.err << kCannotWrite << PathWithReason(path, reason) << Qt::endl;
  return exitcode::kUsage;
}

int Save(CommandContext& c) {
  if (!OneFileArgument(c)) return exitcode::kUsage;
  // Before the module is asked: a name that may not be written is refused at once.
  if (const auto refusal = WriteRefusal(c.args[0])) return ReportUnwritable(c, c.args[0], *refusal);
  Session s(c.settings, c.retries);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  // The registers start empty and are read straight into the backup. The file is written only
  // after the whole image has been read, so a failed read leaves no partial backup and does not
  // touch an existing file.
  Backup b{ModuleName(s.Data().ModuleIdent),
           ModuleVersion(s.Data().ModuleIdent),
           QDateTime::currentDateTime(),
           {},
           {}};
  if (const uint8_t status = ReadRegisterImage(s.Target(), b.registers))
    return ReportStatus(c, s, status);
  if (const auto refusal = WriteBackupFile(c.args[0], b))
    return ReportUnwritable(c, c.args[0], *refusal);
  if (c.json) {
    PrintJson(c, QJsonDocument(QJsonObject{
                     {"file", c.args[0]}, {"module", b.module}, {"version", b.version}}));
  } else {
    c.out << kSaved << c.args[0] << Qt::endl;
  }
  return exitcode::kOk;
}

void AddLoadOptions(QCommandLineParser& p) {
  p.addOptions({
      {QStringLiteral("dry-run"), help::kOptDryRun},
      {QStringLiteral("keep-address"), help::kOptKeepAddress},
      {QStringLiteral("with-calibration"), help::kOptWithCalibration},
  });
}

// The direction is that of a restore: "module" is the value held now, "file" the one the backup
// would put there. A register that belongs to no key gets a null "key".
QJsonObject ChangeJson(const RegisterChange& ch) {
  const ConfigKey* key = KeyOfRegister(ch.reg);
  return QJsonObject{{"register", ch.reg},
                     {"key", key ? QJsonValue(key->name) : QJsonValue()},
                     {"module", ch.from},
                     {"file", ch.to}};
}

// The differences by key; exit code 0 when nothing would be written, 1 otherwise.
int DryRun(CommandContext& c, const RegisterImage& module, const RegisterImage& backup,
           const RestorePlan& plan) {
  if (c.json) {
    QJsonArray changes, kept;
    for (const RegisterChange& ch : plan.writes) changes.append(ChangeJson(ch));
    // Kept changes are differences the options leave alone. They are listed with their reason but
    // do not affect the exit code: no writes and 3 kept gives 0, a single write gives 1.
    for (const KeptChange& k : plan.kept) {
      QJsonObject o = ChangeJson(k.change);
      o.insert("reason", k.why == KeptChange::Why::kCalibration ? "calibration" : "keep-address");
      kept.append(o);
    }
    PrintJson(c, QJsonDocument(QJsonObject{{"changes", changes}, {"kept", kept}}));
  } else {
    for (const QString& line : DifferenceLines(module, backup, plan)) c.out << line << Qt::endl;
    if (plan.writes.empty())
      c.out << (plan.kept.empty() ? kNoDifference : kNoDifferenceButKept) << Qt::endl;
  }
  return plan.writes.empty() ? exitcode::kOk : exitcode::kModuleFailure;
}

// The checks run from the cheapest to those that need the module: the file, its syntax, its
// values, then the module's name and its reserved registers. Each refusal returns before WriteAll,
// so a refused backup changes nothing.
int Load(CommandContext& c) {
  if (!OneFileArgument(c)) return exitcode::kUsage;
  ReadFault fault = ReadFault::kNone;
  const auto text = ReadRegularFile(c.args[0], kMostBackupBytes, fault);
  if (!text) {
    // A missing file or a folder with the reason; a device or a FIFO as not a file.
    const QString& path = c.args[0];
    if (fault == ReadFault::kCannotRead || QFileInfo(path).isDir()) {
      c.err << CannotReadText(path) << Qt::endl;
    } else {
      c.err << (fault == ReadFault::kNotRegular ? kNotRegularFile : kFileTooLarge) << path
            << Qt::endl;
    }
    return exitcode::kUsage;
  }
  QString error;
  const auto backup = ParseBackup(*text, error);
  if (!backup) {
    c.err << kBadBackup << c.args[0] << " (" << error << ')' << Qt::endl;
    return exitcode::kUsage;
  }
  // Before anything is sent: a value the module cannot take writes nothing.
  if (const auto fault = CheckBackupValues(*backup)) {
    c.err << *fault << Qt::endl;
    return exitcode::kUsage;
  }
  Session s(c.settings, c.retries);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  // A different module name stops the restore, while a different version below is only reported
  // and the restore goes on.
  if (ModuleName(s.Data().ModuleIdent) != backup->module) {
    c.err << kForeignModule.arg(Visible(backup->module), Visible(ModuleName(s.Data().ModuleIdent)))
          << Qt::endl;
    return exitcode::kUsage;
  }
  if (const QString version = ModuleVersion(s.Data().ModuleIdent); version != backup->version)
    c.err << kOtherFirmware.arg(Visible(backup->version), Visible(version)) << Qt::endl;
  // This image serves three times: for the check of the reserved registers, as the base of the
  // plan's differences, and as the starting point of what the memory should hold afterwards. It
  // must therefore be read before the first write.
  RegisterImage module{};
  if (const uint8_t status = ReadRegisterImage(s.Target(), module))
    return ReportStatus(c, s, status);
  if (const auto fault = CheckReservedRegisters(backup->registers, module)) {
    c.err << *fault << Qt::endl;
    return exitcode::kUsage;
  }
  const RestorePlan plan =
      PlanRestore(module, backup->registers,
                  {c.parser.isSet("keep-address"), c.parser.isSet("with-calibration")});
  // Placed after every check and before the first write, so a dry run refuses the same backups as
  // a real one and sends no register write.
  if (c.parser.isSet("dry-run")) return DryRun(c, module, backup->registers, plan);

  std::vector<RegisterWrite> writes;
  for (const RegisterChange& ch : plan.writes) writes.push_back({ch.reg, ch.to});
  const WriteOutcome written = WriteAll(s.Target(), writes);
  if (const auto code = ReportIncomplete(c, s, writes, written)) return *code;
  // The whole memory once more: nothing else may have changed.
  RegisterImage expected = module;
  // Only planned writes replace old values, so a kept register is expected to hold the module's
  // value, not the file's. If register 5 goes from 1 to 6 and register 9 is kept at 3 against 8 in
  // the file, 6 and 3 are expected.
  for (const RegisterWrite& w : writes) expected[w.reg] = w.value;
  RegisterImage after{};
  if (const uint8_t status = ReadRegisterImage(s.Target(), after))
    return ReportStatus(c, s, status);
  // Stops at the first register that differs and names that one alone.
  for (int r = 0; r < kRegisterCount; ++r) {
    if (after[r] != expected[r]) {
      c.err << kRestoreMismatch << r << Qt::endl;
      return exitcode::kModuleFailure;
    }
  }
  // With no differences the write list is empty, the steps above pass, and 0 is reported as
  // changed. The casts are needed because QJsonValue has no constructor that takes size_t
  // unambiguously.
  if (c.json) {
    PrintJson(c, QJsonDocument(QJsonObject{{"changed", static_cast<int>(writes.size())},
                                           {"kept", static_cast<int>(plan.kept.size())}}));
  } else {
    c.out << kRestored << writes.size() << Qt::endl;
  }
  Notes(c, writes);
  // Names only the registers held back as calibration; those held back by keep-address are merely
  // counted in the JSON "kept".
  std::vector<uint8_t> keptCalibration;
  for (const KeptChange& k : plan.kept) {
    if (k.why == KeptChange::Why::kCalibration) keptCalibration.push_back(k.change.reg);
  }
  if (!keptCalibration.empty())
    c.err << kCalibrationKept << Labels(keptCalibration).join(u' ') << Qt::endl;
  return exitcode::kOk;
}

}  // namespace

std::vector<Command> ConfigCommands() {
  return {
      {{"config", "get"}, help::kConfigGet, {}, {}, Get},
      {{"config", "set"}, help::kConfigSet, help::kConfigSetArguments, {}, Set},
      {{"config", "save"}, help::kConfigSave, help::kFileArgument, {}, Save},
      {{"config", "load"}, help::kConfigLoad, help::kFileArgument, AddLoadOptions, Load},
  };
}
