#include "common/UnreadableFile.h"

#include <QFileInfo>

QString CannotReadText(const QString& path) {
  using namespace texts::files;
  const QFileInfo info(path);
  const QString reason = !info.exists()       ? kMissing
                         : info.isDir()       ? kFolder
                         : !info.isReadable() ? kNotAllowed
                                              : QString();
  return kCannotRead + path + (reason.isEmpty() ? QString() : " (" + reason + ')');
}
