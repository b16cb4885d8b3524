// The console of a line of modules: "@ADDR command" runs a module's console
// command on the module at that active address, a command without "@" goes to
// the first module; "moduly" lists the line.
#pragma once

#include <optional>
#include <string>

#include "simulator/Line.h"

namespace qr360sim {

class LineConsole {
 public:
  explicit LineConsole(Line& line) : line_(line) {}
  // Runs one command line; returns the answer to print ("ok", a listing or "chyba: ...").
  std::string Execute(const std::string& line);
  // "quit" given to any module's console ends the line.
  bool QuitRequested() const;
  // An "unplug MS" given to any module's console, once: the converter is the line's.
  std::optional<int> TakeUnplug();
  static std::string Help();

 private:
  Line& line_;
};

}  // namespace qr360sim
