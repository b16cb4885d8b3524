// Shared declarations: the connection record that every window receives, its
// defaults and the program's own texts.
#pragma once

#include <QString>
#include <cstdint>

#include "config/TConfig.h"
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

struct TData {
  uint8_t InterfaceKind;
  uint8_t ModuleAddress;
  uint32_t BaudRate;
  uint16_t IsaBaseAddress;
  uint8_t ComPort;
  QString ConverterIpAddress;
  uint32_t ConverterUdpPort;
  uint32_t ConverterUdpTimeout;
  QString LanIpAddress;
  uint32_t LanUdpPort;
  uint32_t LanUdpTimeout;
  QString StatusText;
  int32_t DriverHandle;
  uint8_t Connected;
  QString ModuleIdent;
  TInitParams InitParams;
  TConfig Config;
};

extern const QString TextVPoradku;           // "V pořádku"
extern const QString TextNelzeVytvoritData;  // "Nelze vytvořit datové struktury programu"
extern const QString TextNeinicializovano;   // "Připojení modulu dosud neinicializováno"

// Gives every field its default; a null record is ignored.
void SetDefaults(TData* data);

// The connection is usable: record present, connected, handle not 0.
bool ConnectionUsable(const TData* data);
