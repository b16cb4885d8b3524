/*
 * Derives folders purely from the text of paths, without looking at the disk. Trailing slashes are
 * dropped first so that the endings compare reliably.
 */
#include "driver/DriverPlaces.h"

namespace places {
namespace {

// A lone "/" is kept, as the root would otherwise become an empty path.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string PrivateDriverFolder() {
  return QR360_PRIVATE_DRIVER_FOLDER;
}

std::string DriverFolder(const std::string& programDir, bool driversBeside,
                         const std::string& privateFolder) {
  const std::string own = WithoutTrailingSlashes(programDir);
  if (driversBeside || !EndsWith(own, "/bin")) return own;
  // Cuts only "bin" and keeps the slash: "/usr/bin" becomes "/usr/" plus the private folder.
  return own.substr(0, own.size() - 3) + privateFolder;
}

std::string DriversIni(const std::string& driverFolder, const std::string& privateFolder) {
  const std::string folder = WithoutTrailingSlashes(driverFolder);
  // The leading slash makes the match start at a whole folder name.
  const std::string tail = "/" + privateFolder;
  if (!EndsWith(folder, tail)) return folder + "/drivers.ini";
  // The configuration of a system prefix lives in /etc, as the FHS has it.
  const std::string prefix = folder.substr(0, folder.size() - tail.size());
  // An empty prefix means the private folder lies directly under the root.
  const std::string etc = prefix.empty() || prefix == "/usr" ? "/etc" : prefix + "/etc";
  return etc + "/qr360/drivers.ini";
}

}  // namespace places
