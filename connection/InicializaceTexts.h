// Texts of the connection initialisation.
#pragma once

#include <QString>

namespace texts::init {
inline const QString kInitRunning = QStringLiteral("Probíhá inicializace připojení");
inline const QString kInitFailedPrefix = QStringLiteral("Chyba inicializace připojení - ");
inline const QString kInitSucceededPrefix =
    QStringLiteral("Připojení úspěšně inicializováno. Připojen modul   ");
inline const QString kBadIp = QStringLiteral("Neplatná IP adresa");
inline const QString kBadUdpPort = QStringLiteral("Neplatný UDP port");
inline const QString kBadUdpTimeout = QStringLiteral("Neplatný UDP timeout");
inline const QString kUnknownInterface = QStringLiteral("Neznámý typ rozhraní");
}  // namespace texts::init
