// The message for a file that cannot be read, with the reason a user can act
// on: it does not exist, it may not be read, it is a folder.
#pragma once

#include <QString>

namespace texts::files {
inline const QString kCannotRead = QStringLiteral("Soubor nelze přečíst: ");
inline const QString kMissing = QStringLiteral("soubor neexistuje");
inline const QString kNotAllowed = QStringLiteral("chybí oprávnění ke čtení");
inline const QString kFolder = QStringLiteral("je to složka");
}  // namespace texts::files

// "Soubor nelze přečíst: PATH (REASON)", the reason looked up after the
// failure; without one where the file looks readable (a read error).
QString CannotReadText(const QString& path);
