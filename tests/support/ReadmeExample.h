// The drivers.ini example of the README, as a user copies it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadmeDriversIniExample() {
  std::ifstream in(QR360_SOURCE_DIR "/README.md");
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const auto start = text.find("```ini\n");
  if (start == std::string::npos) return {};
  const auto end = text.find("```", start + 7);
  return text.substr(start + 7, end - start - 7);
}
