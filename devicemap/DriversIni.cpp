#include "devicemap/DriversIni.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "devicemap/DriversIniTexts.h"

namespace devicemap {
namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string Formatted(const char* format, size_t number) {
  char text[160];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

// The lines of a file whose lines end in LF, CR LF or CR alone (a carriage
// return never stays inside a value); fault says why there are none.
std::vector<std::string> ReadLines(const std::string& path, std::string& fault) {
  fault.clear();
  std::vector<std::string> lines;
  // Looked at before it is opened: only a regular file is opened at all, so
  // that a FIFO or a device under the name cannot hold the reader.
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    if (error == std::errc::permission_denied) {
      fault = texts::devicemap::kNoPermission;
    } else if (error && error != std::errc::no_such_file_or_directory &&
               error != std::errc::not_a_directory) {
      fault = Formatted(texts::devicemap::kCannotRead, static_cast<size_t>(error.value()));
    }
    return lines;
  }
  if (!std::filesystem::is_regular_file(status)) {
    fault = texts::devicemap::kNotRegular;
    return lines;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fault = texts::devicemap::kNoPermission;
    return lines;
  }
  // At most one byte more than allowed is read, should the file have grown.
  const auto size = std::filesystem::file_size(path, error);
  std::string content(std::min<uintmax_t>(error ? 0 : size, kMostFileBytes) + 1, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<size_t>(in.gcount()));
  if (content.size() > kMostFileBytes) fault = texts::devicemap::kTooLarge;
  // Grown since it was looked at: the rest is read as well, up to the limit.
  for (char c; fault.empty() && in.get(c);) {
    content += c;
    if (content.size() > kMostFileBytes) fault = texts::devicemap::kTooLarge;
  }
  if (!fault.empty()) return lines;
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (line.size() > kMostLineBytes)
      fault = Formatted(texts::devicemap::kLineTooLong, lines.size() + 1);
    if (line.find('\0') != std::string::npos)
      fault = Formatted(texts::devicemap::kNulInLine, lines.size() + 1);
    if (!fault.empty()) return {};
    lines.push_back(std::move(line));
    start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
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

std::string IniFault(const std::string& path) {
  std::string fault;
  ReadLines(path, fault);
  return fault;
}

std::vector<std::pair<std::string, std::string>> IniSection(const std::string& path,
                                                            const std::string& section) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string fault;
  bool inside = false;
  for (std::string line : ReadLines(path, fault)) {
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
