// Names on a line of several modules: "12: Vstup 0" for a curve, the list of
// addresses in a title, and which modules fail in the status bar.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// "1, 5, 12".
QString AddressesText(const std::vector<uint8_t>& addresses);

// A channel's name as a curve of one module shows it ("Vstup 0"), or of one
// of several ("12: Vstup 0").
QString CurveName(int channel, uint8_t address, bool severalModules);

// What the status bar says of the modules whose last reading failed, each
// with its status line (" Modul neodpovídá"), in the order given: modules
// with the same text together, " Adresy 5, 12: Modul neodpovídá; adresa 7:
// Chybný kontrolní součet odpovědi". Empty when none fails.
QString FailingModulesLine(const std::vector<std::pair<uint8_t, QString>>& failing);

// Which modules of a line fail, kept from tick to tick for the status bar.
class TFailingModules {
 public:
  // The status bar's text after a module's reading: its own status line while
  // no module of the line fails, else FailingModulesLine of those failing, in
  // the order of addresses.
  QString After(uint8_t address, bool failed, const QString& statusLine,
                const std::vector<uint8_t>& addresses);
  void Clear() { failing_.clear(); }

 private:
  std::map<uint8_t, QString> failing_;
};
