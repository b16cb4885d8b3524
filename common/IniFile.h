// A small INI reader and writer for the settings file. Section and key names
// and values are Windows-1250 bytes on disk; names match without regard to
// case. The file is read whole when opened and written whole by UpdateFile,
// through a temporary file in the same directory that replaces the old one,
// so an interrupted write never leaves a truncated file behind.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TIniFile {
 public:
  explicit TIniFile(QString path);  // a missing or unreadable file reads as empty

  QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
  // A key that is missing or does not hold an integer gives the fallback.
  int32_t ReadInteger(const QString& section, const QString& key, int32_t fallback) const;

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int32_t value);

  // Writes the whole file. On failure returns false and sets error to
  // "Unable to write to <path>"; the old file is left as it was.
  bool UpdateFile(QString* error);

  const QString& Path() const { return path_; }

 private:
  struct Section {
    QString name;       // empty for the lines before the first section
    QStringList lines;  // raw lines, keys and anything else, in file order
  };
  int FindSection(const QString& name) const;  // -1 when missing
  static int FindKeyLine(const Section& section, const QString& key);

  QString path_;
  std::vector<Section> sections_;
};
