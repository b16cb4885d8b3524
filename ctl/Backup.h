// The JSON backup of a module: every register of its configuration memory,
// with the module's name and version and the time it was taken.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "ctl/RegisterImage.h"

struct Backup {
  QString module;   // "QR-360"
  QString version;  // "1.00"
  QDateTime saved;
  RegisterImage registers{};
  // The readable part ("config") as the file has it; it must agree with the registers.
  std::optional<QJsonObject> config;
};

// The file's text: format tag, module, version, time, the 64 registers, which
// of them are calibration constants, and, for a reader, the configuration by name.
QByteArray BackupJson(const Backup& backup);

// Writes the backup's file whole or not at all, so an old backup is never
// left half overwritten; nullopt, or why it could not be written.
std::optional<QString> WriteBackupFile(const QString& path, const Backup& backup);

// A backup from a file's text; nullopt and the reason for anything that is not
// a complete backup (64 registers of 0..255, a module name).
std::optional<Backup> ParseBackup(const QByteArray& text, QString& error);
