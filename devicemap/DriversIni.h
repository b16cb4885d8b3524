// Reading drivers.ini, the file that tells the serial drivers their devices:
// one section per driver library, key=value lines. Section and key names
// match without regard to case; ';' or '#' at a line's start or after a
// blank starts a comment; lines may end in LF, CR LF or CR alone.
//
// The file is read only if it is a regular file of at most 1 MB, looked at
// before it is opened (a link to /dev/zero or a FIFO cannot hang a program), and
// only if every line is at most 4 KiB long and holds no NUL (a path is never
// cut short at one). A file refused is read as empty; IniFault says why.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devicemap {

inline constexpr size_t kMostFileBytes = 1024 * 1024;
inline constexpr size_t kMostLineBytes = 4096;

// Why the file is refused, in Czech, without repeating any of its text; ""
// when it is read or missing.
std::string IniFault(const std::string& path);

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
