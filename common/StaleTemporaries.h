// Temporaries of a file replaced whole (QSaveFile): "<name>.XXXXXX", six
// letters or digits, beside the file. The save links its finished temporary
// there and renames it over the file; a kill between the two leaves it behind.
#pragma once

#include <QString>

// How old a temporary must be to count as stale: a younger one may belong to
// a save running now in another instance of the program.
inline constexpr int kStaleTemporarySeconds = 10;

// Removes the stale temporaries of the file at path: regular files (no links)
// of the current user named as above and last changed at least
// kStaleTemporarySeconds ago. Returns how many were removed.
int RemoveStaleTemporaries(const QString& path);
