// qr360-sim: a virtual QR-360 module on a pseudo-terminal and on UDP.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "simulator/Line.h"
#include "simulator/Server.h"
#include "simulator/SimTexts.h"
#include "simulator/StateFile.h"

namespace {

void Usage(std::FILE* to) {
  std::fputs(qr360sim::texts::kUsage, to);
  std::fputc('\n', to);
}

}  // namespace

// Returns 2 for a bad command line, 1 when the state file or the server cannot be opened, and 0
// after help or a finished run.
int main(int argc, char** argv) {
  qr360sim::ServerOptions options;
  std::string statePath = "qr360-sim.state";
  size_t count = 1;
  bool countGiven = false;
  std::vector<qr360sim::ModulePlace> places;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last without its value fails this test and ends up reported as unknown.
    const bool hasValue = i + 1 < argc;
    if (arg == "--state" && hasValue) {
      statePath = argv[++i];
    } else if (arg == "--link" && hasValue) {
      options.link = argv[++i];
    } else if (arg == "--udp" && hasValue) {
      const std::string v = argv[++i];
      const auto colon = v.rfind(':');
      if (colon == std::string::npos) {
        std::fprintf(stderr, "qr360-sim: %s%s\n", qr360sim::texts::kBadUdp, v.c_str());
        return 2;
      }
      options.udpAddress = v.substr(0, colon);
      options.udpPort = std::atoi(v.c_str() + colon + 1);
    } else if (arg == "--no-udp") {
      options.udpPort = -1;
    } else if (arg == "--console" && hasValue) {
      options.consolePipe = argv[++i];
    } else if (arg == "--modules" && hasValue) {
      const std::string v = argv[++i];
      const auto n = qr360sim::ParseModuleCount(v);
      if (!n) {
        std::fprintf(stderr, "qr360-sim: %s%s\n", qr360sim::texts::kBadModules, v.c_str());
        return 2;
      }
      count = *n;
      countGiven = true;
    } else if (arg == "--module" && hasValue) {
      const std::string v = argv[++i];
      const auto place = qr360sim::ParseModulePlace(v);
      if (!place) {
        std::fprintf(stderr, "qr360-sim: %s%s\n", qr360sim::texts::kBadModule, v.c_str());
        return 2;
      }
      places.push_back(*place);
    } else if (arg == "--wire-time") {
      options.wireTime = true;
    } else if (arg == "--echo") {
      options.echo = true;
    } else if (arg == "--help") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "qr360-sim: %s%s\n", qr360sim::texts::kBadOption, arg.c_str());
      Usage(stderr);
      return 2;
    }
  }

  if (countGiven && !places.empty()) {
    std::fprintf(stderr, "qr360-sim: %s\n", qr360sim::texts::kModulesAndModule);
    return 2;
  }
  // Each --module adds one place, so their number replaces the default of one module.
  if (!places.empty()) count = places.size();
  std::set<int> addresses;
  for (const auto& place : places) {
    // insert reports false in second when the address is already taken, which catches the
    // duplicate before any file is touched.
    if (!addresses.insert(place.address).second) {
      std::fprintf(stderr, "qr360-sim: %s%d\n", qr360sim::texts::kSameAddress, place.address);
      return 2;
    }
  }

  // The memories of the file, those of modules beyond the line's kept as they are.
  std::vector<qr360sim::Memory> stored;
  errno = 0;  // stays 0 where the file is there but its content is not a memory
  if (!qr360sim::LoadStates(statePath, stored)) {
    qr360sim::texts::SayError(qr360sim::texts::kStateFile + statePath + " nelze použít", errno);
    return 1;
  }
  const auto memories = qr360sim::LineMemories(stored, count, places);
  // The file as the module's memory is written: "nelze zapsat" ("cannot write") on failure.
  const auto save = [&statePath, &stored](const char* failure = " nelze zapsat") {
    if (qr360sim::SaveStates(statePath, stored)) return true;
    qr360sim::texts::SayError(qr360sim::texts::kStateFile + statePath + failure, errno);
    return false;
  };
  // Copied before the merge so that an unchanged file is not rewritten at start.
  const std::vector<qr360sim::Memory> before = stored;
  // Never shrinks: with three memories in the file and one module on the line, the copy replaces
  // the first and the other two stay.
  stored.resize(std::max(stored.size(), memories.size()));
  std::copy(memories.begin(), memories.end(), stored.begin());
  // A new file, a new module or an address from the command line is kept at once.
  if (stored != before && !save(" nelze použít")) return 1;
  qr360sim::Line line(memories);
  for (size_t i = 0; i < line.size(); ++i) {
    // The index is captured by value because the loop variable changes; stored and save are
    // captured by reference and outlive the line, being declared before it. The handlers are set
    // before the server opens, so no request can change a memory unsaved. stored must not be
    // resized to fewer entries from here on.
    line.at(i).module.onMemoryChanged = [&stored, &save, i](const qr360sim::Memory& m) {
      stored[i] = m;
      // A failure while running is only reported; the module keeps serving, and the next change
      // writes the whole file again.
      save();
    };
  }
  // The server keeps a reference to the line, which therefore has to be declared first and
  // destroyed last.
  qr360sim::Server server(line, options);
  if (!server.Open()) return 1;
  server.Run();
  return 0;
}
