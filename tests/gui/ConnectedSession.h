// The virtual module every picture of the windows is taken against: qr360-sim
// started with a module at address 12, 115200 Bd, some configuration and live
// values, and the driver libraries' COM1 pointed at its pseudo-terminal.
#pragma once

#include <QTemporaryDir>
#include <string>

#include "tests/support/SimProcess.h"

class ConnectedSession {
 public:
  static constexpr int kAddress = 12;
  static constexpr int kRateIndex = 8;  // 115200 Bd in the rate lists
  static constexpr int kComPort = 1;

  ConnectedSession();
  ~ConnectedSession();
  ConnectedSession(const ConnectedSession&) = delete;
  ConnectedSession& operator=(const ConnectedSession&) = delete;

  // The module runs and answers on COM1.
  bool Ready() const { return ready_; }
  // A console line of the virtual module; true when it answered "ok".
  bool Command(const std::string& line) { return sim_.Command(line) == "ok"; }

 private:
  QTemporaryDir dir_;
  SimProcess sim_;
  bool ready_ = false;
};
