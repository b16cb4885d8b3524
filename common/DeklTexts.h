// Texts of the connection record and the main window's start.
#pragma once

#include <QString>

namespace texts::dekl {
inline const QString kVPoradku = QStringLiteral("V pořádku");
inline const QString kNelzeVytvoritData =
    QStringLiteral("Nelze vytvořit datové struktury programu");
inline const QString kNeinicializovano = QStringLiteral("Připojení modulu dosud neinicializováno");
}  // namespace texts::dekl
