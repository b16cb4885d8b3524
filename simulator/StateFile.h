// The module's configuration memory kept in a file, as its EEPROM: one
// "register=value" line per register.
#pragma once

#include <string>

#include "simulator/Module.h"

namespace qr360sim {

// Reads the file; when it is missing, creates it with the factory memory.
// False when the file exists but cannot be read as a memory image.
bool LoadOrCreateState(const std::string& path, Memory& memory);

// Writes the whole file through a temporary file that replaces it.
bool SaveState(const std::string& path, const Memory& memory);

}  // namespace qr360sim
