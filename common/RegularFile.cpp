#include "common/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/FileTexts.h"

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, ReadFault& fault) {
  fault = ReadFault::kCannotRead;
  // Non-blocking, so that opening a FIFO without a writer returns at once.
  const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<QByteArray> text;
  if (fstat(fd, &st) != 0) {
    fault = ReadFault::kCannotRead;
  } else if (!S_ISREG(st.st_mode)) {
    fault = ReadFault::kNotRegular;
  } else if (st.st_size > maxBytes) {
    fault = ReadFault::kTooLarge;
  } else {
    // The size read is bounded as well, should the file grow meanwhile.
    QByteArray bytes;
    char buf[65536];
    for (;;) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        fault = ReadFault::kCannotRead;
      } else if (bytes.size() + n > maxBytes) {
        fault = ReadFault::kTooLarge;
      } else if (n > 0) {
        bytes.append(buf, n);
        continue;
      } else {
        fault = ReadFault::kNone;
        text = bytes;
      }
      break;
    }
  }
  close(fd);
  return text;
}

std::optional<QString> WriteRefusal(const struct stat& st) {
  using namespace texts::file;
  if (S_ISREG(st.st_mode)) {
    if (st.st_nlink > 1) return kHardLinks.arg(static_cast<qulonglong>(st.st_nlink));
    return std::nullopt;
  }
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return kIsDevice;
  if (S_ISFIFO(st.st_mode)) return kIsFifo;
  if (S_ISDIR(st.st_mode)) return kIsFolder;
  if (S_ISSOCK(st.st_mode)) return kIsSocket;
  return kNotRegular;
}

std::optional<QString> WriteRefusal(const QString& path) {
  struct stat st {};
  if (stat(QFile::encodeName(path).constData(), &st) != 0) {
    // A name that leads nowhere yet is new; a link that loops or a folder
    // that cannot be searched is for the writer to find out.
    return std::nullopt;
  }
  return WriteRefusal(st);
}

bool CheckedSaveFile::open(OpenMode mode) {
  if (const auto refusal = WriteRefusal(fileName())) {
    refusal_ = *refusal;
    setErrorString(refusal_);
    return false;
  }
  refusal_.clear();
  return QSaveFile::open(mode);
}

bool OpenInPlace(QFile& file, const QString& path, bool append, QString& reason) {
  reason.clear();
  if (const auto refusal = WriteRefusal(path)) {
    reason = *refusal;
    return false;
  }
  // Non-blocking, should a FIFO have taken the name meanwhile; emptied only
  // once the descriptor is known to be a regular file.
  const int fd =
      open(QFile::encodeName(path).constData(),
           O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : 0), 0666);
  if (fd < 0) {
    if (errno == ENXIO) reason = texts::file::kIsFifo;  // a FIFO without a reader
    return false;
  }
  struct stat st {};
  const auto refusal = fstat(fd, &st) == 0 ? WriteRefusal(st) : texts::file::kNotRegular;
  const int flags = refusal ? -1 : fcntl(fd, F_GETFL);
  if (refusal || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      (!append && ftruncate(fd, 0) != 0)) {
    reason = refusal.value_or(QString());
    close(fd);
    return false;
  }
  // The descriptor is the file's from here on, also when QFile fails to take it.
  return file.open(fd, QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::NotOpen),
                   QFileDevice::AutoCloseHandle);
}

QString PathWithReason(const QString& path, const QString& reason) {
  return reason.isEmpty() ? path : path + QStringLiteral(" (") + reason + u')';
}
