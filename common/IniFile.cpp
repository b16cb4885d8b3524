#include "common/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/IntegerText.h"
#include "common/RegularFile.h"
#include "common/StaleTemporaries.h"
#include "driver/Cp1250.h"

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or an empty text when the line holds none.
QString KeyOf(const QString& line) {
  const auto trimmed = line.trimmed();
  if (trimmed.startsWith(u';') || trimmed.startsWith(u'#')) return {};
  const auto eq = line.indexOf(u'=');
  return eq < 0 ? QString() : line.left(eq).trimmed();
}

}  // namespace

TIniFile::TIniFile(QString path) : path_(std::move(path)) {
  sections_.push_back(Section{});
  // Only a regular file is read: a FIFO or a device under the name reads as empty.
  ReadFault fault = ReadFault::kNone;
  auto read = ReadRegularFile(path_, kMostBytes, fault);
  if (!read) return;
  QByteArray content = std::move(*read);
  if (content.startsWith(kUtf8Bom)) {
    bom_ = true;
    content.remove(0, kUtf8Bom.size());
    utf8_ = content.isValidUtf8();
  }
  // Lines end in CR LF, LF or CR alone.
  const qsizetype n = content.size();
  for (qsizetype start = 0; start < n;) {
    qsizetype end = start;
    while (end < n && content.at(end) != '\n' && content.at(end) != '\r') ++end;
    AddLine(Decode(content.mid(start, end - start)));
    if (end + 1 < n && content.at(end) == '\r' && content.at(end + 1) == '\n') ++end;
    start = end + 1;
  }
}

void TIniFile::AddLine(const QString& line) {
  const QString trimmed = line.trimmed();
  if (trimmed.startsWith(u'[') && trimmed.contains(u']')) {
    sections_.push_back(Section{trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed(), line, {}});
  } else {
    sections_.back().lines.push_back(line);
  }
}

QString TIniFile::Decode(const QByteArray& bytes) const {
  if (utf8_) return QString::fromUtf8(bytes);
  return QString::fromStdString(cp1250::ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

QByteArray TIniFile::Encode(const QString& text) const {
  if (utf8_) return text.toUtf8();
  return QByteArray::fromStdString(cp1250::FromUtf8(text.toStdString()));
}

int TIniFile::FindSection(const QString& name) const {
  for (size_t i = 1; i < sections_.size(); ++i) {
    if (SameName(sections_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int TIniFile::FindKeyLine(const Section& section, const QString& key) {
  for (int i = 0; i < section.lines.size(); ++i) {
    const QString k = KeyOf(section.lines[i]);
    if (!k.isEmpty() && SameName(k, key)) return i;
  }
  return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& fallback) const {
  const int si = FindSection(section);
  if (si < 0) return fallback;
  const int i = FindKeyLine(sections_[si], key);
  if (i < 0) return fallback;
  const QString& line = sections_[si].lines[i];
  return line.mid(line.indexOf(u'=') + 1).trimmed();
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& key, int32_t fallback) const {
  const QString text = ReadString(section, key, QString());
  if (text.isEmpty()) return fallback;
  return ParseInteger(text).value_or(fallback);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString line = key + u'=' + value;
  const int si = FindSection(section);
  if (si < 0) {
    sections_.push_back(Section{section, u'[' + section + u']', {line}});
    return;
  }
  Section* s = &sections_[si];
  const int i = FindKeyLine(*s, key);
  if (i >= 0) {
    s->lines[i] = line;
    return;
  }
  // New keys go after the section's last non-empty line, before any spacing.
  int at = s->lines.size();
  while (at > 0 && s->lines[at - 1].trimmed().isEmpty()) --at;
  s->lines.insert(at, line);
}

QStringList TIniFile::SectionNames() const {
  QStringList names;
  for (size_t i = 1; i < sections_.size(); ++i) names << sections_[i].name;
  return names;
}

QStringList TIniFile::KeyNames(const QString& section) const {
  QStringList keys;
  const int si = FindSection(section);
  if (si < 0) return keys;
  for (const QString& line : sections_[si].lines) {
    const QString k = KeyOf(line);
    if (!k.isEmpty()) keys << k;
  }
  return keys;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int32_t value) {
  WriteString(section, key, QString::number(value));
}

bool TIniFile::UpdateFile(QString* error) {
  QByteArray out = bom_ ? kUtf8Bom : QByteArray();
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (i > 0) out += Encode(s.header) + "\r\n";
    for (const QString& line : s.lines) out += Encode(line) + "\r\n";
  }
  RemoveStaleTemporaries(path_);
  // The user's configuration folder may not exist before the first save.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  // Only a new file or a regular one with one name is replaced.
  CheckedSaveFile file(path_);
  // Unbuffered: a write cut short (disk full, file-size limit) shows in the count
  // returned here, and the old file is then kept.
  if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(out) == out.size() &&
      file.commit()) {
    return true;
  }
  if (error != nullptr) *error = QStringLiteral("Unable to write to %1").arg(path_);
  return false;
}
