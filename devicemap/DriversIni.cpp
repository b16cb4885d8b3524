#include "devicemap/DriversIni.h"

#include <algorithm>
#include <fstream>

namespace devicemap {
namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// One line of a file whose lines end in LF, CR LF or CR alone: a carriage
// return never stays inside a value.
bool NextLine(std::istream& in, std::string& line) {
  line.clear();
  char c = 0;
  bool any = false;
  while (in.get(c)) {
    any = true;
    if (c == '\n' || c == '\r') return true;
    line += c;
  }
  return any;
}

// A line without its comment: ';' or '#' at its start or after a blank
// ("COM1=/dev/ttyUSB0   ; converter" keeps "COM1=/dev/ttyUSB0").
std::string WithoutComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if ((line[i] == ';' || line[i] == '#') &&
        (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

std::vector<std::pair<std::string, std::string>> IniSection(const std::string& path,
                                                            const std::string& section) {
  std::vector<std::pair<std::string, std::string>> out;
  std::ifstream in(path);
  std::string line;
  bool inside = false;
  while (NextLine(in, line)) {
    line = Trim(WithoutComment(line));
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      inside = SameName(Trim(line.substr(1, line.size() - 2)), section);
      continue;
    }
    const auto eq = line.find('=');
    if (inside && eq != std::string::npos) {
      out.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
  }
  return out;
}

std::optional<std::string> IniValue(const std::string& path, const std::string& section,
                                    const std::string& key) {
  for (const auto& [k, v] : IniSection(path, section)) {
    if (SameName(k, key)) return v;
  }
  return std::nullopt;
}

}  // namespace devicemap
