// What an inventory of the bus says about each module a scan found: its
// configuration memory read at its rate, the configuration in short, and a
// hash of the memory that tells equal configurations at a glance.
#pragma once

#include <QString>
#include <cstdint>

#include "common/ModuleAccess.h"
#include "ctl/RegisterImage.h"
#include "ctl/Scan.h"

struct InventoryEntry {
  ScanFound found;
  uint8_t status = 0;  // the exchange that failed (the registers then are not all read), or 0
  RegisterImage registers{};
};

// Sets the driver to the module's rate with the normal reply window and reads
// its 64 registers.
InventoryEntry ReadInventoryEntry(uint8_t kind, int32_t handle, ExchangeRetries* retries,
                                  const ScanFound& found);

// "rozsahy 6/6/6/6/6/6, teploměr celsius, negace DIN 0xFFFFFFFF DOUT 0xFFFFFFFF":
// the input ranges by code, the thermometer and the negations, as config get
// names their values.
QString ConfigurationInShort(const RegisterImage& registers);

// SHA-256 of the 64 registers in order, 64 lowercase hexadecimal digits.
QString RegisterHash(const RegisterImage& registers);

// "qr360-012.json": the backup file of the module at an address; with a rate,
// "qr360-012-19200.json", for an address found at more than one rate.
QString InventoryBackupName(uint8_t address, uint32_t baud = 0);
