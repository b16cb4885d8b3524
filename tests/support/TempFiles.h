// Small helpers for tests that work with files: raw bytes in and out, and a
// scope in which even root is refused writes to a read-only directory.
#pragma once

#include <QByteArray>
#include <QString>

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// Windows-1250 bytes of a UTF-8 text.
QByteArray Cp(const char* utf8);

// While it lives, file permission checks of this thread apply to an ordinary
// user, so a read-only directory refuses writes also when the tests run as root.
class UnprivilegedFiles {
 public:
  UnprivilegedFiles();
  ~UnprivilegedFiles();
  UnprivilegedFiles(const UnprivilegedFiles&) = delete;
  UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

 private:
  int previous_;
};
