// A connection's parameters by name: what the connection dialog's controls,
// the command-line options and the settings file all come down to, and what
// the initialisation opens.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "common/Dekl.h"

struct ConnectionSettings {
  uint8_t interfaceKind = kind::kNone;  // kind::kNone when none is chosen
  uint16_t comPort = 1;                 // COM n
  uint16_t isaBase = 0x300;             // the ISA card's base address
  QString ipAddress = {};               // the LAN converter's
  // The LAN converter's UDP port and reply timeout (ms); nullopt for a text
  // that is no number from 0 to 65535, which the initialisation refuses.
  std::optional<uint16_t> udpPort = 5000;
  std::optional<uint16_t> udpTimeout = 100;
  uint8_t moduleAddress = 0;
  uint8_t rateCode = 255;  // baud rate code 0..8; 255 when no rate is chosen
};

// A UDP port or timeout text: a number that, read as unsigned, is at most 65535.
std::optional<uint16_t> UdpValue(const QString& text);
