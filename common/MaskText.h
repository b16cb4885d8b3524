// 32 channels as one mask: "0x" and eight upper-case hexadecimal digits, bit n
// for channel n; and a mask typed as any integer of 32 bits.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

QString MaskText(uint32_t mask);

// Decimal 0..2147483647 or hexadecimal ("0x", "x" or "$") up to 32 bits; no sign.
std::optional<uint32_t> ParseMask(const QString& text);
