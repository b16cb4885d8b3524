// Texts of the four settings dialogs: captions, controls, buttons, and what
// the address and rate dialog says of values out of range.
#pragma once

#include <QString>

namespace texts::nastaveni {
// The buttons every settings dialog has.
inline const QString kWrite = QStringLiteral("Zapsat");
// Fills the dialog from the module; the record changes only on Ok.
inline const QString kRead = QStringLiteral("Přečíst");
// Stores the values in the record without sending them to the module, whereas kWrite sends them
// and leaves the record's configuration alone.
inline const QString kOk = QStringLiteral("Ok");
// Has no effect while a transfer runs.
inline const QString kCancel = QStringLiteral("Cancel");

inline const QString kAddressCaption = QStringLiteral("Nastavení komunikační adresy a rychlosti");
inline const QString kAddressLabel = QStringLiteral("Adresa modulu  (0-255)");
inline const QString kRateLabel = QStringLiteral("Komunikační rychlost");
// A message about a bad value must be longer than one character, because ControlsValid takes a
// shorter text to mean that the values are valid.
inline const QString kBadAddress = QStringLiteral(" Adresa modulu musí být v rozsahu 0-255.");
inline const QString kBadRate =
    QStringLiteral(" Komunikační rychlost musí být v rozsahu 600Bd-115200Bd.");

inline const QString kAinCaption = QStringLiteral("Nastavení analogových vstupů");
inline const QString kAin0 = QStringLiteral("AIN0");
inline const QString kRange = QStringLiteral("Rozsah");

inline const QString kThermometerCaption = QStringLiteral(" Nastavení interního teploměru");
inline const QString kMeasurement = QStringLiteral(" Měření teploty ");
// Stands for bit 7 of register 31 clear, kOn for the bit set.
inline const QString kOff = QStringLiteral("vypnuto");
inline const QString kOn = QStringLiteral("zapnuto");
inline const QString kUnit = QStringLiteral(" Jednotka ");
// Stands for bit 0 of register 31 clear, kCelsius for the bit set.
inline const QString kCounts = QStringLiteral("dílky");
inline const QString kCelsius = QStringLiteral("°C");

inline const QString kDigitalCaption = QStringLiteral("Nastavení digitálních vstupů/výstupů");
inline const QString kDinNegation = QStringLiteral(" Negace DIN ");
inline const QString kDoutNegation = QStringLiteral("Negace DOUT ");
inline const QString kDoutPowerOn = QStringLiteral(" Počáteční stav DOUT ");
// Prefix of the input boxes; kDout serves both output groups.
inline const QString kDin = QStringLiteral("DIN");
inline const QString kDout = QStringLiteral("DOUT");
}  // namespace texts::nastaveni
