// The drivers.ini look-up on any file. Property: a value found never holds a
// line break and never begins or ends with a blank, whatever the file, and
// the same look-up gives the same answer twice. The names looked up are the
// sections and keys the file itself seems to have, raw and trimmed, and the
// names the drivers use.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "devicemap/DriversIni.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

void CheckValue(const std::optional<std::string>& value) {
  if (!value) return;
  FUZZ_CHECK(value->find_first_of("\r\n") == std::string::npos, "no line break in a value");
  FUZZ_CHECK(value->empty() || (!Blank(value->front()) && !Blank(value->back())),
             "no blank at either end of a value");
}

std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// drivers.ini in a directory of its own, removed at exit.
struct Scratch {
  Scratch() {
    char name[] = "/tmp/qr360-lookup-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(name) != nullptr, "scratch directory made");
    dir = name;
    path = dir + "/drivers.ini";
  }
  ~Scratch() {
    unlink(path.c_str());
    rmdir(dir.c_str());
  }
  std::string dir, path;
};

void Add(std::vector<std::string>& names, const std::string& name) {
  if (names.size() < 16) {
    names.push_back(name);
    names.push_back(Trimmed(name));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Scratch scratch;
  const std::string& path = scratch.path;
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }

  // Names from the file: what stands between '[' and ']' and before '='
  // on each piece between line ends of any kind.
  std::vector<std::string> sections = {"ZCOM380", "ZKD380", "ZKD1380", "ZVH1380", ""};
  std::vector<std::string> keys = {"COM1", "300", "device", ""};
  size_t start = 0;
  while (start <= text.size() && (sections.size() < 16 || keys.size() < 16)) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(start, end - start);
    const auto open = piece.find('['), close = piece.find(']');
    if (open != std::string::npos && close != std::string::npos && open < close) {
      Add(sections, piece.substr(open + 1, close - open - 1));
    }
    if (const auto eq = piece.find('='); eq != std::string::npos) Add(keys, piece.substr(0, eq));
    start = end + 1;
  }
  for (const std::string& section : sections) {
    for (const std::string& key : keys) {
      const auto value = devicemap::IniValue(path, section, key);
      CheckValue(value);
      FUZZ_CHECK(value == devicemap::IniValue(path, section, key),
                 "the same look-up, the same answer");
    }
  }
  return 0;
}
