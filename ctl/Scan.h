// The search of the bus: every address of a range at each of the given baud
// rates, one Identify command per address; a module that answers is asked for
// its whole identification.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct ScanFound {
  uint8_t address = 0;
  uint32_t baud = 0;
  QString ident;  // "QR-360   v.1.00"
};

struct ScanHooks {
  // Before each address: addresses done so far out of the total.
  std::function<void(int done, int total, uint8_t address, uint32_t baud)> progress;
  std::function<void(const ScanFound&)> found;
  // Asked before each address; true ends the scan there.
  std::function<bool()> stop;
};

struct ScanResult {
  std::vector<ScanFound> found;
  bool stopped = false;
  int32_t rateStatus = 0;  // the driver's status when a rate could not be set
};

ScanResult ScanBus(uint8_t kind, int32_t handle, const std::vector<uint8_t>& rateCodes,
                   int firstAddress, int lastAddress, const ScanHooks& hooks);
