// Setting the 32 digital outputs in one command.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "common/Dekl.h"
#include "driver/BitSet.h"
#include "driver/CommandExchange.h"

// Parameter bytes of the write: 0, then DOUT0..7, 8..15, 16..23, 24..31.
TCommandBytes OutputBytes(const TBitSet32& outputs);

struct OutputWriteResult {
  // The exchange's status (0: the module took the outputs); nothing when no
  // write was sent (no record, no usable connection).
  std::optional<uint8_t> status;
  // The status text to show: nothing without a record, the message without a
  // usable connection, " Data zapsána" or the failure's status text.
  std::optional<QString> text;
  bool Written() const { return status == 0; }
};

// Writes all 32 outputs to the module at the address (WriteChannel 64).
OutputWriteResult WriteOutputs(const TData* data, uint8_t address, const TBitSet32& outputs);
