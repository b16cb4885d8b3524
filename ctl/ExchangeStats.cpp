#include "ctl/ExchangeStats.h"

#include <QElapsedTimer>
#include <algorithm>

void ExchangeStats::Record(uint8_t status, int64_t micros) {
  ++sent_;
  if (status == 0) {
    ++answered_;
  } else {
    ++failures_[status];
  }
  slowestMicros_ = std::max(slowestMicros_, micros);
}

uint8_t Counted(ExchangeStats& stats, const std::function<uint8_t()>& exchange) {
  QElapsedTimer timer;
  timer.start();
  const uint8_t status = exchange();
  stats.Record(status, timer.nsecsElapsed() / 1000);
  return status;
}

uint8_t CountedExchange(ExchangeStats& stats, const ModuleTarget& target, uint8_t command,
                        uint8_t subCode, TCommandBytes& bytes) {
  return Counted(stats, [&] { return Exchange(target, command, subCode, bytes); });
}
