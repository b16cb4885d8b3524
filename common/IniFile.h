// A small INI reader and writer for the settings file. Section and key names
// and values are Windows-1250 bytes on disk; a file that begins with a UTF-8
// byte order mark keeps it and is read and written as UTF-8 when it is valid
// UTF-8. Lines end in CR LF, LF or CR alone and are written with CR LF; names
// match without regard to case. The file is read whole when opened and written whole by UpdateFile,
// through a temporary file in the same directory that replaces the old one,
// so an interrupted write never leaves a truncated file behind. Every section
// a file has is written back with its header as it was, "[]" included.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TIniFile {
 public:
  // Larger than any settings file; a larger one reads as empty.
  static constexpr qint64 kMostBytes = 16 * 1024 * 1024;

  // A missing or unreadable file, or one that is not a regular file, reads as empty.
  explicit TIniFile(QString path);

  QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
  // A key that is missing or does not hold an integer gives the fallback.
  int32_t ReadInteger(const QString& section, const QString& key, int32_t fallback) const;

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int32_t value);

  // Writes the whole file. On failure returns false and sets error to
  // "Unable to write to <path>"; the old file is left as it was. First removes
  // the temporaries that an earlier save, cut short by a kill, left beside the
  // file (see RemoveStaleTemporaries).
  bool UpdateFile(QString* error);

  // Names of the sections in file order, and the keys of the first section
  // of a name, for those who walk the whole file.
  QStringList SectionNames() const;
  QStringList KeyNames(const QString& section) const;

  const QString& Path() const { return path_; }

 private:
  struct Section {
    QString name;       // empty for the lines before the first section and for "[]"
    QString header;     // the header line as read or made; empty only before the first section
    QStringList lines;  // raw lines, keys and anything else, in file order
  };
  void AddLine(const QString& line);
  QString Decode(const QByteArray& bytes) const;
  QByteArray Encode(const QString& text) const;
  int FindSection(const QString& name) const;  // -1 when missing
  static int FindKeyLine(const Section& section, const QString& key);

  QString path_;
  std::vector<Section> sections_;
  bool bom_ = false;   // the file began with a UTF-8 byte order mark
  bool utf8_ = false;  // ... and the rest is valid UTF-8
};
