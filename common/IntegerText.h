// Integers typed by the user or stored in the settings file: decimal after
// optional leading spaces and an optional sign, or hexadecimal after "$",
// "x" or "0x". Anything else is not a number.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

std::optional<int32_t> ParseInteger(const QString& text);
