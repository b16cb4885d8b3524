/*
 * Holds the shared status texts, gives a connection record its starting values and tells whether
 * that record's connection can be used.
 */
#include "app/Dekl.h"

const QString TextVPoradku = QStringLiteral("V pořádku");
const QString TextNelzeVytvoritData = QStringLiteral("Nelze vytvořit datové struktury programu");
const QString TextNeinicializovano = QStringLiteral("Připojení modulu dosud neinicializováno");

void SetDefaults(TData* data) {
  if (data == nullptr) return;
  data->InterfaceKind = kind::kCom;
  data->ModuleAddress = 0;
  data->BaudRate = 9600;
  data->IsaBaseAddress = 0x300;
  data->ComPort = 1;
  data->ConverterIpAddress = QStringLiteral("192.168.0.99");
  data->ConverterUdpPort = 5000;
  data->ConverterUdpTimeout = 100;
  data->LanIpAddress = QStringLiteral("192.168.0.99");
  data->LanUdpPort = 5000;
  data->LanUdpTimeout = 100;
  data->StatusText = TextNeinicializovano;
  // Overwrites the handle without closing it, so a live connection must be shut down first.
  data->DriverHandle = 0;
  data->Connected = 0;
  data->ModuleIdent.clear();
  data->InitParams.fill(0);
  data->Config = DefaultConfig();
}

bool ConnectionUsable(const TData* data) {
  // The null test must stay first: && stops there before the record is read.
  return data != nullptr && data->Connected == 1 && data->DriverHandle != 0;
}
