// Texts of the main window: its caption, its menu items and the titles of
// its status bar panels.
#pragma once

#include <QString>

namespace texts::hlavni {
inline const QString kCaption = QStringLiteral(" QR-360  (v.1.00)  -  nastavení modulu");

// Panel titles before a connection, and the same titles before its values.
inline const QString kModule = QStringLiteral(" Modul");
inline const QString kAddress = QStringLiteral(" Adresa");
inline const QString kRate = QStringLiteral(" Rychlost");
inline const QString kValueGap = QStringLiteral("  ");
inline const QString kBaudUnit = QStringLiteral("Bd");

inline const QString kConnection = QStringLiteral("&Připojení");
inline const QString kSettings = QStringLiteral("&Nastavení");
inline const QString kAddressRate = QStringLiteral("Adresa, rychlost");
inline const QString kAnalogInputs = QStringLiteral("Analogové vstupy");
inline const QString kThermometer = QStringLiteral("Interní teploměr");
inline const QString kDigitalIo = QStringLiteral("Digitální vstupy/výstupy");
inline const QString kCalibration = QStringLiteral("Kalibrace vstupů");
inline const QString kLiveValues = QStringLiteral("&Okamžité hodnoty");
inline const QString kDigitalInputs = QStringLiteral("Digitální vstupy");
inline const QString kDigitalOutputs = QStringLiteral("Digitální výstupy");
inline const QString kStatusRegister = QStringLiteral("Status registr");
inline const QString kEnd = QStringLiteral("&Konec");
}  // namespace texts::hlavni
