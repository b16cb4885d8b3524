// Texts of the live value windows.
#pragma once

#include <QString>
#include <array>

namespace texts::live {
inline const QString kInputCaption = QStringLiteral("Okamžité hodnoty analogových vstupů");
inline const QString kDinCaption = QStringLiteral("Okamžité hodnoty digitálních vstupů");
inline const QString kStatusCaption = QStringLiteral("Status registr");
inline const QString kDoutCaption = QStringLiteral("Zápis na digitální výstupy");

inline const QString kValueHeading = QStringLiteral("Hodnota");
inline const QString kInput0 = QStringLiteral("Vstup 0");
inline const QString kInternalTemperature = QStringLiteral("Interní teplota");
inline const QString kCancel = QStringLiteral("Cancel");
inline const QString kClear = QStringLiteral("Vynulovat");
inline const QString kWrite = QStringLiteral("Zapsat");
inline const QString kDataWritten = QStringLiteral(" Data zapsána");
inline const QString kDin = QStringLiteral("DIN");
inline const QString kDout = QStringLiteral("DOUT");

// Unit of the internal thermometer by bit 0 of its register; index 2 is the
// start value before the register has been read.
inline const std::array<QString, 3> kTemperatureUnits = {QStringLiteral("d"), QStringLiteral("°C"),
                                                         QString()};
}  // namespace texts::live
