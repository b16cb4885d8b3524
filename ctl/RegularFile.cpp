/*
 * Opens the path, judges the opened descriptor with fstat, then reads it in blocks until end of
 * file. The size limit is tested at both steps. Each failure sets error and leaves the result
 * empty, and every way past a successful open reaches the one close at the end.
 */
#include "ctl/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "common/UnreadableFile.h"
#include "ctl/CtlTexts.h"

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString& error) {
  // Non-blocking, so that opening a FIFO without a writer returns at once.
  const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = CannotReadText(path);
    return std::nullopt;
  }
  struct stat st {};
  std::optional<QByteArray> text;
  if (fstat(fd, &st) != 0) {
    error = CannotReadText(path);
  } else if (S_ISDIR(st.st_mode)) {
    error = CannotReadText(path);
  } else if (!S_ISREG(st.st_mode)) {
    error = texts::ctl::kNotRegularFile + path;
  } else if (st.st_size > maxBytes) {
    error = texts::ctl::kFileTooLarge + path;
  } else {
    // The size read is bounded as well, should the file grow meanwhile.
    QByteArray bytes;
    char buf[65536];
    for (;;) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = CannotReadText(path);
      } else if (bytes.size() + n > maxBytes) {
        // Tested before the append: with a limit of 100 and 90 bytes held, a block of 10 still
        // fits, 11 is refused.
        error = texts::ctl::kFileTooLarge + path;
      } else if (n > 0) {
        bytes.append(buf, n);
        continue;
      } else {
        text = bytes;
      }
      break;
    }
  }
  close(fd);
  return text;
}
