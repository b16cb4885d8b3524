/*
 * Deletes leftovers of interrupted saves beside a file, and only entries that pass the name, owner
 * and age checks together.
 */
#include "common/StaleTemporaries.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

bool IsTemporaryName(const QString& name, const QString& fileName) {
  // The 7 is the dot and six characters: for "W_qr360.ini" (11 characters) only names of 18
  // qualify.
  if (name.size() != fileName.size() + 7 || !name.startsWith(fileName + u'.')) return false;
  for (qsizetype i = fileName.size() + 1; i < name.size(); ++i) {
    const QChar c = name[i];
    const bool alnum =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    if (!alnum) return false;
  }
  return true;
}

}  // namespace

int RemoveStaleTemporaries(const QString& path) {
  const QFileInfo target(path);
  const QString fileName = target.fileName();
  const QDir dir = target.absoluteDir();
  // Taken once before the listing, so all entries are measured against the same moment.
  const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-kStaleTemporarySeconds);
  int removed = 0;
  const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& entry : entries) {
    if (!IsTemporaryName(entry.fileName(), fileName)) continue;
    if (entry.ownerId() != ::geteuid()) continue;
    if (entry.lastModified().toUTC() > staleBefore) continue;
    // A file that could not be removed is skipped and not counted.
    if (QFile::remove(entry.absoluteFilePath())) ++removed;
  }
  return removed;
}
