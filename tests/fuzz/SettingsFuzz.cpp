// The settings file reader and writer on any bytes. Properties: a file read,
// saved and read again has the same sections, keys and values; saving again
// writes the same bytes; values written then read back are those written and
// leave every other key as it was.
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

#include "common/IniFile.h"
#include "driver/Cp1250.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Every section (by name, in file order) with its keys and their values.
using Snapshot = QList<std::pair<QString, QMap<QString, QString>>>;

Snapshot Read(const QString& path) {
  const TIniFile ini(path);
  Snapshot out;
  for (const QString& section : ini.SectionNames()) {
    QMap<QString, QString> values;
    for (const QString& key : ini.KeyNames(section)) {
      values.insert(key.toLower(), ini.ReadString(section, key, QString()));
    }
    out.append({section, values});
  }
  return out;
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Save(const QString& path) {
  TIniFile ini(path);
  return ini.UpdateFile(nullptr);
}

// A value the file can hold: code page text on one line without blanks at its ends.
QString ValueFrom(const uint8_t* data, size_t size) {
  const std::string text = cp1250::ToUtf8(
      std::string_view(reinterpret_cast<const char*>(data), std::min<size_t>(size, 24)));
  QString value = QString::fromStdString(text);
  value.remove(u'\r').remove(u'\n');
  return value.trimmed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("W_qr360.ini"));
  {
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file writable");
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }

  const Snapshot first = Read(path);
  FUZZ_CHECK(Save(path), "the file is saved");
  const QByteArray saved = Bytes(path);
  FUZZ_CHECK(Read(path) == first, "read, saved and read again: the same keys and values");
  FUZZ_CHECK(Save(path) && Bytes(path) == saved, "a second save writes the same bytes");

  // Writes: a key the program keeps, in a section it keeps, and a new section.
  const QString section = QStringLiteral("Připojení");
  const QString value = ValueFrom(data, size);
  {
    TIniFile ini(path);
    ini.WriteString(section, QStringLiteral("Adresa"), value);
    ini.WriteString(QStringLiteral("Fuzz ") + QString::number(size), QStringLiteral("k"), value);
    FUZZ_CHECK(ini.UpdateFile(nullptr), "the file is saved after writes");
  }
  const TIniFile again(path);
  FUZZ_CHECK(again.ReadString(section, QStringLiteral("Adresa"), QStringLiteral("-")) == value,
             "a written value reads back");
  FUZZ_CHECK(again.ReadString(QStringLiteral("Fuzz ") + QString::number(size), QStringLiteral("k"),
                              QStringLiteral("-")) == value,
             "a value in a new section reads back");
  const Snapshot& expected = first;
  const Snapshot after = Read(path);
  // Apart from the written keys, every section and value is as before.
  FUZZ_CHECK(after.size() >= expected.size(), "no section lost by writing");
  for (qsizetype i = 0; i < expected.size(); ++i) {
    auto theirs = after[i].second;
    auto ours = expected[i].second;
    FUZZ_CHECK(after[i].first == expected[i].first, "sections keep their names and order");
    theirs.remove(QStringLiteral("adresa"));
    ours.remove(QStringLiteral("adresa"));
    theirs.remove(QStringLiteral("k"));
    ours.remove(QStringLiteral("k"));
    FUZZ_CHECK(theirs == ours, "other keys keep their values");
  }
  return 0;
}
