#include "ctl/Backup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "config/RegisterMap.h"
#include "ctl/ConfigKeys.h"

namespace {

const QString kFormat = QStringLiteral("qr360-backup");
constexpr int kFormatVersion = 1;

}  // namespace

QByteArray BackupJson(const Backup& b) {
  QJsonArray regs;
  for (uint8_t v : b.registers) regs.append(v);
  const QDateTime t = b.saved.toOffsetFromUtc(b.saved.offsetFromUtc());
  const QJsonObject o{{QStringLiteral("format"), kFormat},
                      {QStringLiteral("formatVersion"), kFormatVersion},
                      {QStringLiteral("module"), b.module},
                      {QStringLiteral("version"), b.version},
                      {QStringLiteral("saved"), t.toString(Qt::ISODateWithMs)},
                      {QStringLiteral("registers"), regs},
                      {QStringLiteral("config"), ConfigJson(b.registers)}};
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<Backup> ParseBackup(const QByteArray& text, QString& error) {
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
  if (doc.isNull()) {
    error = parseError.errorString();
    return std::nullopt;
  }
  const QJsonObject o = doc.object();
  if (o.value("format").toString() != kFormat ||
      o.value("formatVersion").toInt() != kFormatVersion) {
    error = QStringLiteral("format");
    return std::nullopt;
  }
  Backup b;
  b.module = o.value("module").toString();
  b.version = o.value("version").toString();
  b.saved = QDateTime::fromString(o.value("saved").toString(), Qt::ISODateWithMs);
  if (b.module.isEmpty()) {
    error = QStringLiteral("module");
    return std::nullopt;
  }
  const QJsonArray regs = o.value("registers").toArray();
  if (regs.size() != kRegisterCount) {
    error = QStringLiteral("registers");
    return std::nullopt;
  }
  for (int r = 0; r < kRegisterCount; ++r) {
    const QJsonValue v = regs[r];
    const double d = v.toDouble(-1);
    if (!v.isDouble() || d < 0 || d > 255 || d != static_cast<int>(d)) {
      error = QStringLiteral("registers[%1]").arg(r);
      return std::nullopt;
    }
    b.registers[r] = static_cast<uint8_t>(d);
  }
  return b;
}

std::vector<RegisterChange> RestoreChanges(const RegisterImage& module, const RegisterImage& backup,
                                           bool keepAddress) {
  std::vector<RegisterChange> out;
  for (int r = 0; r < kRegisterCount; ++r) {
    if (keepAddress && (r == regs::kAddress || r == regs::kBaudCode)) continue;
    if (module[r] != backup[r]) out.push_back({static_cast<uint8_t>(r), module[r], backup[r]});
  }
  return out;
}
