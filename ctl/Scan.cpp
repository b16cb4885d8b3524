#include "ctl/Scan.h"

#include <algorithm>

#include "connection/Inicializace.h"
#include "driver/ValueEncodings.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"

int32_t ConfigureScanRate(uint8_t kind, int32_t handle, uint8_t rateCode, int waitMs) {
  return DriverSetConfig(kind, handle, static_cast<int32_t>(BaudCodeToRate(rateCode)), waitMs,
                         kSetConfigScanMode);
}

std::vector<uint8_t> ScanRateOrder(uint8_t settingsRateCode, bool allRates) {
  // The factory rate and its neighbours first, the fast rates of newer
  // installations next, the slow ones of long old lines last.
  constexpr uint8_t kLikely[] = {4, 5, 8, 7, 6, 3, 2, 1, 0};
  std::vector<uint8_t> codes{settingsRateCode};
  if (!allRates) return codes;
  for (uint8_t code : kLikely) {
    if (code != settingsRateCode) codes.push_back(code);
  }
  return codes;
}

int64_t ScanTimeLeftMicros(const std::vector<uint8_t>& rateCodes, int perRate, int done, int waitMs,
                           bool serialLine) {
  int64_t left = 0;
  int before = 0;  // the addresses of the rates before this one
  for (uint8_t code : rateCodes) {
    const int here = std::clamp(perRate - (done - before), 0, perRate);
    const auto baud = static_cast<int32_t>(BaudCodeToRate(code));
    left += here * ScanSilentAddressMicros(baud, waitMs, serialLine);
    before += perRate;
  }
  return left;
}

namespace {
// The driver's status of an exchange that saw good frames, none of them the reply.
constexpr uint8_t kOnlyOtherFrames = 3;

bool FoundAt(const ScanResult& result, uint8_t address, uint32_t baud) {
  return std::any_of(result.found.begin(), result.found.end(),
                     [&](const ScanFound& f) { return f.address == address && f.baud == baud; });
}
}  // namespace

ScanResult ScanBus(uint8_t kind, int32_t handle, const std::vector<uint8_t>& rateCodes,
                   int firstAddress, int lastAddress, const ScanOptions& options,
                   const ScanHooks& hooks) {
  ScanResult result;
  const int perRate = lastAddress - firstAddress + 1;
  const int total = perRate * static_cast<int>(rateCodes.size());
  int done = 0;
  // The short wait, or where the driver does not offer it, the normal one.
  const auto shortWait = [&](uint8_t code) {
    if (result.shortWait && ConfigureScanRate(kind, handle, code, options.waitMs) == 0) return 0;
    result.shortWait = false;
    return ConfigureRate(kind, handle, code);
  };
  for (uint8_t code : rateCodes) {
    if ((result.rateStatus = shortWait(code)) != 0) return result;
    const uint32_t baud = BaudCodeToRate(code);
    for (int a = firstAddress; a <= lastAddress; ++a, ++done) {
      if (hooks.stop && hooks.stop()) {
        result.stopped = true;
        return result;
      }
      if (hooks.progress) hooks.progress(done, total, static_cast<uint8_t>(a), baud);
      ScanFound f{static_cast<uint8_t>(a), baud, {}};
      const uint8_t shortStatus = ReadIdentification({kind, handle, f.address, nullptr}, f.ident);
      if (shortStatus == kOnlyOtherFrames && result.shortWait && a > firstAddress &&
          !FoundAt(result, static_cast<uint8_t>(a - 1), baud)) {
        // A good frame that was not the reply: most likely the previous
        // address answering after its short wait. It gets the normal window.
        f.address = static_cast<uint8_t>(a - 1);
      } else if (shortStatus != 0) {
        continue;
      }
      // A reply within the short wait; the module must answer as well within
      // the window that a connection uses.
      if (result.shortWait) {
        if ((result.rateStatus = ConfigureRate(kind, handle, code)) != 0) return result;
        const uint8_t status =
            ReadIdentification({kind, handle, f.address, options.retries}, f.ident);
        if ((result.rateStatus = shortWait(code)) != 0) return result;
        if (status != 0) continue;
      }
      result.found.push_back(f);
      if (hooks.found) hooks.found(f);
      if (options.first) {
        ++done;
        if (hooks.progress) hooks.progress(done, total, 0, 0);
        return result;
      }
    }
  }
  if (hooks.progress) hooks.progress(done, total, 0, 0);
  return result;
}
