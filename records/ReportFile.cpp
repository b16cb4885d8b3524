/*
 * Writes the page as UTF-8 through a CheckedSaveFile; a failed open, a short write and a failed
 * commit all end in false.
 */
#include "records/ReportFile.h"

#include "common/RegularFile.h"

namespace records {

bool WriteReport(const QString& htmlPath, const QString& html, QString* error) {
  CheckedSaveFile file(htmlPath);
  const QByteArray bytes = html.toUtf8();
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
    return true;
  if (error) {
    // A refusal by CheckedSaveFile takes precedence over the device's own error text.
    const QString reason = file.Refusal().isEmpty() ? file.errorString() : file.Refusal();
    *error = PathWithReason(htmlPath, reason);
  }
  return false;
}

}  // namespace records
