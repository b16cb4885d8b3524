// Reading and writing a settings dialog's registers: the read procedure and
// the write-and-verify procedure, with their progress texts. Callable without
// a window: the caller supplies where texts go and what happens between
// commands.
#pragma once

#include <QString>
#include <functional>

#include "common/Dekl.h"
#include "config/RegisterMap.h"

struct TransferIo {
  std::function<void(const QString&)> show;  // a status text, shown at once
  std::function<void()> pause;               // between commands: process messages, sleep 1 ms
};

// Reads the list's registers into the image. Bytes read before a failure stay.
// Returns at once, showing nothing, when the connection is not usable.
void ReadTransfer(const TData* data, const TransferList& list, TConfig& image,
                  const TransferIo& io);

// Writes the image's bytes to the list's registers, each read back to verify.
// Registers written before a failure stay written.
void WriteTransfer(const TData* data, const TransferList& list, const TConfig& image,
                   const TransferIo& io);
