// What the files of qr360ctl written in JSON (backups, plans) share: the
// reader's findings in the program's language, and keys given twice.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>
#include <optional>

// What the JSON reader found and where: "neukončený objekt na pozici 12".
QString JsonErrorText(const QJsonParseError& e);

// The first key that one object of a valid JSON text has more than once (the
// JSON reader keeps the last value silently), with the keys of the objects
// around it: "config.address".
std::optional<QString> DuplicateKey(const QByteArray& text);

// The document in a file's text; nullopt and the reader's finding, or
// keyTwice with the key ("%1") that an object has more than once.
std::optional<QJsonDocument> ReadJson(const QByteArray& text, const QString& keyTwice,
                                      QString& error);
