// config get, set, save and load.
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

#include "common/StatusLine.h"
#include "config/RegisterMap.h"
#include "config/TransferTexts.h"
#include "ctl/Backup.h"
#include "ctl/Commands.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/Session.h"

namespace {

using namespace texts::ctl;

bool IsAddressOrRate(uint8_t reg) {
  return reg == regs::kAddress || reg == regs::kBaudCode;
}

bool IsCalibration(uint8_t reg) {
  return reg >= regs::kVoltageGain && reg <= regs::kCurrentOffset + 1;
}

int ReportStatus(CommandContext& c, const Session& s, uint8_t status) {
  PrintStatusText(c, StatusLine(s.Data().InterfaceKind, status));
  return exitcode::kModuleFailure;
}

// Writes each register and reads it back; the exit code and message of the first failure.
int WriteAll(CommandContext& c, const Session& s, const std::vector<RegisterWrite>& writes) {
  for (const RegisterWrite& w : writes) {
    const VerifiedWriteResult r = WriteVerified(s.Target(), w.reg, w.value);
    if (r.status != 0) return ReportStatus(c, s, r.status);
    if (r.readBackDiffers) {
      PrintStatusText(c, texts::transfer::kWriteMismatch);
      return exitcode::kModuleFailure;
    }
  }
  return exitcode::kOk;
}

void Notes(CommandContext& c, const std::vector<RegisterWrite>& writes) {
  bool addressOrRate = false, calibration = false;
  for (const RegisterWrite& w : writes) {
    addressOrRate |= IsAddressOrRate(w.reg);
    calibration |= IsCalibration(w.reg);
  }
  if (addressOrRate) c.err << kPowerOnNote << Qt::endl;
  if (calibration) c.err << kCalibrationNote << Qt::endl;
}

int Get(CommandContext& c) {
  Session s(c.settings);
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
  Session s(c.settings);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  if (const int code = WriteAll(c, s, writes)) return code;
  if (c.json) {
    PrintJson(c, QJsonDocument(QJsonObject{{"written", QJsonArray::fromStringList(c.args)}}));
  } else {
    c.out << kWritten << c.args.join(u' ') << Qt::endl;
  }
  Notes(c, writes);
  return exitcode::kOk;
}

int Save(CommandContext& c) {
  if (c.args.size() != 1) {
    c.err << (c.args.isEmpty() ? kMissingFile : kUnexpectedArgument + c.args.value(1)) << Qt::endl;
    return exitcode::kUsage;
  }
  Session s(c.settings);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  Backup b{ModuleName(s.Data().ModuleIdent),
           ModuleVersion(s.Data().ModuleIdent),
           QDateTime::currentDateTime(),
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
      {QStringLiteral("dry-run"), QStringLiteral("Jen vypíše rozdíly mezi zálohou a modulem.")},
      {QStringLiteral("keep-address"), QStringLiteral("Ponechá modulu jeho adresu a rychlost.")},
  });
}

int Load(CommandContext& c) {
  if (c.args.size() != 1) {
    c.err << (c.args.isEmpty() ? kMissingFile : kUnexpectedArgument + c.args.value(1)) << Qt::endl;
    return exitcode::kUsage;
  }
  QFile file(c.args[0]);
  if (!file.open(QIODevice::ReadOnly)) {
    c.err << kCannotRead << c.args[0] << Qt::endl;
    return exitcode::kUsage;
  }
  QString error;
  const auto backup = ParseBackup(file.readAll(), error);
  if (!backup) {
    c.err << kBadBackup << c.args[0] << " (" << error << ')' << Qt::endl;
    return exitcode::kUsage;
  }
  Session s(c.settings);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  if (ModuleName(s.Data().ModuleIdent) != backup->module) {
    c.err << kForeignModule << backup->module << " / " << ModuleName(s.Data().ModuleIdent)
          << Qt::endl;
    return exitcode::kUsage;
  }
  RegisterImage module{};
  if (const uint8_t status = ReadRegisterImage(s.Target(), module))
    return ReportStatus(c, s, status);
  const auto changes = RestoreChanges(module, backup->registers, c.parser.isSet("keep-address"));

  if (c.parser.isSet("dry-run")) {
    if (c.json) {
      QJsonArray a;
      for (const RegisterChange& ch : changes)
        a.append(QJsonObject{{"register", ch.reg}, {"module", ch.from}, {"file", ch.to}});
      PrintJson(c, QJsonDocument(QJsonObject{{"changes", a}}));
    } else if (changes.empty()) {
      c.out << kNoDifference << Qt::endl;
    } else {
      for (const RegisterChange& ch : changes)
        c.out
            << QStringLiteral("registr %1: modul %2, záloha %3").arg(ch.reg).arg(ch.from).arg(ch.to)
            << Qt::endl;
    }
    return exitcode::kOk;
  }

  std::vector<RegisterWrite> writes;
  for (const RegisterChange& ch : changes) writes.push_back({ch.reg, ch.to});
  if (const int code = WriteAll(c, s, writes)) return code;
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
    PrintJson(c, QJsonDocument(QJsonObject{{"changed", static_cast<int>(writes.size())}}));
  } else {
    c.out << kRestored << writes.size() << Qt::endl;
  }
  Notes(c, writes);
  return exitcode::kOk;
}

}  // namespace

std::vector<Command> ConfigCommands() {
  return {
      {{"config", "get"},
       QStringLiteral("Celá konfigurace modulu a kalibrační konstanty podle jména."),
       {},
       {},
       Get},
      {{"config", "set"},
       QStringLiteral("Zapíše hodnoty a ověří je zpětným čtením. Klíče: address, baud, "
                      "ain-range (kód nebo jméno), thermometer (celsius, counts, off), "
                      "din-negation, dout-negation, dout-power-on (32bitové masky), "
                      "voltage-gain, voltage-offset, current-gain, current-offset."),
       QStringLiteral("KLÍČ=HODNOTA..."),
       {},
       Set},
      {{"config", "save"},
       QStringLiteral("Uloží zálohu všech registrů modulu do souboru JSON."),
       QStringLiteral("SOUBOR"),
       {},
       Save},
      {{"config", "load"},
       QStringLiteral("Obnoví zálohu ze souboru JSON (i adresu a rychlost, platné po příštím "
                      "zapnutí modulu) a ověří ji zpětným čtením."),
       QStringLiteral("SOUBOR"),
       AddLoadOptions,
       Load},
  };
}
