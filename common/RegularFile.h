// Files that must be what they seem. Reading: only a regular file of bounded
// size, opened without blocking, so that a device (/dev/zero), a FIFO without
// a writer or a huge file can neither hang the reader nor grow it without end.
//
// Writing: only to a new name or over a regular file
// with one link. A device, a FIFO, a folder or a socket under the name is
// never replaced nor written into (a FIFO without a reader would also hang
// the writer), and a file with several hard links is not replaced, since the
// rename would silently split it from its other names. A symbolic link counts
// as what it leads to.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <optional>

struct stat;

enum class ReadFault { kNone, kCannotRead, kNotRegular, kTooLarge };

// The whole file; nullopt and the fault for anything else.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, ReadFault& fault);

// Why nothing may be written at path, as a Czech reason ("je to zařízení, ne
// obyčejný soubor"); nullopt when path names nothing yet or a regular file
// with one link.
std::optional<QString> WriteRefusal(const QString& path);

// The same rule for what an open descriptor or a name stands for.
std::optional<QString> WriteRefusal(const struct stat& st);

// A file written whole through a temporary beside it that is renamed over
// the name at commit(), opened only where WriteRefusal allows. Refusal() says
// why open() failed when the rule refused it (empty otherwise).
class CheckedSaveFile : public QSaveFile {
 public:
  explicit CheckedSaveFile(const QString& path) : QSaveFile(path) {}
  bool open(OpenMode mode) override;
  const QString& Refusal() const { return refusal_; }

 private:
  QString refusal_;
};

// Opens path for writing in place, at its end with append, else emptied,
// under the same rule: the name is looked at, opened without blocking and
// looked at again through the descriptor. False with the reason (empty when
// the system refused without one the rule knows).
bool OpenInPlace(QFile& file, const QString& path, bool append, QString& reason);

// "PATH (reason)" for a message, or PATH alone without a reason.
QString PathWithReason(const QString& path, const QString& reason);
