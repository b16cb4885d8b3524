// Why a file is not written or read: the kind of thing its name stands for,
// or what the system said.
#pragma once

#include <QString>

namespace texts::file {
inline const QString kIsDevice = QStringLiteral("je to zařízení, ne obyčejný soubor");
inline const QString kIsFifo = QStringLiteral("je to pojmenovaná roura (FIFO), ne obyčejný soubor");
inline const QString kIsFolder = QStringLiteral("je to složka");
inline const QString kIsSocket = QStringLiteral("je to soket, ne obyčejný soubor");
inline const QString kNotRegular = QStringLiteral("není to obyčejný soubor");
inline const QString kCannotRead = QStringLiteral("Soubor nelze přečíst: ");
inline const QString kMissing = QStringLiteral("soubor neexistuje");
inline const QString kNotAllowed = QStringLiteral("chybí oprávnění ke čtení");
// "%1": the number of names the file has.
inline const QString kHardLinks =
    QStringLiteral("soubor má %1 pevné odkazy; přepsáním by se odkazy rozpojily");
}  // namespace texts::file
