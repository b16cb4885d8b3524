// qr360-sim: a virtual QR-360 module on a pseudo-terminal and on UDP.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "simulator/Server.h"
#include "simulator/SimTexts.h"
#include "simulator/StateFile.h"

namespace {

void Usage(std::FILE* to) {
  std::fputs(qr360sim::texts::kUsage, to);
  std::fputc('\n', to);
}

}  // namespace

int main(int argc, char** argv) {
  qr360sim::ServerOptions options;
  std::string statePath = "qr360-sim.state";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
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

  qr360sim::Memory memory;
  errno = 0;  // stays 0 where the file is there but its content is not a memory
  if (!qr360sim::LoadOrCreateState(statePath, memory)) {
    qr360sim::texts::SayError(qr360sim::texts::kStateFile + statePath + " nelze použít", errno);
    return 1;
  }
  qr360sim::Module module(memory);
  module.onMemoryChanged = [&statePath](const qr360sim::Memory& m) {
    if (!qr360sim::SaveState(statePath, m)) {
      qr360sim::texts::SayError(qr360sim::texts::kStateFile + statePath + " nelze zapsat", errno);
    }
  };
  qr360sim::Faults faults;
  qr360sim::Server server(module, faults, options);
  if (!server.Open()) return 1;
  server.Run();
  return 0;
}
