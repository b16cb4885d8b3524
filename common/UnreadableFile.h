// The message for a file that cannot be read, with the reason a user can act
// on: it does not exist, it is a folder or not a regular file, it may not be
// read.
#pragma once

#include <QString>

// "Soubor nelze přečíst: PATH (REASON)", the reason looked up after the
// failure; without one where the file looks readable (a read error).
QString CannotReadText(const QString& path);
