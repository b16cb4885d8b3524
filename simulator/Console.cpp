/*
 * Carries out one typed line on the simulated module and returns the text to show for it. The line
 * is split into words and runs down a chain of conditions, where most commands are taken only with
 * the right number of words and with numbers in range; what no branch takes ends in the common
 * error answer. Module commands change the module at once, fault commands set the shared fault
 * settings, and quit and unplug only store a value in the console itself.
 */
#include "simulator/Console.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace qr360sim {
namespace {

// The whole word must be used up, so "5V" is refused although it starts with a number. stod throws
// for text without a number or out of range, and the catch turns that into false.
bool Number(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    // "inf" and "nan" parse but are no value a terminal can have.
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Base 0 lets the prefix choose: "0x10" is 16, and a leading zero means octal, so "010" is 8. The
// output may be overwritten even when the result is false, so it counts only after true.
bool Integer(const std::string& text, long long lo, long long hi, long long& out) {
  try {
    size_t used = 0;
    out = std::stoll(text, &used, 0);
    return used == text.size() && out >= lo && out <= hi;
  } catch (...) {
    return false;
  }
}

}  // namespace

// This text is kept by hand and not derived from the branches of Execute, so a new or changed
// command has to be entered in both.
std::string Console::Help() {
  return "příkazy:\n"
         "  volt N V      napětí V na napěťových svorkách analogového vstupu N (0..5)\n"
         "  ma N I        proud I v mA na proudových svorkách vstupu N\n"
         "  short N       zkrat vstupu N (0 V, 0 mA)\n"
         "  temp N C      teplota čidla vstupu N ve stupních Celsia\n"
         "  ohm N R       odpor na vstupu N v ohmech\n"
         "  itemp C       vnitřní teplota modulu\n"
         "  ainerror G O  nekalibrovaná chyba analogového vstupu na napěťových a\n"
         "                proudových rozsazích: surová = skutečná x G + O (O v mV nebo uA)\n"
         "  din MASKA     úrovně DIN0..DIN31 jako 32bitové číslo (0x... šestnáctkově)\n"
         "  din N 0|1     úroveň jednoho digitálního vstupu\n"
         "  status MASKA  nastaví stavový registr\n"
         "  loop OUT IN   zkušební přípravek: výstup OUT propojen na vstup IN (0..31)\n"
         "  loop MASKA    propojí výstup n na vstup n pro každý bit n masky\n"
         "  loop off      odpojí všechna propojení výstupů na vstupy\n"
         "  reg R V       nastaví konfigurační registr R (0..63) na V\n"
         "  power         vypnout a zapnout: nová adresa, rychlost a kalibrace začnou platit\n"
         "  drop N        na příštích N požadavků neodpovídat\n"
         "  corrupt N     poškodit příštích N odpovědí\n"
         "  noise N       před každou z příštích N odpovědí poslat bajt navíc\n"
         "  silent on|off modul odpojen od vedení: nic neslyší a neodpovídá / zase ano\n"
         "  delay MS [N]  zdržet příštích N odpovědí (výchozí 1) o MS milisekund\n"
         "  dout          stav DOUT0..DOUT31: jak jsou nastaveny a na svorkách po negaci\n"
         "  unplug MS     vytáhnout převodník: pseudoterminál se zavře (ovladač vidí\n"
         "                zavěšení linky); po MS ms se pod cestou --link objeví nový\n"
         "  show          aktivní adresa a rychlost, výstupy, paměť\n"
         "  quit          ukončit virtuální modul";
}

std::string Console::Execute(const std::string& line) {
  // Extraction skips white space of any length, so a blank line gives no words and an empty answer
  // instead of an error.
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  if (w.empty()) return "";
  const std::string& cmd = w[0];
  // The conditions below fill these while they are tested. A branch may use only what its own
  // condition has parsed, since an earlier failed test can leave a value behind.
  long long n = 0, v = 0;
  double x = 0;
  const auto bad = [&] { return "chyba: neplatný příkaz: " + line + " (viz help)"; };

  if (cmd == "help") return Help();
  if (cmd == "quit" || cmd == "exit") {
    quit_ = true;
    return "konec";
  }
  if (cmd == "power" && w.size() == 1) {
    module_.PowerCycle();
    return "ok";
  }
  if ((cmd == "volt" || cmd == "ma" || cmd == "temp" || cmd == "ohm") && w.size() == 3) {
    // Both numbers are checked before the input is touched, so a refused line changes nothing.
    if (!Integer(w[1], 0, 5, n) || !Number(w[2], x)) return bad();
    AnalogInput& a = module_.input(static_cast<int>(n));
    if (cmd == "volt") a.volts = x;
    // Typed in mA and stored in amperes: 20 becomes 0.02.
    if (cmd == "ma") a.amps = x / 1000.0;
    if (cmd == "temp") a.celsius = x;
    if (cmd == "ohm") a.ohms = x;
    return "ok";
  }
  if (cmd == "short" && w.size() == 2) {
    if (!Integer(w[1], 0, 5, n)) return bad();
    // Only voltage and current go to zero; the input's temperature and resistance keep their
    // values.
    module_.input(static_cast<int>(n)).volts = 0;
    module_.input(static_cast<int>(n)).amps = 0;
    return "ok";
  }
  if (cmd == "ainerror" && w.size() == 3) {
    double offset = 0;
    // The gain must be above zero, while the offset may be any finite number, negative ones
    // included.
    if (!Number(w[1], x) || !Number(w[2], offset) || !(x > 0)) return bad();
    module_.ainErrorGain = x;
    module_.ainErrorOffset = offset;
    return "ok";
  }
  if (cmd == "itemp" && w.size() == 2 && Number(w[1], x)) {
    module_.internalCelsius = x;
    return "ok";
  }
  // The number of words tells the two forms apart: "din 5" sets the whole mask to 5, so DIN0 and
  // DIN2 are high and the rest low, while "din 5 1" raises DIN5 alone.
  if (cmd == "din" && w.size() == 2 && Integer(w[1], 0, 0xFFFFFFFFLL, v)) {
    module_.dinLevels = static_cast<uint32_t>(v);
    return "ok";
  }
  if (cmd == "din" && w.size() == 3 && Integer(w[1], 0, 31, n) && Integer(w[2], 0, 1, v)) {
    // The 1 is unsigned so that the shift by 31 stays within the type.
    const uint32_t bit = 1u << n;
    module_.dinLevels = v ? (module_.dinLevels | bit) : (module_.dinLevels & ~bit);
    return "ok";
  }
  if (cmd == "loop") {
    // The loopback gets all the words and checks them itself; an empty answer means it refused
    // them.
    const std::string answer = module_.loopback.Command(w);
    return answer.empty() ? bad() : answer;
  }
  if (cmd == "status" && w.size() == 2 && Integer(w[1], 0, 0xFFFFFFFFLL, v)) {
    module_.status = static_cast<uint32_t>(v);
    return "ok";
  }
  // The limits 63 and 255 keep both values within a byte, so the casts below lose nothing.
  if (cmd == "reg" && w.size() == 3 && Integer(w[1], 0, 63, n) && Integer(w[2], 0, 255, v)) {
    module_.Poke(static_cast<uint8_t>(n), static_cast<uint8_t>(v));
    return "ok";
  }
  // The nested choice yields the counter itself, so the assignment writes to the chosen one. It
  // replaces the old count: "drop 3" after "drop 5" leaves 3, and 0 cancels the fault.
  if ((cmd == "drop" || cmd == "corrupt" || cmd == "noise") && w.size() == 2 &&
      Integer(w[1], 0, 1000000, n)) {
    (cmd == "drop"      ? faults_.drop
     : cmd == "corrupt" ? faults_.corrupt
                        : faults_.noise) = static_cast<int>(n);
    return "ok";
  }
  if (cmd == "silent" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
    faults_.silent = w[1] == "on";
    return "ok";
  }
  // The count is parsed only when a third word is there: "delay 200" holds back one reply by 200
  // ms, "delay 200 5" five of them.
  if (cmd == "delay" && (w.size() == 2 || w.size() == 3) && Integer(w[1], 0, 60000, v) &&
      (w.size() == 2 || Integer(w[2], 0, 1000000, n))) {
    faults_.delayMs = static_cast<int>(v);
    faults_.delayCount = w.size() == 3 ? static_cast<int>(n) : 1;
    return "ok";
  }
  if (cmd == "unplug" && w.size() == 2 && Integer(w[1], 0, 600000, v)) {
    // Only the time is noted here; this method neither closes the line nor waits.
    unplugMs_ = static_cast<int>(v);
    return "ok";
  }
  if (cmd == "dout" && w.size() == 1) {
    // Channel 31 first, as a 32-bit number reads; a space between bytes.
    const auto bits = [](uint32_t v) {
      std::string s;
      for (int n = 31; n >= 0; --n) {
        s += (v >> n) & 1 ? '1' : '0';
        // Spaces follow channels 24, 16 and 8, and the test for n > 0 keeps one off the end:
        // 0x80000001 gives "10000000 00000000 00000000 00000001".
        if (n % 8 == 0 && n > 0) s += ' ';
      }
      return s;
    };
    return "výstupy " + bits(module_.DoutLogical()) + ", svorky " + bits(module_.DoutTerminals()) +
           " (DOUT31..DOUT0)";
  }
  if (cmd == "show" && w.size() == 1) {
    std::ostringstream out;
    // The int conversion makes a byte print as a number and not as a character. std::hex stays in
    // force on the stream, so std::dec has to come before the memory, which is listed in decimal.
    out << "adresa " << int(module_.ActiveAddress()) << ", " << module_.ActiveBaud() << " Bd"
        << ", výstupy 0x" << std::hex << module_.DoutLogical() << ", stav 0x" << module_.status
        << std::dec << "\npaměť:";
    for (size_t r = 0; r < module_.memory().size(); ++r) {
      // A new row starts at every 16th register, labelled with its index: 0, 16, 32 and so on.
      if (r % 16 == 0) out << "\n  " << r << ":";
      out << ' ' << int(module_.memory()[r]);
    }
    return out.str();
  }
  // Reached by unknown commands and also by known ones whose word count or values did not fit
  // their branch.
  return bad();
}

}  // namespace qr360sim
