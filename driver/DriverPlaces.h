// Where the driver libraries and drivers.ini are. Two layouts:
//  - side by side: the programs, the driver libraries and drivers.ini in one
//    folder (the build tree's bin/, a prefix installed with cmake --install,
//    moved or not);
//  - the Debian package: programs in <prefix>/bin, driver libraries in the
//    private folder <prefix>/lib/<triplet>/qr360, drivers.ini as a
//    configuration file in /etc/qr360 (<prefix>/etc/qr360 for a prefix other
//    than /usr).
// Standard C++ only: the binding and the driver libraries both use it.
#pragma once

#include <string>

namespace places {

// The package's private folder of the driver libraries relative to its
// prefix, "lib/<triplet>/qr360" (the triplet of this build).
std::string PrivateDriverFolder();

// The folder a program in programDir loads its driver libraries from: its own
// when they sit beside it (driversBeside), otherwise the package's private
// folder under the prefix whose bin/ holds the program; a program outside a
// bin/ folder keeps its own folder.
std::string DriverFolder(const std::string& programDir, bool driversBeside,
                         const std::string& privateFolder = PrivateDriverFolder());

// The drivers.ini of the driver libraries in driverFolder: beside them, or in
// the package's configuration folder when they sit in its private folder.
std::string DriversIni(const std::string& driverFolder,
                       const std::string& privateFolder = PrivateDriverFolder());

}  // namespace places
