// The status line of a window: a status text after one space, as every status
// bar shows it; " " alone is the empty message.
#pragma once

#include <QString>
#include <cstdint>

namespace texts::status {
inline const QString kEmpty = QStringLiteral(" ");
inline const QString kNotConnected = QStringLiteral(" Připojení k modulu není inicializováno.");
}  // namespace texts::status

// " " followed by the driver's text for the status of the interface kind.
QString StatusLine(uint8_t kind, int32_t status);
