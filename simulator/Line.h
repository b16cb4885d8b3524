// Several virtual modules on one line: each with its own configuration memory,
// world and faults, answering only at its own active address (and, on a
// serial line, its own rate).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulator/Console.h"
#include "simulator/Module.h"

namespace qr360sim {

struct Station {
  explicit Station(const Memory& memory) : module(memory) {}
  Module module;
  Faults faults;
  Console console{module, faults};
};

class Line {
 public:
  // One module per memory, in this order; the first is the one the console's
  // commands without an address go to.
  explicit Line(const std::vector<Memory>& memories);
  size_t size() const { return stations_.size(); }
  Station& at(size_t i) { return *stations_.at(i); }
  const Station& at(size_t i) const { return *stations_.at(i); }
  // The first module whose active address this is; nullptr when none.
  Station* AtAddress(uint8_t address);

 private:
  std::vector<std::unique_ptr<Station>> stations_;
};

// Where a module of the command line sits: "12" or "12:57600".
struct ModulePlace {
  uint8_t address = 0;
  std::optional<uint8_t> rateCode;  // the rate's code (register 62); none: the memory's
};
std::optional<ModulePlace> ParseModulePlace(const std::string& text);
// The number of modules of --modules: 1 to 256.
std::optional<size_t> ParseModuleCount(const std::string& text);

// The memories of a line of count modules: those stored are kept, a module the
// store does not hold yet starts from the factory memory at the address of its
// position (1, 2, ...); then each given place's address and rate are written
// into the memory of the module in that position.
std::vector<Memory> LineMemories(const std::vector<Memory>& stored, size_t count,
                                 const std::vector<ModulePlace>& places);

}  // namespace qr360sim
