// Where a serial driver finds its device: drivers.ini beside the library (or
// the installed package's, see driver/DriverPlaces), one section per library
// (read by devicemap/), or the platform's usual device names.
#pragma once

#include <optional>
#include <string>

namespace zdrv {

// The path of the driver library this code runs in ("" when unknown), and
// its folder ("." when unknown).
std::string LibraryFile();
std::string LibraryDirectory();

// The drivers.ini of this library (driver/DriverPlaces decides where).
std::string DriversIniPath();

// Value of a key in this library's drivers.ini (section and key names
// without regard to case).
std::optional<std::string> DriversIniValue(const std::string& section, const std::string& key);

// A key of the section whose hexadecimal value equals number ("300" for 0x300).
std::optional<std::string> DriversIniHexKey(const std::string& section, unsigned number);

std::string ComKey(int port);                             // "COM<port>"
std::string DefaultComDevice(int port);                   // /dev/ttyS<port-1>
std::optional<std::string> FirstUsbSerialDevice();        // first /dev/ttyUSB*
std::optional<std::string> TtyWithIoPort(unsigned base);  // /sys/class/tty/*/port

}  // namespace zdrv
