// Texts of the connection dialog and its initialisation.
#pragma once

#include <QString>

namespace texts::init {
// inline gives the program one object for each text, however many source files include the header,
// and QStringLiteral lays out the characters at compile time.
inline const QString kInitRunning = QStringLiteral("Probíhá inicializace připojení");
inline const QString kInitFailedPrefix = QStringLiteral("Chyba inicializace připojení - ");
// The three closing spaces are part of the text: what is put after the prefix stands apart without
// a separator of its own.
inline const QString kInitSucceededPrefix =
    QStringLiteral("Připojení úspěšně inicializováno. Připojen modul   ");
inline const QString kBadIp = QStringLiteral("Neplatná IP adresa");
inline const QString kBadUdpPort = QStringLiteral("Neplatný UDP port");
inline const QString kBadUdpTimeout = QStringLiteral("Neplatný UDP timeout");
inline const QString kUnknownInterface = QStringLiteral("Neznámý typ rozhraní");

// The dialog: caption, labels, interface kinds (by kind), buttons.
inline const QString kCaption = QStringLiteral("Připojení modulu");
inline const QString kInterface = QStringLiteral("Komunikační rozhraní");
// The index is the interface kind, 0 to 4. TForm2 fills its list in this order, selects the
// record's InterfaceKind by index and hands the chosen index on, so kind 3 is the USB converter.
// Moving an entry would show stored kinds under another name.
inline const QString kInterfaceKinds[5] = {
    QStringLiteral("Standardní COMx"), QStringLiteral("ISA karta KD-380"),
    QStringLiteral("PCI karta KD-1380"), QStringLiteral("USB konvertor VH-1380"),
    QStringLiteral("LAN konvertor QR-1380")};
inline const QString kModuleAddress = QStringLiteral("Adresa připojeného modulu");
inline const QString kBaudRate = QStringLiteral("Komunikační rychlost");
inline const QString kConnectionStatus = QStringLiteral("Status připojení");
inline const QString kInitialise = QStringLiteral("Inicializace připojení");
inline const QString kCancel = QStringLiteral("Cancel");

// The labels of the interface parameters, by interface kind.
inline const QString kComPort = QStringLiteral("Číslo portu COMx");
inline const QString kIsaBase = QStringLiteral("Bázová adresa KD-380");
inline const QString kIpAddress = QStringLiteral("IP adresa");
inline const QString kUdpPort = QStringLiteral("UDP port");
inline const QString kUdpTimeout = QStringLiteral("UDP timeout");
}  // namespace texts::init
