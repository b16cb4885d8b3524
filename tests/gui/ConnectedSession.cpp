#include "tests/gui/ConnectedSession.h"

#include "driver/Zxxx380.h"

ConnectedSession::ConnectedSession() : sim_(dir_.path().toStdString()) {
  if (!sim_.Started()) return;
  // Registers first (the address and rate take effect at the power cycle),
  // then the terminals, which a power cycle leaves as they are.
  for (const char* line :
       {"reg 63 12", "reg 62 8", "reg 0 5", "reg 31 129", "reg 32 5", "reg 35 128", "reg 33 0",
        "reg 36 0", "reg 39 0", "reg 42 15", "reg 34 0", "reg 37 0", "reg 40 255", "reg 43 0",
        "power", "volt 0 -0.61725", "itemp 23.4", "din 0xFF008001", "status 0x80000072"}) {
    if (!Command(line)) return;
  }
  SetDriverDirectory(
      PrepareDriverDirectory(dir_.path().toStdString(), "[ZCOM380]\nCOM1=" + sim_.Pty() + "\n"));
  ready_ = true;
}

ConnectedSession::~ConnectedSession() {
  SetDriverDirectory("");
}
