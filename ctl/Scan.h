// The search of the bus: every address of a range at each of the given baud
// rates, one Identify command per address with a short wait for the reply;
// a module that answers is identified again with the normal reply window
// before it counts as found. A good frame that is not the reply (a module
// answering after its short wait, heard at the next address) has the previous
// address identified again with the normal window.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/ModuleAccess.h"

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

inline constexpr int kDefaultScanWaitMs = 10;

struct ScanOptions {
  // The module's turnaround in ms: each address waits both frames' wire time
  // and this long for the reply.
  int waitMs = kDefaultScanWaitMs;
  bool first = false;                  // stop at the first module found
  ExchangeRetries* retries = nullptr;  // for the identification with the normal window
};

struct ScanResult {
  std::vector<ScanFound> found;
  bool stopped = false;
  int32_t rateStatus = 0;  // the driver's status when a rate could not be set
  bool shortWait = true;   // false: the driver refused the short wait, the normal one was used
};

// The rate codes a scan tries: the settings' rate, and with allRates the
// other eight in the order a module is most likely found at (9600, 19200,
// 115200, 57600, 38400, 4800, 2400, 1200, 600 Bd).
std::vector<uint8_t> ScanRateOrder(uint8_t settingsRateCode, bool allRates);

// What a scan over rateCodes, perRate addresses at each, still needs once
// done addresses are behind it: the addresses left at each rate, each at the
// cost of a silent address there (ScanSilentAddressMicros), in microseconds.
int64_t ScanTimeLeftMicros(const std::vector<uint8_t>& rateCodes, int perRate, int done, int waitMs,
                           bool serialLine);

ScanResult ScanBus(uint8_t kind, int32_t handle, const std::vector<uint8_t>& rateCodes,
                   int firstAddress, int lastAddress, const ScanOptions& options,
                   const ScanHooks& hooks);

// Sets the driver to a rate with a scan's short reply window (SetConfig's
// fourth value 3, the turnaround in ms as its timing value); the driver's status.
int32_t ConfigureScanRate(uint8_t kind, int32_t handle, uint8_t rateCode, int waitMs);
