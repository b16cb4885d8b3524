#include "ctl/DeferredCsvFile.h"

#include <QDir>
#include <QFileInfo>

#include "common/RegularFile.h"

bool DeferredCsvFile::Writable(QString& reason) const {
  if (const auto refusal = WriteRefusal(path_)) {
    reason = *refusal;
    return false;
  }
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
    if (!OpenInPlace(file_, path_, append_, reason_)) return false;
    if (file_.size() == 0) pending_.prepend(header_);
  }
  for (const QString& line : pending_) {
    // Each row reaches the file at once, for a reader that follows it.
    if (file_.write((line + u'\n').toUtf8()) < 0 || !file_.flush()) return false;
  }
  pending_.clear();
  return true;
}
