// Where a serial driver finds its device: drivers.ini beside the library (or
// the installed package's, see driver/DriverPlaces), one section per library,
// or the platform's usual device names.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zdrv {

// Value of a key in this library's drivers.ini (section and key names
// without regard to case).
std::optional<std::string> DriversIniValue(const std::string& section, const std::string& key);

// A key of the section whose hexadecimal value equals number ("300" for 0x300).
std::optional<std::string> DriversIniHexKey(const std::string& section, unsigned number);

// The key=value pairs of one section of a given file, in file order, keys as
// written: the section's name without regard to case; comments (';' or '#' at
// a line's start or after a blank) and blanks around names and values dropped.
std::vector<std::pair<std::string, std::string>> IniSection(const std::string& path,
                                                            const std::string& section);

// Plain INI look-up in a given file (the first of the section's keys of that
// name, without regard to case).
std::optional<std::string> IniValue(const std::string& path, const std::string& section,
                                    const std::string& key);

std::string ComKey(int port);                             // "COM<port>"
std::string DefaultComDevice(int port);                   // /dev/ttyS<port-1>
std::optional<std::string> FirstUsbSerialDevice();        // first /dev/ttyUSB*
std::optional<std::string> TtyWithIoPort(unsigned base);  // /sys/class/tty/*/port

}  // namespace zdrv
