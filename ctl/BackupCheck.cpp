#include "ctl/BackupCheck.h"

#include <QJsonDocument>

#include "config/InputRanges.h"
#include "config/RegisterMap.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlTexts.h"
#include "driver/ValueEncodings.h"

namespace {

using namespace texts::ctl;

// Registers whose values are not all legal, and which are.
struct Rule {
  uint8_t first, last;
  bool (*legal)(uint8_t value);
};
constexpr Rule kRules[] = {
    // The ranges of inputs 0 to 5: a code of the range table and nothing in bits 5 to 7.
    {regs::kAinRange, 5, [](uint8_t v) { return v < kInputRangeCount; }},
    // On or off and the unit; bits 1 to 6 are written as 0.
    {regs::kThermometer, regs::kThermometer, [](uint8_t v) { return (v & 0x7E) == 0; }},
    // A rate the module has: with another it answers at none after its next power-on.
    {regs::kBaudCode, regs::kBaudCode, [](uint8_t v) { return v < kBaudCodeCount; }},
};

// The configuration by name as a file holds it after writing and reading.
QJsonObject AsReadFromFile(const QJsonObject& o) {
  return QJsonDocument::fromJson(QJsonDocument(o).toJson()).object();
}

}  // namespace

std::optional<QString> CheckBackupValues(const Backup& b) {
  for (const Rule& rule : kRules) {
    for (int r = rule.first; r <= rule.last; ++r) {
      const auto reg = static_cast<uint8_t>(r);
      if (!rule.legal(b.registers[reg]))
        return kIllegalValue.arg(RegistersLabel(KeyOfRegister(reg), {reg})).arg(b.registers[reg]);
    }
  }
  if (!b.config) return std::nullopt;
  const QJsonObject expected = AsReadFromFile(ConfigJson(b.registers));
  for (auto it = b.config->begin(); it != b.config->end(); ++it) {
    if (!expected.contains(it.key())) return kConfigUnknownKey + it.key();
    if (expected.value(it.key()) != it.value()) {
      const ConfigKey* key = KeyNamed(it.key());
      return kConfigDisagrees + RegistersLabel(key, key->regs);
    }
  }
  return std::nullopt;
}

std::optional<QString> CheckReservedRegisters(const RegisterImage& backup,
                                              const RegisterImage& module) {
  for (int r = 0; r < kRegisterCount; ++r) {
    const auto reg = static_cast<uint8_t>(r);
    if (KeyOfRegister(reg) == nullptr && backup[reg] != module[reg])
      return kReservedDiffers.arg(RegistersLabel(nullptr, {reg})).arg(module[reg]).arg(backup[reg]);
  }
  return std::nullopt;
}
