/*
 * Converts between module memories and their text file. Loading places each register by section
 * and number and leaves factory values where the file is silent; saving writes every register to a
 * temporary file and renames it over the old one. The single-memory functions are built on the
 * functions for several.
 */
#include "simulator/StateFile.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace qr360sim {
namespace {

// "[modul K]": the number K (1 and up); 0 for any other line.
size_t SectionNumber(const std::string& line) {
  unsigned k = 0;
  char close = 0;
  std::string word;
  std::istringstream fields(line);
  // The line must not be empty, which the caller ensures. "[modul 12]" splits into the word, 12
  // and the bracket; only white space may follow.
  if (line.front() != '[' || !(fields.ignore(1) >> word >> k >> close) || word != "modul" ||
      close != ']' || !(fields >> std::ws).eof())
    return 0;
  return k;
}

}  // namespace

bool LoadStates(const std::string& path, std::vector<Memory>& memories) {
  memories.clear();
  std::ifstream in(path);
  if (!in) return errno == ENOENT;
  size_t current = 0;  // index of the memory being read
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      const size_t k = SectionNumber(line);
      if (k == 0 || k > 256) return false;
      current = k - 1;
      continue;
    }
    // Read as unsigned because >> into a uint8_t would take a single character, not a number.
    unsigned r = 0, v = 0;
    char eq = 0;
    std::istringstream fields(line);
    if (!(fields >> r >> eq >> v) || eq != '=' || r >= Memory{}.size() || v > 255) return false;
    // Sections may skip numbers: "[modul 3]" and a register line in an otherwise empty file give
    // three memories, the first two factory ones.
    if (memories.size() <= current) memories.resize(current + 1, Module::FactoryMemory());
    memories[current][r] = static_cast<uint8_t>(v);
  }
  return true;
}

bool SaveStates(const std::string& path, const std::vector<Memory>& memories) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "# QR-360 virtual module: configuration memory, register=value\n";
    for (size_t k = 0; k < memories.size(); ++k) {
      if (memories.size() > 1) out << "[modul " << k + 1 << "]\n";
      for (size_t r = 0; r < memories[k].size(); ++r)
        out << r << '=' << int(memories[k][r]) << '\n';
    }
    // A failed write ends here, before the rename, so the previous file survives.
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

bool LoadOrCreateState(const std::string& path, Memory& memory) {
  std::vector<Memory> memories;
  if (!LoadStates(path, memories)) return false;
  if (!memories.empty()) {
    memory = memories.front();
    return true;
  }
  // Reached for a missing file or one with no register line; only the missing one is written.
  memory = Module::FactoryMemory();
  // A file without a register line stays as it is.
  return std::ifstream(path).good() || SaveState(path, memory);
}

bool SaveState(const std::string& path, const Memory& memory) {
  return SaveStates(path, {memory});
}

}  // namespace qr360sim
