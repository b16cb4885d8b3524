// The status register: the names of its bits and clearing it.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "common/Dekl.h"

// Bit n's name as the status register window shows it; "---" for a bit
// without a name.
const std::array<QString, 32>& StatusBitNames();

// Clears the status register of the module at the address. Returns the status
// text to show: the message without a usable connection, the status text of
// a failed clear; nothing without a record or after a successful clear.
std::optional<QString> ClearStatusRegister(const TData* data, uint8_t address);
