// Reading and writing a settings dialog's registers: the read procedure and
// the write-and-verify procedure, with their progress texts. Callable without
// a window: the caller supplies where texts go and what happens between
// commands.
#pragma once

#include <QString>
#include <functional>

#include "app/Dekl.h"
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

// One register read or write on the record's connection; returns the status.
uint8_t ReadConfigRegister(const TData& data, uint8_t reg, uint8_t& value);
uint8_t WriteConfigRegister(const TData& data, uint8_t reg, uint8_t value);

// " " and the text of a status.
QString StatusLine(const TData& data, uint8_t status);

namespace texts {
extern const QString kNotConnected;   // " Připojení k modulu není inicializováno."
extern const QString kWriteMismatch;  // " Chyba zápisu dat."
}  // namespace texts
