// A report page written to its file: whole or not at all, and only where a
// file may be written.
#pragma once

#include <QString>

namespace records {

// False and "PATH (reason)" in error when the file cannot be written.
bool WriteReport(const QString& htmlPath, const QString& html, QString* error);

}  // namespace records
