/*
 * Runs an exchange handed over as a function, times it and adds its outcome to running totals.
 * CountedExchange wraps a single command for Counted, which passes the final status, repeats and
 * time to Record.
 */
#include "ctl/ExchangeStats.h"

#include <QElapsedTimer>
#include <algorithm>

bool IsModuleStatus(uint8_t status) {
  return status >= 20 && status < 100;
}

void ExchangeStats::Record(uint8_t status, int retries, int64_t micros) {
  // Every repeat follows a request that got no usable reply.
  sent_ += 1 + retries;
  retries_ += retries;
  // Status 0 and a refusal both prove that a reply came, so a status of 20 raises answered,
  // refused and its own failure count.
  if (status == 0 || IsModuleStatus(status)) ++answered_;
  if (IsModuleStatus(status)) ++refused_;
  if (status != 0) ++failures_[status];
  slowestMicros_ = std::max(slowestMicros_, micros);
}

uint8_t Counted(ExchangeStats& stats, const ModuleTarget& target,
                const std::function<uint8_t()>& exchange) {
  // The difference of the counter before and after gives this exchange's repeats; a target without
  // retries yields 0.
  const auto used = [&] { return target.retries ? target.retries->used : 0; };
  const int before = used();
  QElapsedTimer timer;
  timer.start();
  const uint8_t status = exchange();
  stats.Record(status, used() - before, timer.nsecsElapsed() / 1000);
  return status;
}

uint8_t CountedExchange(ExchangeStats& stats, const ModuleTarget& target, uint8_t command,
                        uint8_t subCode, TCommandBytes& bytes) {
  return Counted(stats, target, [&] { return Exchange(target, command, subCode, bytes); });
}
