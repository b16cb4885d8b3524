#include "common/FileTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/FileTexts.h"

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
