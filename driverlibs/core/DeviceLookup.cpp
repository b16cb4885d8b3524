#include "driverlibs/core/DeviceLookup.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "driver/DriverPlaces.h"

namespace zdrv {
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

bool Same(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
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

std::string LibraryDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryDirectory), &info) == 0 || info.dli_fname == nullptr) {
    return ".";
  }
  const std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string DriversIniPath() {
  return places::DriversIni(LibraryDirectory());
}

}  // namespace

std::vector<std::pair<std::string, std::string>> IniSection(const std::string& path,
                                                            const std::string& name) {
  std::vector<std::pair<std::string, std::string>> out;
  std::ifstream in(path);
  std::string line;
  bool inside = false;
  while (NextLine(in, line)) {
    line = Trim(WithoutComment(line));
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      inside = Same(Trim(line.substr(1, line.size() - 2)), name);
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
    if (Same(k, key)) return v;
  }
  return std::nullopt;
}

std::optional<std::string> DriversIniValue(const std::string& section, const std::string& key) {
  return IniValue(DriversIniPath(), section, key);
}

std::optional<std::string> DriversIniHexKey(const std::string& section, unsigned number) {
  for (const auto& [k, v] : IniSection(DriversIniPath(), section)) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(k.c_str(), &end, 16);
    if (end != k.c_str() && *end == '\0' && n == number) return v;
  }
  return std::nullopt;
}

std::string ComKey(int port) {
  return "COM" + std::to_string(port);
}

std::string DefaultComDevice(int port) {
  return "/dev/ttyS" + std::to_string(port - 1);
}

std::optional<std::string> FirstUsbSerialDevice() {
  std::vector<std::string> names;
  if (DIR* d = opendir("/dev")) {
    while (const dirent* e = readdir(d)) {
      if (std::string(e->d_name).rfind("ttyUSB", 0) == 0) names.push_back(e->d_name);
    }
    closedir(d);
  }
  if (names.empty()) return std::nullopt;
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return "/dev/" + names.front();
}

std::optional<std::string> TtyWithIoPort(unsigned base) {
  std::optional<std::string> found;
  if (DIR* d = opendir("/sys/class/tty")) {
    while (const dirent* e = readdir(d)) {
      std::ifstream in(std::string("/sys/class/tty/") + e->d_name + "/port");
      std::string text;
      if (in >> text && std::strtoul(text.c_str(), nullptr, 0) == base && base != 0) {
        found = std::string("/dev/") + e->d_name;
        break;
      }
    }
    closedir(d);
  }
  return found;
}

}  // namespace zdrv
