// The line console of the virtual module: what the outside world does to the
// module (terminals, input levels, status bits, power) and faults on the bus.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "simulator/Module.h"

namespace qr360sim {

// Faults applied to the module's next replies, in this order: drop, corrupt,
// noise, delay.
struct Faults {
  int drop = 0;         // replies not sent
  int corrupt = 0;      // replies sent with a damaged byte
  int noise = 0;        // replies with a stray byte before them
  int delayCount = 0;   // replies held back ...
  int delayMs = 0;      // ... by this long
  bool silent = false;  // cut off the line: hears and answers nothing until switched back
};

class Console {
 public:
  Console(Module& module, Faults& faults) : module_(module), faults_(faults) {}
  // Runs one command line; returns the answer to print ("ok", a listing or "chyba: ...").
  std::string Execute(const std::string& line);
  bool QuitRequested() const { return quit_; }
  // The milliseconds of an "unplug MS" not yet carried out by the server, once.
  std::optional<int> TakeUnplug() { return std::exchange(unplugMs_, std::nullopt); }
  static std::string Help();

 private:
  Module& module_;
  Faults& faults_;
  bool quit_ = false;
  std::optional<int> unplugMs_;
};

}  // namespace qr360sim
