// config get, set, save and load.
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

#include "common/StatusLine.h"
#include "config/RegisterMap.h"
#include "config/TransferTexts.h"
#include "ctl/Backup.h"
#include "ctl/BackupCheck.h"
#include "ctl/Commands.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/RegularFile.h"
#include "ctl/RestorePlan.h"
#include "ctl/Session.h"

namespace {

using namespace texts::ctl;

bool IsAddressOrRate(uint8_t reg) {
  return reg == regs::kAddress || reg == regs::kBaudCode;
}

// How far a write of several registers got.
struct WriteOutcome {
  size_t verified = 0;          // writes verified, from the first
  VerifiedWriteResult failure;  // of the write after them
  bool Ok() const { return failure.Ok(); }
};

// Writes each register and reads it back, up to the first failure.
WriteOutcome WriteAll(const ModuleTarget& target, const std::vector<RegisterWrite>& writes) {
  WriteOutcome o;
  for (const RegisterWrite& w : writes) {
    o.failure = WriteVerified(target, w.reg, w.value);
    if (!o.Ok()) break;
    ++o.verified;
  }
  return o;
}

QStringList Labels(const std::vector<uint8_t>& regs) {
  QStringList labels;
  for (const KeyRegisters& g : GroupByKey(regs)) labels << RegistersLabel(g.key, g.regs);
  return labels;
}

// After a write that failed part-way: the failure, the registers written and
// verified before it, and what the module holds now in every key the write
// touched (read back where the module answers); exit code 1.
int ReportWriteFailure(CommandContext& c, Session& s, const std::vector<RegisterWrite>& writes,
                       const WriteOutcome& o) {
  const uint8_t kind = s.Data().InterfaceKind;
  const QString failure =
      o.failure.status ? StatusLine(kind, o.failure.status) : texts::transfer::kWriteMismatch;
  std::vector<uint8_t> written, touched;
  for (size_t i = 0; i < writes.size(); ++i) {
    if (i < o.verified) written.push_back(writes[i].reg);
    touched.push_back(writes[i].reg);
  }
  const uint8_t unconfirmed = writes[o.verified].reg;

  QStringList now;
  QJsonObject nowJson;
  for (KeyRegisters g : GroupByKey(touched)) {
    if (g.key) g.regs = g.key->regs;
    RegisterImage image{};
    uint8_t status = 0;
    for (uint8_t r : g.regs) {
      if ((status = ReadConfigRegister(s.Target(), r, image[r]))) break;
    }
    const QString name = g.key ? g.key->name : RegistersLabel(nullptr, g.regs);
    const QString value = status ? QString() : GroupValueText(g, image);
    now << name + (status ? QStringLiteral(": ") + kUnreadable + QStringLiteral(" (") +
                                StatusLine(kind, status).mid(1) + u')'
                          : u'=' + value);
    nowJson.insert(name, status ? QJsonValue() : QJsonValue(value));
  }

  if (c.json) {
    QJsonArray writtenJson;
    for (uint8_t r : written) writtenJson.append(r);
    PrintJson(c, QJsonDocument(QJsonObject{{"error", failure.mid(1)},
                                           {"written", writtenJson},
                                           {"unconfirmed", unconfirmed},
                                           {"module", nowJson}}));
  }
  PrintStatusText(c, failure);
  c.err << (written.empty() ? kNothingWritten : kWrittenBefore + Labels(written).join(u' '))
        << Qt::endl
        << kNotConfirmed << RegistersLabel(KeyOfRegister(unconfirmed), {unconfirmed}) << Qt::endl
        << kModuleNow << now.join(QStringLiteral(", ")) << Qt::endl;
  return exitcode::kModuleFailure;
}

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
    writes.insert(writes.end(), w->begin(), w->end());
  }
  Session s(c.settings, c.retries);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  const WriteOutcome written = WriteAll(s.Target(), writes);
  if (!written.Ok()) return ReportWriteFailure(c, s, writes, written);
  if (c.json) {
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

int Save(CommandContext& c) {
  if (!OneFileArgument(c)) return exitcode::kUsage;
  Session s(c.settings, c.retries);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  Backup b{ModuleName(s.Data().ModuleIdent),
           ModuleVersion(s.Data().ModuleIdent),
           QDateTime::currentDateTime(),
           {},
           {}};
  if (const uint8_t status = ReadRegisterImage(s.Target(), b.registers))
    return ReportStatus(c, s, status);
  // Written whole or not at all: an old backup is never left half overwritten.
  QSaveFile file(c.args[0]);
  if (!file.open(QIODevice::WriteOnly) || file.write(BackupJson(b)) < 0 || !file.commit()) {
    c.err << kCannotWrite << c.args[0] << Qt::endl;
    return exitcode::kUsage;
  }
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

int Load(CommandContext& c) {
  if (!OneFileArgument(c)) return exitcode::kUsage;
  QString error;
  const auto text = ReadRegularFile(c.args[0], kMostBackupBytes, error);
  if (!text) {
    c.err << error << Qt::endl;
    return exitcode::kUsage;
  }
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
  if (ModuleName(s.Data().ModuleIdent) != backup->module) {
    c.err << kForeignModule.arg(Visible(backup->module), Visible(ModuleName(s.Data().ModuleIdent)))
          << Qt::endl;
    return exitcode::kUsage;
  }
  if (const QString version = ModuleVersion(s.Data().ModuleIdent); version != backup->version)
    c.err << kOtherFirmware.arg(Visible(backup->version), Visible(version)) << Qt::endl;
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
  if (c.parser.isSet("dry-run")) return DryRun(c, module, backup->registers, plan);

  std::vector<RegisterWrite> writes;
  for (const RegisterChange& ch : plan.writes) writes.push_back({ch.reg, ch.to});
  const WriteOutcome written = WriteAll(s.Target(), writes);
  if (!written.Ok()) return ReportWriteFailure(c, s, writes, written);
  // The whole memory once more: nothing else may have changed.
  RegisterImage expected = module;
  for (const RegisterWrite& w : writes) expected[w.reg] = w.value;
  RegisterImage after{};
  if (const uint8_t status = ReadRegisterImage(s.Target(), after))
    return ReportStatus(c, s, status);
  for (int r = 0; r < kRegisterCount; ++r) {
    if (after[r] != expected[r]) {
      c.err << kRestoreMismatch << r << Qt::endl;
      return exitcode::kModuleFailure;
    }
  }
  if (c.json) {
    PrintJson(c, QJsonDocument(QJsonObject{{"changed", static_cast<int>(writes.size())},
                                           {"kept", static_cast<int>(plan.kept.size())}}));
  } else {
    c.out << kRestored << writes.size() << Qt::endl;
  }
  Notes(c, writes);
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
