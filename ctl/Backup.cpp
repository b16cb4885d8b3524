#include "ctl/Backup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <vector>

#include "common/RegularFile.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlTexts.h"

namespace {

using namespace texts::ctl;

const QString kFormat = QStringLiteral("qr360-backup");
constexpr int kFormatVersion = 1;

// What the JSON reader found, in the program's language.
QString JsonError(const QJsonParseError& e) {
  const QString what = [&] {
    switch (e.error) {
      case QJsonParseError::UnterminatedObject:
        return kJsonUnterminatedObject;
      case QJsonParseError::MissingNameSeparator:
        return kJsonMissingNameSeparator;
      case QJsonParseError::UnterminatedArray:
        return kJsonUnterminatedArray;
      case QJsonParseError::MissingValueSeparator:
        return kJsonMissingValueSeparator;
      case QJsonParseError::TerminationByNumber:
        return kJsonTerminationByNumber;
      case QJsonParseError::IllegalNumber:
        return kJsonIllegalNumber;
      case QJsonParseError::IllegalEscapeSequence:
        return kJsonIllegalEscape;
      case QJsonParseError::IllegalUTF8String:
        return kJsonIllegalUtf8;
      case QJsonParseError::UnterminatedString:
        return kJsonUnterminatedString;
      case QJsonParseError::MissingObject:
        return kJsonMissingObject;
      case QJsonParseError::DeepNesting:
        return kJsonDeepNesting;
      case QJsonParseError::DocumentTooLarge:
        return kJsonTooLarge;
      case QJsonParseError::GarbageAtEnd:
        return kJsonGarbageAtEnd;
      case QJsonParseError::IllegalValue:
      case QJsonParseError::NoError:
        break;
    }
    return kJsonIllegalValue;
  }();
  return kJsonAt.arg(what).arg(e.offset);
}

// The first key that one object of a valid JSON text has more than once (the
// JSON reader keeps the last value silently), with the keys of the objects
// around it: "config.address".
std::optional<QString> DuplicateKey(const QByteArray& text) {
  struct Level {
    bool object;
    QString prefix;  // the keys of the objects around it, each with a '.'
    bool expectKey = true;
    QString lastKey;
    QSet<QString> keys;
  };
  std::vector<Level> stack;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '"') {
      qsizetype end = i + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      if (!stack.empty() && stack.back().object && stack.back().expectKey) {
        Level& level = stack.back();
        // The key as the reader decodes it, escapes and all.
        const QString key =
            QJsonDocument::fromJson('[' + text.mid(i, end - i + 1) + ']').array().at(0).toString();
        if (level.keys.contains(key)) return level.prefix + key;
        level.keys.insert(key);
        level.lastKey = key;
        level.expectKey = false;
      }
      i = end;
    } else if (ch == '{' || ch == '[') {
      QString prefix;
      if (!stack.empty())
        prefix =
            stack.back().prefix + (stack.back().object ? stack.back().lastKey + u'.' : QString());
      stack.push_back(Level{ch == '{', prefix, true, {}, {}});
    } else if ((ch == '}' || ch == ']') && !stack.empty()) {
      stack.pop_back();
    } else if (ch == ',' && !stack.empty() && stack.back().object) {
      stack.back().expectKey = true;
    }
  }
  return std::nullopt;
}

}  // namespace

QByteArray BackupJson(const Backup& b) {
  QJsonArray regs;
  for (uint8_t v : b.registers) regs.append(v);
  QJsonArray calibration;
  for (int r = 0; r < kRegisterCount; ++r) {
    if (IsCalibrationRegister(static_cast<uint8_t>(r))) calibration.append(r);
  }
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
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
  if (doc.isNull()) {
    error = JsonError(parseError);
    return std::nullopt;
  }
  if (const auto key = DuplicateKey(text)) {
    error = kDuplicateKey.arg(*key);
    return std::nullopt;
  }
  const QJsonObject o = doc.object();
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
    const double d = v.toDouble(-1);
    if (!v.isDouble() || d < 0 || d > 255 || d != static_cast<int>(d)) {
      error = kBadRegisterValue.arg(r);
      return std::nullopt;
    }
    b.registers[r] = static_cast<uint8_t>(d);
  }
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
  if (!file.open(QIODevice::WriteOnly) || file.write(BackupJson(backup)) < 0 || !file.commit())
    return file.Refusal();
  return std::nullopt;
}
