// What the files of qr360ctl written in JSON (backups, plans) share: the
// reader's findings in the program's language, and keys given twice.
#pragma once

#include <QByteArray>
#include <QJsonParseError>
#include <QString>
#include <optional>

// What the JSON reader found and where: "neukončený objekt na pozici 12".
QString JsonErrorText(const QJsonParseError& e);

// The first key that one object of a valid JSON text has more than once (the
// JSON reader keeps the last value silently), with the keys of the objects
// around it: "config.address".
std::optional<QString> DuplicateKey(const QByteArray& text);
