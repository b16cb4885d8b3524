#include "simulator/StateFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace qr360sim {

bool LoadOrCreateState(const std::string& path, Memory& memory) {
  std::ifstream in(path);
  if (!in) {
    memory = Module::FactoryMemory();
    return SaveState(path, memory);
  }
  Memory m = Module::FactoryMemory();
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    unsigned r = 0, v = 0;
    char eq = 0;
    std::istringstream fields(line);
    if (!(fields >> r >> eq >> v) || eq != '=' || r >= m.size() || v > 255) return false;
    m[r] = static_cast<uint8_t>(v);
  }
  memory = m;
  return true;
}

bool SaveState(const std::string& path, const Memory& memory) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "# QR-360 virtual module: configuration memory, register=value\n";
    for (size_t r = 0; r < memory.size(); ++r) out << r << '=' << int(memory[r]) << '\n';
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace qr360sim
