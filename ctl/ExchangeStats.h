// Counts of the exchanges of a long-running command: requests sent (repeats
// included), replies, the module's refusals, repeats, failures by status,
// the slowest exchange.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>

#include "common/ModuleAccess.h"

// A status that the module itself sent in its reply (20 "unknown command" and
// up): the request was answered, with a refusal.
bool IsModuleStatus(uint8_t status);

class ExchangeStats {
 public:
  // One exchange: its final status, the repeats it took, its time with them.
  void Record(uint8_t status, int retries, int64_t micros);

  int Sent() const { return sent_; }
  int Answered() const { return answered_; }
  int Refused() const { return refused_; }
  int Retries() const { return retries_; }
  const std::map<uint8_t, int>& Failures() const { return failures_; }
  double LossPercent() const { return sent_ == 0 ? 0.0 : 100.0 * (sent_ - answered_) / sent_; }
  int64_t SlowestMicros() const { return slowestMicros_; }

 private:
  int sent_ = 0;
  int answered_ = 0;
  int refused_ = 0;
  int retries_ = 0;
  std::map<uint8_t, int> failures_;
  int64_t slowestMicros_ = 0;
};

// One exchange of module access to the target (a function returning its
// status), timed and counted with the repeats the target's retries made.
uint8_t Counted(ExchangeStats& stats, const ModuleTarget& target,
                const std::function<uint8_t()>& exchange);

// One command (module access's Exchange), timed and counted.
uint8_t CountedExchange(ExchangeStats& stats, const ModuleTarget& target, uint8_t command,
                        uint8_t subCode, TCommandBytes& bytes);
