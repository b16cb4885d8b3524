#include "ctl/Scan.h"

#include "connection/Inicializace.h"
#include "driver/ValueEncodings.h"

ScanResult ScanBus(uint8_t kind, int32_t handle, const std::vector<uint8_t>& rateCodes,
                   int firstAddress, int lastAddress, const ScanHooks& hooks) {
  ScanResult result;
  const int perRate = lastAddress - firstAddress + 1;
  const int total = perRate * static_cast<int>(rateCodes.size());
  int done = 0;
  for (uint8_t code : rateCodes) {
    result.rateStatus = ConfigureRate(kind, handle, code);
    if (result.rateStatus != 0) return result;
    const uint32_t baud = BaudCodeToRate(code);
    for (int a = firstAddress; a <= lastAddress; ++a, ++done) {
      if (hooks.stop && hooks.stop()) {
        result.stopped = true;
        return result;
      }
      if (hooks.progress) hooks.progress(done, total, static_cast<uint8_t>(a), baud);
      ScanFound f{static_cast<uint8_t>(a), baud, {}};
      if (ReadIdentification(kind, handle, f.address, f.ident) != 0) continue;
      result.found.push_back(f);
      if (hooks.found) hooks.found(f);
    }
  }
  if (hooks.progress) hooks.progress(done, total, 0, 0);
  return result;
}
