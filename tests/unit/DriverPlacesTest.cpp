/*
 * Checks, as pure path arithmetic, how a program finds its driver libraries and how those
 * libraries then find drivers.ini. Whether libraries lie beside the program is passed in as a
 * flag, and the first two tests also pass the private folder, so the paths in the tables need not
 * exist. The last test relies on the compiled-in private folder instead and chains both steps.
 */
#include <gtest/gtest.h>

#include "driver/DriverPlaces.h"

namespace {

// Relative to an install prefix, hence no leading slash. Passing it explicitly keeps the expected
// paths independent of the build machine's own triplet.
const std::string kPrivate = "lib/x86_64-linux-gnu/qr360";

TEST(DriverPlaces, ProgramFindsItsDriverLibraries) {
  struct Case {
    const char* what;
    const char* programDir;
    bool driversBeside;
    const char* folder;
  };
  // Libraries beside the program win, even in a bin folder. Otherwise a last component of exactly
  // "bin" is replaced by the private folder: /usr/bin/ gives /usr plus lib/x86_64-linux-gnu/qr360,
  // while /home/u/cabin stays as it is.
  const Case cases[] = {
      {"build tree", "/src/qr360/build/bin", true, "/src/qr360/build/bin"},
      {"cmake --install prefix", "/opt/qr360/bin", true, "/opt/qr360/bin"},
      {"moved prefix", "/home/u/tools/qr360/bin", true, "/home/u/tools/qr360/bin"},
      {"Debian package", "/usr/bin", false, "/usr/lib/x86_64-linux-gnu/qr360"},
      {"package layout under another prefix", "/usr/local/bin", false,
       "/usr/local/lib/x86_64-linux-gnu/qr360"},
      {"a trailing slash", "/usr/bin/", false, "/usr/lib/x86_64-linux-gnu/qr360"},
      {"the root's bin", "/bin", false, "/lib/x86_64-linux-gnu/qr360"},
      {"not in a bin folder, nothing beside", "/home/u/qr360", false, "/home/u/qr360"},
      {"a folder that only ends in bin", "/home/u/cabin", false, "/home/u/cabin"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(places::DriverFolder(c.programDir, c.driversBeside, kPrivate), c.folder) << c.what;
  }
}

TEST(DriverPlaces, DriverLibrariesFindTheirDriversIni) {
  struct Case {
    const char* what;
    const char* driverFolder;
    const char* ini;
  };
  // The private folder must match whole path components at the end; what precedes it is the
  // prefix. Both /usr and the root lead to /etc, but /usr/local keeps its own etc.
  const Case cases[] = {
      {"build tree", "/src/qr360/build/bin", "/src/qr360/build/bin/drivers.ini"},
      {"cmake --install prefix", "/opt/qr360/bin", "/opt/qr360/bin/drivers.ini"},
      {"a test's folder", "/tmp/drv-Xa81Qz", "/tmp/drv-Xa81Qz/drivers.ini"},
      {"Debian package", "/usr/lib/x86_64-linux-gnu/qr360", "/etc/qr360/drivers.ini"},
      {"package under the root", "/lib/x86_64-linux-gnu/qr360", "/etc/qr360/drivers.ini"},
      {"package layout under another prefix", "/usr/local/lib/x86_64-linux-gnu/qr360/",
       "/usr/local/etc/qr360/drivers.ini"},
      {"another triplet's folder", "/usr/lib/aarch64-linux-gnu/qr360",
       "/usr/lib/aarch64-linux-gnu/qr360/drivers.ini"},
      {"a folder named like the private one's end", "/home/u/xlib/x86_64-linux-gnu/qr360",
       "/home/u/xlib/x86_64-linux-gnu/qr360/drivers.ini"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(places::DriversIni(c.driverFolder, kPrivate), c.ini) << c.what;
  }
}

// The compiled-in folder is the one the install rules put the libraries in,
// and a program in the package finds the drivers.ini of the package.
TEST(DriverPlaces, InstalledProgramAndLibrariesAgree) {
  const std::string priv = places::PrivateDriverFolder();
  EXPECT_EQ(priv.rfind("lib/", 0), 0u) << priv;
  EXPECT_EQ(priv.substr(priv.size() - 6), "/qr360") << priv;
  EXPECT_EQ(places::DriversIni(places::DriverFolder("/usr/bin", false)), "/etc/qr360/drivers.ini");
}

}  // namespace
