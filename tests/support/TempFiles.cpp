/*
 * Reads and writes whole files as raw bytes and switches the file-access user for a scope.
 */
#include "tests/support/TempFiles.h"

#include <sys/fsuid.h>
#include <unistd.h>

#include <QFile>

#include "driver/Cp1250.h"

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray Cp(const char* utf8) {
  return QByteArray::fromStdString(cp1250::FromUtf8(utf8));
}

UnprivilegedFiles::UnprivilegedFiles() : previous_(-1) {
  // setfsuid returns the previous id, here 0 for root; otherwise previous_ stays -1 and the
  // destructor restores nothing.
  if (geteuid() == 0) previous_ = setfsuid(65534);
}

UnprivilegedFiles::~UnprivilegedFiles() {
  if (previous_ >= 0) setfsuid(static_cast<uid_t>(previous_));
}
