/*
 * Keeps one source output per input, so an output may feed several inputs but a new wire to an
 * input replaces its old one. Command changes the wires and Levels applies them to the levels it
 * is given.
 */
#include "simulator/Loopback.h"

namespace qr360sim {
namespace {

bool Unsigned(const std::string& text, unsigned long long most, unsigned long long& out) {
  try {
    size_t used = 0;
    // stoull would accept "-1" and wrap it to a huge number, so signs are refused first.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    out = std::stoull(text, &used, 0);
    return used == text.size() && out <= most;
  } catch (...) {
    return false;
  }
}

}  // namespace

uint32_t Loopback::Levels(uint32_t inputLevels, uint32_t outputTerminals) const {
  uint32_t levels = inputLevels;
  for (int in = 0; in < 32; ++in) {
    if (source_[in] < 0) continue;
    const uint32_t bit = 1u << in;
    levels = (outputTerminals >> source_[in]) & 1 ? levels | bit : levels & ~bit;
  }
  return levels;
}

std::string Loopback::Command(const std::vector<std::string>& w) {
  unsigned long long a = 0, b = 0;
  if (w.size() == 2 && w[1] == "off") {
    source_.fill(-1);
  } else if (w.size() == 2 && Unsigned(w[1], 0xFFFFFFFFull, a)) {
    // Mask 5 wires inputs 0 and 2; wires outside the mask stay.
    for (int n = 0; n < 32; ++n) {
      if (a >> n & 1) source_[n] = n;
    }
  } else if (w.size() == 3 && Unsigned(w[1], 31, a) && Unsigned(w[2], 31, b)) {
    source_[b] = static_cast<int>(a);
  } else {
    return {};
  }
  return "ok";
}

}  // namespace qr360sim
