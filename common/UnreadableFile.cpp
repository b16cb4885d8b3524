/*
 * Builds the message from the file's state at the time of the call. The order of tests matters: a
 * missing path or a folder would also fail isFile().
 */
#include "common/UnreadableFile.h"

#include <QFileInfo>

#include "common/FileTexts.h"
#include "common/RegularFile.h"

QString CannotReadText(const QString& path) {
  using namespace texts::file;
  const QFileInfo info(path);
  const QString reason = !info.exists()       ? kMissing
                         : info.isDir()       ? kIsFolder
                         : !info.isFile()     ? kNotRegular
                         : !info.isReadable() ? kNotAllowed
                                              : QString();
  return kCannotRead + PathWithReason(path, reason);
}
