/*
 * Turns command-line text into configuration memories and builds the stations that run on them.
 * The parsers answer nullopt for text they refuse. LineMemories first fills the line up to count
 * and then lets the places overwrite addresses and rates, so a place wins over a stored memory.
 * Each module reads its memory when constructed, so these values are active from the start.
 */
#include "simulator/Line.h"

#include <algorithm>
#include <cstdlib>

namespace qr360sim {
namespace {

// A decimal number of digits only, within [0, most].
std::optional<unsigned long> Decimal(const std::string& text, unsigned long most) {
  // Nine digits at most keep strtoul from overflowing, even where unsigned long has 32 bits.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const unsigned long v = std::strtoul(text.c_str(), nullptr, 10);
  if (v > most) return std::nullopt;
  return v;
}

}  // namespace

Line::Line(const std::vector<Memory>& memories) {
  // A console holds references to its own station's module and faults, so a station must never
  // move; the pointers may.
  for (const Memory& m : memories) stations_.push_back(std::make_unique<Station>(m));
}

Station* Line::AtAddress(uint8_t address) {
  for (auto& s : stations_)
    if (s->module.ActiveAddress() == address) return s.get();
  return nullptr;
}

std::optional<ModulePlace> ParseModulePlace(const std::string& text) {
  const auto colon = text.find(':');
  const auto address = Decimal(text.substr(0, colon), 255);
  if (!address) return std::nullopt;
  ModulePlace place{static_cast<uint8_t>(*address), std::nullopt};
  if (colon == std::string::npos) return place;
  const auto baud = Decimal(text.substr(colon + 1), 115200);
  // Codes are tried from 0 until BaudOfCode gives 0: "12:57600" ends with code 7, while "12:" or
  // an unlisted rate gives nullopt.
  for (uint8_t code = 0; baud && BaudOfCode(code) != 0; ++code) {
    if (BaudOfCode(code) != *baud) continue;
    place.rateCode = code;
    return place;
  }
  return std::nullopt;
}

std::optional<size_t> ParseModuleCount(const std::string& text) {
  const auto n = Decimal(text, 256);
  if (!n || *n == 0) return std::nullopt;
  return *n;
}

std::vector<Memory> LineMemories(const std::vector<Memory>& stored, size_t count,
                                 const std::vector<ModulePlace>& places) {
  std::vector<Memory> line(stored.begin(), stored.begin() + std::min(stored.size(), count));
  // With two memories stored and count 3, the new module gets address 3. The 256th gets 256 cast
  // to a byte, which is 0.
  while (line.size() < count) {
    Memory m = Module::FactoryMemory();
    // One module alone is the factory's; on a line of several each has its own address.
    if (count > 1) m[reg::kAddress] = static_cast<uint8_t>(line.size() + 1);
    line.push_back(m);
  }
  for (size_t i = 0; i < places.size() && i < line.size(); ++i) {
    line[i][reg::kAddress] = places[i].address;
    if (places[i].rateCode) line[i][reg::kBaudCode] = *places[i].rateCode;
  }
  return line;
}

}  // namespace qr360sim
