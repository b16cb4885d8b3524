// The modules' configuration memories kept in a file, as their EEPROMs: one
// "register=value" line per register. A file of one module is just its lines;
// with several modules each memory follows its own "[modul K]" line (K from 1,
// the module's place on the line), and lines before the first such line belong
// to the first module.
#pragma once

#include <string>
#include <vector>

#include "simulator/Module.h"

namespace qr360sim {

// Reads the file; when it is missing, creates it with the factory memory.
// False when the file exists but cannot be read as a memory image.
bool LoadOrCreateState(const std::string& path, Memory& memory);

// Writes the whole file through a temporary file that replaces it.
bool SaveState(const std::string& path, const Memory& memory);

// Every memory the file holds, in the modules' order; none for a missing file.
// False when the file exists but cannot be read as memory images.
bool LoadStates(const std::string& path, std::vector<Memory>& memories);

// Writes all memories (one: the plain format above) through a temporary file.
bool SaveStates(const std::string& path, const std::vector<Memory>& memories);

}  // namespace qr360sim
