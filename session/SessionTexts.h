// Texts that qr360ctl and qr360-trend share: the command line (Qt's headings
// in Czech, unknown options, the connection options and their bad values),
// and the watch CSV's columns and the messages of reading one.
#pragma once

#include <QString>

namespace texts::session {
// Qt's own headings and placeholders of a command line's help.
inline const QString kUsageHeading = QStringLiteral("Použití:");
inline const QString kOptionsHeading = QStringLiteral("Volby:");
inline const QString kArgumentsHeading = QStringLiteral("Argumenty:");
inline const QString kOptionsPlaceholder = QStringLiteral("[volby]");
inline const QString kOptHelp = QStringLiteral("Tato nápověda.");
inline const QString kOptVersion = QStringLiteral("Verze programu.");

// Mistakes on the command line. "%1": what was given, "%2": what is allowed or meant.
inline const QString kUnknownOption = QStringLiteral("Neznámá volba %1");
inline const QString kDidYouMean = QStringLiteral("; myslíte %1?");
inline const QString kMissingOptionValue = QStringLiteral("Chybí hodnota volby.");
inline const QString kMissingOptionValueOf = QStringLiteral("Chybí hodnota volby %1.");

// Connection options.
inline const QString kOptInterface = QStringLiteral("Rozhraní: com, isa, pci, usb nebo lan.");
inline const QString kOptPort = QStringLiteral("Číslo portu COMx.");
inline const QString kOptBase = QStringLiteral("Bázová adresa karty KD-380 (šestnáctkově, 300h).");
inline const QString kOptIp = QStringLiteral("IP adresa konvertoru LAN.");
inline const QString kOptUdpPort = QStringLiteral("UDP port konvertoru LAN.");
inline const QString kOptTimeout = QStringLiteral("UDP timeout konvertoru LAN v ms (1 až 65535).");
inline const QString kOptAddress = QStringLiteral("Adresa modulu 0-255.");
inline const QString kOptAddressList =
    QStringLiteral("Adresa modulu 0-255, nebo seznam adres modulů na vedení (1,5,12-14).");
inline const QString kOptBaud = QStringLiteral("Rychlost v Bd (600 až 115200).");

inline const QString kBadInterface = QStringLiteral("Neplatné rozhraní %1; platná: %2");
inline const QString kBadAddress = QStringLiteral("Neplatná adresa modulu %1; platná: 0 až 255");
inline const QString kBadBaud = QStringLiteral("Neplatná rychlost %1; platné: %2");
inline const QString kBadPort = QStringLiteral("Neplatné číslo portu %1; platná: 1 až 255");
inline const QString kBadBase =
    QStringLiteral("Neplatná bázová adresa %1; platná: 000h až FFFh (šestnáctkově)");
inline const QString kBadUdpPort = QStringLiteral("Neplatný UDP port %1; platný: 0 až 65535");
inline const QString kBadUdpTimeout =
    QStringLiteral("Neplatný UDP timeout %1; platný: 1 až 65535 ms");

// Reading periods and input lists.
inline const QString kBadInterval =
    QStringLiteral("Neplatná perioda čtení %1; platná: %2 až %3 ms");
inline const QString kBadInputs = QStringLiteral("Neplatný seznam vstupů %1; vstupy jsou %2");
inline const QString kAnalogInputsOnly = QStringLiteral("0 až 5");
inline const QString kInputsAndTemperature = QStringLiteral("0 až 5 a t");
inline const QString kBadAddresses =
    QStringLiteral("Neplatný seznam adres %1; adresy jsou 0 až 255, např. 1,5,12-14");

// Reading a watch CSV.
inline const QString kNotWatchCsv = QStringLiteral(
    "Soubor není záznam příkazu watch (chybí sloupce time, elapsed_ms, error nebo čas, "
    "uplynulo_ms, chyba)");
inline const QString kBadRow = QStringLiteral("Řádek %1: %2");
inline const QString kBadFieldCount = QStringLiteral("jiný počet polí než v záhlaví");
inline const QString kBadTime = QStringLiteral("neplatný čas");
inline const QString kBadElapsed = QStringLiteral("neplatný elapsed_ms");
// A row of a module whose units are not the header's (a column holds one unit).
inline const QString kUnitsDiffer = QStringLiteral(
    "Jednotky vstupů se liší od záhlaví souboru CSV (jiný rozsah než u prvního modulu)");
inline const QString kBadValue = QStringLiteral("neplatná hodnota ve sloupci %1");
}  // namespace texts::session
