#include "trend/StandardErrorTap.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QStringList>
#include <cstdio>

QString CaptureStandardError(const std::function<void()>& call) {
  int pipeEnds[2];
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  if (saved < 0 || pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (saved >= 0) close(saved);
    call();
    return {};
  }
  dup2(pipeEnds[1], STDERR_FILENO);
  close(pipeEnds[1]);
  call();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  // The write end is closed now: read to the end. A message beyond the pipe's
  // buffer (64 KiB) would have failed its write rather than block the call.
  QByteArray caught;
  char buf[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buf, sizeof buf)) > 0;) caught.append(buf, n);
  close(pipeEnds[0]);
  if (!caught.isEmpty()) std::fwrite(caught.constData(), 1, caught.size(), stderr);
  return QString::fromUtf8(caught);
}

QString LastLine(const QString& text) {
  const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
  return lines.isEmpty() ? QString() : lines.last().trimmed();
}
