// Texts of the command-line tool qr360ctl.
#pragma once

#include <QString>

namespace texts::ctl {
inline const QString kDescription =
    QStringLiteral("Konfigurace, záloha a sledování modulu QR-360 z příkazové řádky.");
inline const QString kUnknownCommand = QStringLiteral("Neznámý příkaz: ");
inline const QString kMissingCommand = QStringLiteral(
    "Chybí příkaz. Příkazy: identify, ports, scan, config get|set|save|load, "
    "watch, dout set, status clear, trace. Nápověda: qr360ctl PŘÍKAZ --help");
inline const QString kUnexpectedArgument = QStringLiteral("Nadbytečný argument: ");

// Connection options.
inline const QString kOptInterface = QStringLiteral("Rozhraní: com, isa, pci, usb nebo lan.");
inline const QString kOptPort = QStringLiteral("Číslo portu COMx.");
inline const QString kOptBase = QStringLiteral("Bázová adresa karty KD-380 (šestnáctkově, 300h).");
inline const QString kOptIp = QStringLiteral("IP adresa konvertoru LAN.");
inline const QString kOptUdpPort = QStringLiteral("UDP port konvertoru LAN.");
inline const QString kOptTimeout = QStringLiteral("UDP timeout konvertoru LAN v ms.");
inline const QString kOptAddress = QStringLiteral("Adresa modulu 0-255.");
inline const QString kOptBaud = QStringLiteral("Rychlost v Bd (600 až 115200).");
inline const QString kOptJson = QStringLiteral("Výstup ve formátu JSON.");
inline const QString kBadInterface = QStringLiteral("Neplatné rozhraní: ");
inline const QString kBadAddress = QStringLiteral("Neplatná adresa modulu: ");
inline const QString kBadBaud = QStringLiteral("Neplatná rychlost: ");
inline const QString kBadPort = QStringLiteral("Neplatné číslo portu: ");
inline const QString kBadBase = QStringLiteral("Neplatná bázová adresa: ");

// Commands.
inline const QString kPowerOnNote =
    QStringLiteral("Nová adresa a rychlost platí po příštím zapnutí modulu.");
inline const QString kCalibrationNote =
    QStringLiteral("Kalibrační konstanty platí po příštím zapnutí modulu.");
inline const QString kBadKeyValue = QStringLiteral("Očekáváno KLÍČ=HODNOTA: ");
inline const QString kUnknownKey = QStringLiteral("Neznámý klíč: ");
inline const QString kBadValue = QStringLiteral("Neplatná hodnota pro ");
inline const QString kNothingToSet = QStringLiteral("Chybí KLÍČ=HODNOTA.");
inline const QString kWritten = QStringLiteral("Zapsáno a ověřeno: ");
inline const QString kMissingFile = QStringLiteral("Chybí jméno souboru.");
inline const QString kCannotRead = QStringLiteral("Soubor nelze přečíst: ");
inline const QString kCannotWrite = QStringLiteral("Soubor nelze zapsat: ");
inline const QString kBadBackup = QStringLiteral("Soubor není platná záloha modulu: ");
inline const QString kForeignModule = QStringLiteral("Záloha patří jinému typu modulu: ");
inline const QString kSaved = QStringLiteral("Záloha uložena: ");
inline const QString kNoDifference = QStringLiteral("Modul se se zálohou shoduje.");
inline const QString kRestored = QStringLiteral("Záloha obnovena a ověřena, změněno registrů: ");
inline const QString kRestoreMismatch =
    QStringLiteral("Po obnovení se modul se zálohou neshoduje v registru ");
inline const QString kBadMask = QStringLiteral("Neplatná maska výstupů: ");
inline const QString kMissingMask = QStringLiteral("Chybí maska výstupů.");
inline const QString kOutputsSet = QStringLiteral("Výstupy nastaveny: ");
inline const QString kStatusCleared = QStringLiteral("Status registr vynulován.");
inline const QString kScanProgress = QStringLiteral("Hledání: ");
inline const QString kScanFound = QStringLiteral("nalezeno ");
inline const QString kScanStopped = QStringLiteral("Hledání přerušeno.");
inline const QString kScanNothing = QStringLiteral("Žádný modul nenalezen.");
inline const QString kScanOneRateOnLan =
    QStringLiteral("Rychlost sběrnice nastavuje konvertor LAN; hledá se jen při jedné rychlosti.");
inline const QString kBadRange = QStringLiteral("Neplatný rozsah adres: ");
inline const QString kBadInterval = QStringLiteral("Neplatný interval: ");
inline const QString kBadCount = QStringLiteral("Neplatný počet: ");
}  // namespace texts::ctl
