#include "ctl/DeferredCsvFile.h"

#include <QDir>
#include <QFileInfo>

bool DeferredCsvFile::Writable() const {
  const QFileInfo info(path_);
  if (info.exists()) return info.isFile() && info.isWritable();
  const QFileInfo dir(info.absolutePath());
  return dir.isDir() && dir.isWritable();
}

bool DeferredCsvFile::Add(const QString& row, bool opens) {
  pending_ << row;
  if (!file_.isOpen()) {
    // A module that stays silent for long: the latest rows are kept.
    if (pending_.size() > kMostPendingRows) pending_.removeFirst();
    if (!opens) return true;
    file_.setFileName(path_);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text |
                                     (append_ ? QIODevice::Append : QIODevice::Truncate);
    if (!file_.open(mode)) return false;
    if (file_.size() == 0) pending_.prepend(header_);
  }
  for (const QString& line : pending_) {
    // Each row reaches the file at once, for a reader that follows it.
    if (file_.write((line + u'\n').toUtf8()) < 0 || !file_.flush()) return false;
  }
  pending_.clear();
  return true;
}
