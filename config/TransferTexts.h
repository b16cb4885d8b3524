// Texts of the register transfers of the settings dialogs.
#pragma once

#include <QString>

namespace texts::transfer {
inline const QString kReading = QStringLiteral(" Probíhá čtení konfigurace z modulu (");
inline const QString kWriting = QStringLiteral(" Probíhá zápis konfigurace do modulu (");
inline const QString kPercent = QStringLiteral(" %)");
inline const QString kReadDone = QStringLiteral(" Konfigurace přečtena.");
inline const QString kWriteDone = QStringLiteral(" Konfigurace zapsána.");
inline const QString kWriteMismatch = QStringLiteral(" Chyba zápisu dat.");
}  // namespace texts::transfer
