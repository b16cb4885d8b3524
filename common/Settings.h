// The settings file W_qr360.ini beside the executable: the last connection
// settings, loaded into the connection record at start and saved at the end.
#pragma once

#include <QString>

struct TData;

// The file's path: "W_qr360.ini" in the executable's directory, or in the
// user's configuration folder where the executable's directory is not
// writable (an installed program) or the program is the Debian package's.
QString SettingsFilePath();
QString SettingsFilePathFor(const QString& programDir, bool programDirWritable,
                            const QString& userConfigDir);

// Reads the file into the record; true when settings were found and read.
bool LoadSettings(TData* data, const QString& path = SettingsFilePath());

// Writes the record's settings into the file. False for an absent record, or
// when the file cannot be written; then error holds "Unable to write to <path>".
bool SaveSettings(TData* data, QString* error = nullptr, const QString& path = SettingsFilePath());

// Interface name of the settings file for a kind, and the kind of a name
// (-1 when the name matches none; matching is exact and case-sensitive).
QString InterfaceName(uint8_t kind);
int InterfaceKindOfName(const QString& name);
