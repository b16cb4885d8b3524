/*
 * Finds the serial device a driver should open, from drivers.ini or by searching /dev and /sys.
 * The ini path is derived from the folder of the running library, and the file is looked up again
 * on each query, with no result kept here. Searches that find nothing return an empty optional,
 * which leaves the fallback to the caller.
 */
#include "driverlibs/core/DeviceLookup.h"

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "devicemap/DriversIni.h"
#include "driver/DriverPlaces.h"

namespace zdrv {

std::string LibraryFile() {
  Dl_info info{};
  // The address of a function in this code makes dladdr name the library that contains it, not the
  // executable that loaded it.
  if (dladdr(reinterpret_cast<void*>(&LibraryFile), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  return info.dli_fname;
}

std::string LibraryDirectory() {
  const std::string path = LibraryFile();
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string DriversIniPath() {
  return places::DriversIni(LibraryDirectory());
}

std::optional<std::string> DriversIniValue(const std::string& section, const std::string& key) {
  return devicemap::IniValue(DriversIniPath(), section, key);
}

std::optional<std::string> DriversIniHexKey(const std::string& section, unsigned number) {
  for (const auto& [k, v] : devicemap::IniSection(DriversIniPath(), section)) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(k.c_str(), &end, 16);
    // The whole key must parse as hexadecimal, so 300 matches 0x300 while 300x and an empty key
    // are passed over.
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
  // Shorter names sort first, which gives numeric order: ttyUSB2 comes before ttyUSB10, where
  // plain text order would reverse them.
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
      // Base 0 never matches, since strtoul also gives 0 for text that is not a number.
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
