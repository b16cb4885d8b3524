// qr360-sim: a virtual QR-360 module on a pseudo-terminal and on UDP.
#include <cstdio>
#include <cstring>
#include <string>

#include "simulator/Server.h"
#include "simulator/StateFile.h"

namespace {

void Usage() {
  std::puts(
      "usage: qr360-sim [--state FILE] [--link PATH] [--udp ADDR:PORT | --no-udp]\n"
      "                 [--console FIFO] [--wire-time] [--echo]\n"
      "  --state FILE    configuration memory (EEPROM), created with factory values\n"
      "  --link PATH     symlink to the pseudo-terminal, e.g. for drivers.ini\n"
      "  --udp ADDR:PORT where the LAN converter listens (default 127.0.0.1:5000)\n"
      "  --console FIFO  a named pipe read as a second console\n"
      "  --wire-time     on the pty the reply's first byte comes after the request's\n"
      "                  wire time and the turnaround, the rest at the wire's pace; over\n"
      "                  UDP the reply comes after both frames' wire time\n"
      "  --echo          every request comes back before the reply (pty and UDP), as\n"
      "                  from an echoing two-wire RS-485 adapter\n"
      "Console commands are read from standard input; type help.");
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
        Usage();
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
    } else {
      Usage();
      return arg == "--help" ? 0 : 2;
    }
  }

  qr360sim::Memory memory;
  if (!qr360sim::LoadOrCreateState(statePath, memory)) {
    std::fprintf(stderr, "qr360-sim: cannot use state file %s\n", statePath.c_str());
    return 1;
  }
  qr360sim::Module module(memory);
  module.onMemoryChanged = [&statePath](const qr360sim::Memory& m) {
    if (!qr360sim::SaveState(statePath, m)) {
      std::fprintf(stderr, "qr360-sim: cannot write %s\n", statePath.c_str());
    }
  };
  qr360sim::Faults faults;
  qr360sim::Server server(module, faults, options);
  if (!server.Open()) return 1;
  server.Run();
  return 0;
}
