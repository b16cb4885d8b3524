// The test jig's loopback: wires from digital outputs to digital inputs, so
// that a wired input's level is the level of its output's terminal. The
// console sets it: "loop OUT IN" wires one pair, "loop MASK" wires output n to
// input n for every bit n of the mask, "loop off" takes every wire away.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qr360sim {

class Loopback {
 public:
  Loopback() { source_.fill(-1); }
  // The levels at the input terminals: a wired input's from its output's
  // terminal, the others as given.
  uint32_t Levels(uint32_t inputLevels, uint32_t outputTerminals) const;
  // Runs the console's "loop" command (its words, "loop" first); "ok" or
  // empty for words it does not take.
  std::string Command(const std::vector<std::string>& words);

 private:
  std::array<int, 32> source_;  // for each input, the output wired to it, -1 for none
};

}  // namespace qr360sim
