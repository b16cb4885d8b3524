// Reading drivers.ini, the file that tells the serial drivers their devices:
// one section per driver library, key=value lines. Section and key names
// match without regard to case; ';' or '#' at a line's start or after a
// blank starts a comment; lines may end in LF, CR LF or CR alone.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devicemap {

// The key=value pairs of one section of a file, in file order, keys as
// written, blanks around names and values dropped.
std::vector<std::pair<std::string, std::string>> IniSection(const std::string& path,
                                                            const std::string& section);

// The value of the section's first key of that name.
std::optional<std::string> IniValue(const std::string& path, const std::string& section,
                                    const std::string& key);

// Names compared as drivers.ini compares them: without regard to (ASCII) case.
bool SameName(const std::string& a, const std::string& b);

}  // namespace devicemap
