// Shared declarations: the connection record that every window receives, its
// defaults and the program's own texts.
#pragma once

#include <QString>
#include <cstdint>

#include "common/DeklTexts.h"
#include "common/TConfig.h"
#include "driver/Zxxx380.h"

// Interface kinds. 5 exists only in the settings file; 255 means none chosen.
namespace kind {
inline constexpr uint8_t kCom = 0;
inline constexpr uint8_t kIsa = 1;
inline constexpr uint8_t kPci = 2;
inline constexpr uint8_t kUsb = 3;
inline constexpr uint8_t kLanConverter = 4;
inline constexpr uint8_t kLan = 5;
inline constexpr uint8_t kNone = 255;
}  // namespace kind

// Every field starts at its default, so no record is ever undefined.
struct TData {
  uint8_t InterfaceKind = kind::kCom;
  uint8_t ModuleAddress = 0;
  uint32_t BaudRate = 9600;
  uint16_t IsaBaseAddress = 0x300;
  uint8_t ComPort = 1;
  QString ConverterIpAddress = QStringLiteral("192.168.0.99");
  uint32_t ConverterUdpPort = 5000;
  uint32_t ConverterUdpTimeout = 100;
  QString LanIpAddress = QStringLiteral("192.168.0.99");
  uint32_t LanUdpPort = 5000;
  uint32_t LanUdpTimeout = 100;
  QString StatusText = texts::dekl::kNeinicializovano;
  int32_t DriverHandle = 0;
  uint8_t Connected = 0;
  QString ModuleIdent;
  TInitParams InitParams{};
  TConfig Config = DefaultConfig();
};

// Gives every field its default; a null record is ignored.
void SetDefaults(TData* data);

// The connection is usable: record present, connected, handle not 0.
bool ConnectionUsable(const TData* data);
