#include "common/IniFile.h"

#include <QFile>
#include <QSaveFile>

#include "common/IntegerText.h"
#include "driver/Cp1250.h"

namespace {

QString Decode(const QByteArray& bytes) {
  return QString::fromStdString(cp1250::ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

QByteArray Encode(const QString& text) {
  return QByteArray::fromStdString(cp1250::FromUtf8(text.toStdString()));
}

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
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray content = file.readAll();
  for (QByteArray raw : content.split('\n')) {
    if (raw.endsWith('\r')) raw.chop(1);
    const QString line = Decode(raw);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.contains(u']')) {
      sections_.push_back(Section{trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed(), {}});
    } else {
      sections_.back().lines.push_back(line);
    }
  }
  // The split leaves an empty last piece after the final line end.
  if (!sections_.back().lines.isEmpty() && sections_.back().lines.back().isEmpty()) {
    sections_.back().lines.removeLast();
  }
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
    sections_.push_back(Section{section, {line}});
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

void TIniFile::WriteInteger(const QString& section, const QString& key, int32_t value) {
  WriteString(section, key, QString::number(value));
}

bool TIniFile::UpdateFile(QString* error) {
  QByteArray out;
  for (const Section& s : sections_) {
    if (!s.name.isEmpty()) out += Encode(u'[' + s.name + u']') + "\r\n";
    for (const QString& line : s.lines) out += Encode(line) + "\r\n";
  }
  QSaveFile file(path_);
  // Unbuffered: a write cut short (disk full, file-size limit) shows in the count
  // returned here, and the old file is then kept.
  if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(out) == out.size() &&
      file.commit()) {
    return true;
  }
  if (error != nullptr) *error = QStringLiteral("Unable to write to %1").arg(path_);
  return false;
}
