// Talking to the module on an established connection: one command, a channel,
// a configuration register, and a register write verified by reading it back.
// Every function returns the exchange's status (0 = success).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/Dekl.h"
#include "driver/CommandExchange.h"

// Repeats of an exchange that got no answer, a reply with a bad CRC or an
// unexpected reply (statuses 1, 2, 3); a status from the module itself is
// never repeated. The windows have none; the command-line tool gives some.
struct ExchangeRetries {
  int limit = 0;  // repeats allowed for each exchange
  int used = 0;   // repeats made so far, over all exchanges
};

// True for the statuses that an exchange may be repeated after.
bool Retryable(uint8_t status);

// What a procedure sent, for its record: every request (repeats included) and
// every status that was not 0, in order.
struct ExchangeTally {
  int sent = 0;
  std::vector<int> failures;
};

// Where commands go: the driver of an interface kind, its handle and the
// module's bus address. Windows copy it from the record when they need it.
struct ModuleTarget {
  uint8_t kind = kind::kNone;
  int32_t handle = 0;
  uint8_t address = 0;
  ExchangeRetries* retries = nullptr;  // not owned; none when null
  ExchangeTally* tally = nullptr;      // not owned; nothing is counted when null
};

ModuleTarget TargetOf(const TData& data);

// One command, repeated as the target's retries allow; on status 0 the reply
// replaces the bytes, otherwise they are 0.
uint8_t Exchange(const ModuleTarget& target, uint8_t command, uint8_t subCode,
                 TCommandBytes& bytes);

// ReadChannel of a channel with the given bytes (which carry over from the
// caller's previous exchange where the caller wants that).
uint8_t ReadChannelBytes(const ModuleTarget& target, uint8_t channel, TCommandBytes& bytes);

uint8_t ReadConfigRegister(const ModuleTarget& target, uint8_t reg, uint8_t& value);
uint8_t WriteConfigRegister(const ModuleTarget& target, uint8_t reg, uint8_t value);

// The outcome of a verified write: the status of the exchange that failed, or
// 0 with readBackDiffers when the module kept another value than the one written.
struct VerifiedWriteResult {
  uint8_t status = 0;
  bool readBackDiffers = false;
  bool Ok() const { return status == 0 && !readBackDiffers; }
};

// Writes the register, runs betweenWriteAndRead (if any), reads the register
// back and compares. The read-back goes to the target's address, also after
// writing a new bus address.
VerifiedWriteResult WriteVerified(const ModuleTarget& target, uint8_t reg, uint8_t value,
                                  const std::function<void()>& betweenWriteAndRead = {});
