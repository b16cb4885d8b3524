// The virtual module's console on any lines. Properties: every answer is one
// the console knows ("ok", "konec", "chyba: ...", the help, the listing of
// "show" or the outputs of "dout"); an "unplug" that answers "ok" asks the
// server for a pause within its bounds, and nothing else does; the
// world it sets stays finite; and each voltage input on a plain voltage range
// reads what its terminals hold, saturated at the largest magnitude the reply
// can carry.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "driver/ValueEncodings.h"
#include "simulator/Console.h"
#include "simulator/Module.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using namespace qr360sim;

bool KnownAnswer(const std::string& line, const std::string& answer) {
  if (line.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return answer.empty();
  return answer == "ok" || answer == "konec" || answer.rfind("chyba: ", 0) == 0 ||
         answer == Console::Help() || answer.rfind("adresa ", 0) == 0 ||
         answer.rfind("výstupy ", 0) == 0;
}

bool IsUnplug(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  return in >> word && word == "unplug";
}

void CheckInputs(Module& m) {
  FUZZ_CHECK(std::isfinite(m.internalCelsius), "the internal temperature is a number");
  for (int n = 0; n < 6; ++n) {
    const AnalogInput& in = m.input(n);
    FUZZ_CHECK(std::isfinite(in.volts) && std::isfinite(in.amps) && std::isfinite(in.celsius) &&
                   std::isfinite(in.ohms),
               "every input holds a number");
    const int range = m.memory()[n] & 0x1F;
    if (range < 2 || range > 6) continue;
    // Read channel n at the active address.
    const auto reply = m.Handle(Request{m.ActiveAddress(), 0, static_cast<uint8_t>(n), {}});
    FUZZ_CHECK(reply.has_value(), "the module answers at its active address");
    if (reply->status != 0) continue;
    const int decimals = range <= 4 ? 5 : 4;
    const double largest = 8388607.0 / std::pow(10.0, decimals);
    const double expected = std::clamp(in.volts, -largest, largest);
    const double read = DecodeDecimal(reply->r[0], reply->r[1], reply->r[2], reply->r[3]);
    FUZZ_CHECK(std::fabs(read - expected) <= 0.51 / std::pow(10.0, decimals),
               "a voltage reads as set, saturated at the largest magnitude");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Module module;
  Faults faults;
  Console console(module, faults);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  int count = 0;
  for (std::string line; std::getline(lines, line) && count < 64; ++count) {
    const std::string answer = console.Execute(line);
    FUZZ_CHECK(KnownAnswer(line, answer), "the console gives one of its answers");
    const auto unplug = console.TakeUnplug();
    FUZZ_CHECK(unplug.has_value() == (IsUnplug(line) && answer == "ok"),
               "only an accepted unplug asks for one");
    FUZZ_CHECK(!unplug || (*unplug >= 0 && *unplug <= 600000), "an unplug's pause is bounded");
    CheckInputs(module);
    if (console.QuitRequested()) break;
  }
  return 0;
}
