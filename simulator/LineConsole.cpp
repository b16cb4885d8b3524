/*
 * Routes each console line to the console of one module, or answers it here when it concerns the
 * whole line. Only the first word is examined for this; the chosen console parses the command
 * itself. Quit and unplug requests stay in the module consoles and are gathered from all of them.
 */
#include "simulator/LineConsole.h"

#include <sstream>

#include "simulator/SimTexts.h"

namespace qr360sim {

std::string LineConsole::Help() {
  return Console::Help() +
         "\n"
         "  @ADR příkaz   příkaz pro modul s aktivní adresou ADR (např. @12 volt 0 4.5);\n"
         "                bez @ platí pro první modul vedení\n"
         "  moduly        moduly na vedení: aktivní adresa, rychlost, odpojen";
}

std::string LineConsole::Execute(const std::string& line) {
  std::istringstream in(line);
  std::string first;
  in >> first;
  if (first == "help") return Help();
  // "moduly" followed by more words is not taken here and goes on to the first module's console.
  if (first == "moduly" && (in >> std::ws).eof()) {
    std::string list;
    for (size_t i = 0; i < line_.size(); ++i) {
      const Station& s = line_.at(i);
      list += (i ? "\n" : "") + texts::ActiveLine(s.module.ActiveAddress(), s.module.ActiveBaud()) +
              (s.faults.silent ? ", odpojen" : "");
    }
    return list;
  }
  if (first.size() < 2 || first[0] != '@') return line_.at(0).console.Execute(line);
  const std::string digits = first.substr(1);
  // 256 stands for an invalid address and stays when the digits are refused; three digits at most
  // keep stoul from throwing.
  unsigned long address = 256;
  if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 3)
    address = std::stoul(digits);
  if (address > 255) return "chyba: neplatná adresa: " + first + " (viz help)";
  Station* station = line_.AtAddress(static_cast<uint8_t>(address));
  if (!station) return "chyba: na adrese " + digits + " není žádný modul (viz moduly)";
  // Stays empty when nothing follows the address, as in "@12".
  std::string rest;
  std::getline(in >> std::ws, rest);
  if (rest.empty()) return "chyba: neplatný příkaz: " + line + " (viz help)";
  return station->console.Execute(rest);
}

bool LineConsole::QuitRequested() const {
  for (size_t i = 0; i < line_.size(); ++i)
    if (line_.at(i).console.QuitRequested()) return true;
  return false;
}

std::optional<int> LineConsole::TakeUnplug() {
  std::optional<int> ms;
  // Every console is emptied, so no request is left for a later call; if several wait, the last in
  // line order wins.
  for (size_t i = 0; i < line_.size(); ++i)
    if (const auto m = line_.at(i).console.TakeUnplug()) ms = m;
  return ms;
}

}  // namespace qr360sim
