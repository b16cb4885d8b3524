/*
 * Turns a module's backup into JSON text and back, and saves that text to a file. BackupJson and
 * ParseBackup share the format tag and version, and a file with any other pair is refused.
 * ParseBackup stops at the first fault and gives its reason in error; it checks the form of the
 * data and keeps the config part as read, without comparing it with the registers.
 */
#include "ctl/Backup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <vector>

#include "common/RegularFile.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlTexts.h"
#include "ctl/JsonText.h"

namespace {

using namespace texts::ctl;

const QString kFormat = QStringLiteral("qr360-backup");
constexpr int kFormatVersion = 1;

}  // namespace

// The config part is worked out anew from the registers; b.config is not written.
QByteArray BackupJson(const Backup& b) {
  QJsonArray regs;
  for (uint8_t v : b.registers) regs.append(v);
  QJsonArray calibration;
  for (int r = 0; r < kRegisterCount; ++r) {
    if (IsCalibrationRegister(static_cast<uint8_t>(r))) calibration.append(r);
  }
  // Qt writes a local time without its offset, so the time is first tied to a fixed one: 14:00 at
  // 7200 seconds from UTC ends in "+02:00".
  const QDateTime t = b.saved.toOffsetFromUtc(b.saved.offsetFromUtc());
  const QJsonObject o{{QStringLiteral("format"), kFormat},
                      {QStringLiteral("formatVersion"), kFormatVersion},
                      {QStringLiteral("module"), b.module},
                      {QStringLiteral("version"), b.version},
                      {QStringLiteral("saved"), t.toString(Qt::ISODateWithMs)},
                      {QStringLiteral("registers"), regs},
                      {QStringLiteral("calibrationRegisters"), calibration},
                      {QStringLiteral("calibrationNote"), kCalibrationMark},
                      {QStringLiteral("config"), ConfigJson(b.registers)}};
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<Backup> ParseBackup(const QByteArray& text, QString& error) {
  const auto doc = ReadJson(text, kDuplicateKey, error);
  if (!doc) return std::nullopt;
  const QJsonObject o = doc->object();
  if (o.value("format").toString() != kFormat ||
      o.value("formatVersion").toInt() != kFormatVersion) {
    error = kNoFormat;
    return std::nullopt;
  }
  Backup b;
  b.module = o.value("module").toString();
  b.version = o.value("version").toString();
  b.saved = QDateTime::fromString(o.value("saved").toString(), Qt::ISODateWithMs);
  if (b.module.isEmpty()) {
    error = kNoModule;
    return std::nullopt;
  }
  const QJsonArray regs = o.value("registers").toArray();
  if (regs.size() != kRegisterCount) {
    error = kNoRegisters;
    return std::nullopt;
  }
  for (int r = 0; r < kRegisterCount; ++r) {
    const QJsonValue v = regs[r];
    // The range is tested before the cast, which is undefined for a number too big for int. 12.5
    // is refused because the cast gives 12, and 256 because it does not fit a byte.
    const double d = v.toDouble(-1);
    if (!v.isDouble() || d < 0 || d > 255 || d != static_cast<int>(d)) {
      error = kBadRegisterValue.arg(r);
      return std::nullopt;
    }
    b.registers[r] = static_cast<uint8_t>(d);
  }
  // A missing config part is accepted and leaves b.config empty; one that is present but no
  // object, null included, is refused.
  if (o.contains("config")) {
    if (!o.value("config").isObject()) {
      error = kBadConfigPart;
      return std::nullopt;
    }
    b.config = o.value("config").toObject();
  }
  return b;
}

std::optional<QString> WriteBackupFile(const QString& path, const Backup& backup) {
  CheckedSaveFile file(path);
  // Each step runs only if the one before it succeeded, so commit is not reached after a failed
  // open or write.
  if (!file.open(QIODevice::WriteOnly) || file.write(BackupJson(backup)) < 0 || !file.commit())
    return file.Refusal();
  return std::nullopt;
}
