// Reading a file that must be an ordinary file of bounded size: a device
// (/dev/zero), a FIFO without a writer or a huge file is refused before it is
// read, so that reading it can neither hang nor grow without end.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr qint64 kMostBackupBytes = 1024 * 1024;  // no backup comes near it

// The whole file; nullopt and the message for anything else.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString& error);
