/*
 * Keeps the connection record in an INI file between runs. SettingsFilePath gathers the facts
 * about the system, and SettingsFilePathFor decides from its arguments alone. Loading reads the
 * sections of all interfaces, while saving writes the common address and rate and only the section
 * of the selected interface. The interface name ties both together: its presence marks a file that
 * holds settings, and its position in kNames is the kind.
 */
#include "common/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/Dekl.h"
#include "common/IniFile.h"
#include "driver/Zxxx380.h"

namespace {

// Section and key names are the file's format: after a change, values saved under the old name are
// no longer found. The IP and UDP keys serve two sections, so only the section tells the
// converter's values from the LAN ones.
const QString kSecConnection = QStringLiteral("Připojení");
const QString kSecCom = QStringLiteral("COMx");
const QString kSecIsa = QStringLiteral("KD-380");
const QString kSecConverter = QStringLiteral("QR-1380");
const QString kSecLan = QStringLiteral("LAN");
const QString kKeyInterface = QStringLiteral("Rozhraní");
const QString kKeyAddress = QStringLiteral("Adresa");
const QString kKeyRate = QStringLiteral("Rychlost");
const QString kKeyComPort = QStringLiteral("Číslo portu");
const QString kKeyIsaBase = QStringLiteral("Bázová adresa");
const QString kKeyIp = QStringLiteral("IP adresa");
const QString kKeyUdpPort = QStringLiteral("UDP port");
const QString kKeyUdpTimeout = QStringLiteral("UDP timeout");
// Read back as the interface name, it means the file holds no settings.
const QString kEmptyMarker = QStringLiteral("jkl");

// The index is the interface kind, so the order must stay: InterfaceName and InterfaceKindOfName
// both rely on it.
const QString kNames[6] = {QStringLiteral("COMx"),    QStringLiteral("KD-380"),
                           QStringLiteral("KD-1380"), QStringLiteral("VH-1380"),
                           QStringLiteral("QR-1380"), QStringLiteral("LAN")};

// Unsigned fields go through the signed integer keys bit for bit, so that a
// value survives a save and a load whatever its size.
int32_t AsInt(uint32_t v) {
  // 4294967295 is written as -1, and the cast back to uint32_t in LoadSettings restores it.
  return static_cast<int32_t>(v);
}

}  // namespace

QString SettingsFilePath() {
  const QString dir = QCoreApplication::applicationDirPath();
  // A program of the Debian package (its drivers in a folder of their own)
  // never writes beside itself, not even when root may write /usr/bin.
  const bool ownLayout = DriverDirectory() == dir.toStdString();
  // Without ownLayout this passes false even for a writable folder, which leads to the
  // configuration folder whenever there is one.
  return SettingsFilePathFor(dir, ownLayout && QFileInfo(dir).isWritable(),
                             QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString SettingsFilePathFor(const QString& programDir, bool programDirWritable,
                            const QString& userConfigDir) {
  const QString name = QStringLiteral("/W_qr360.ini");
  // With no configuration folder known, the program's folder is used even if it is not writable.
  if (programDirWritable || userConfigDir.isEmpty()) return programDir + name;
  return userConfigDir + name;
}

QString InterfaceName(uint8_t kind) {
  // kind is unsigned, so this one comparison keeps the index inside the array.
  return kind <= 5 ? kNames[kind] : kNames[0];
}

int InterfaceKindOfName(const QString& name) {
  for (int k = 0; k < 6; ++k) {
    if (name == kNames[k]) return k;
  }
  return -1;
}

bool LoadSettings(TData* data, const QString& path) {
  if (data == nullptr) return false;
  TIniFile ini(path);
  const QString name = ini.ReadString(kSecConnection, kKeyInterface, kEmptyMarker);
  // Leaving before the first assignment keeps the record as it was when there is nothing to load.
  if (name == kEmptyMarker) return false;

  // Here and below the record's current value is the default, so a missing key changes nothing.
  // The casts keep only the low bits: an address of 256 loads as 0.
  data->ModuleAddress =
      static_cast<uint8_t>(ini.ReadInteger(kSecConnection, kKeyAddress, data->ModuleAddress));
  data->BaudRate =
      static_cast<uint32_t>(ini.ReadInteger(kSecConnection, kKeyRate, AsInt(data->BaudRate)));
  data->IsaBaseAddress =
      static_cast<uint16_t>(ini.ReadInteger(kSecIsa, kKeyIsaBase, data->IsaBaseAddress));
  data->ComPort = static_cast<uint8_t>(ini.ReadInteger(kSecCom, kKeyComPort, data->ComPort));
  data->ConverterIpAddress = ini.ReadString(kSecConverter, kKeyIp, data->ConverterIpAddress);
  data->ConverterUdpPort = static_cast<uint32_t>(
      ini.ReadInteger(kSecConverter, kKeyUdpPort, AsInt(data->ConverterUdpPort)));
  data->ConverterUdpTimeout = static_cast<uint32_t>(
      ini.ReadInteger(kSecConverter, kKeyUdpTimeout, AsInt(data->ConverterUdpTimeout)));
  data->LanIpAddress = ini.ReadString(kSecLan, kKeyIp, data->LanIpAddress);
  data->LanUdpPort =
      static_cast<uint32_t>(ini.ReadInteger(kSecLan, kKeyUdpPort, AsInt(data->LanUdpPort)));
  data->LanUdpTimeout =
      static_cast<uint32_t>(ini.ReadInteger(kSecLan, kKeyUdpTimeout, AsInt(data->LanUdpTimeout)));

  // An unknown name gives -1, which would be stored as kind 255. The record keeps its kind
  // instead, but the other values stay loaded and the result is still true.
  const int k = InterfaceKindOfName(name);
  if (k >= 0) data->InterfaceKind = static_cast<uint8_t>(k);
  return true;
}

bool SaveSettings(TData* data, QString* error, const QString& path) {
  // error is left untouched here, so a false result does not always come with a message.
  if (data == nullptr) return false;
  TIniFile ini(path);
  // Any kind outside 0..5 is written as the COM port.
  ini.WriteString(kSecConnection, kKeyInterface, InterfaceName(data->InterfaceKind));
  switch (data->InterfaceKind) {
    case kind::kIsa:
      ini.WriteInteger(kSecIsa, kKeyIsaBase, data->IsaBaseAddress);
      break;
    // These kinds have no section of their own, only the address and rate written below.
    case kind::kPci:
    case kind::kUsb:
      break;
    case kind::kLanConverter:
      ini.WriteString(kSecConverter, kKeyIp, data->ConverterIpAddress);
      ini.WriteInteger(kSecConverter, kKeyUdpPort, AsInt(data->ConverterUdpPort));
      ini.WriteInteger(kSecConverter, kKeyUdpTimeout, AsInt(data->ConverterUdpTimeout));
      break;
    case kind::kLan:
      ini.WriteString(kSecLan, kKeyIp, data->LanIpAddress);
      ini.WriteInteger(kSecLan, kKeyUdpPort, AsInt(data->LanUdpPort));
      ini.WriteInteger(kSecLan, kKeyUdpTimeout, AsInt(data->LanUdpTimeout));
      break;
    // Takes every kind without a case above, which agrees with InterfaceName writing "COMx" for
    // kinds above 5.
    default:
      ini.WriteInteger(kSecCom, kKeyComPort, data->ComPort);
      break;
  }
  ini.WriteInteger(kSecConnection, kKeyAddress, data->ModuleAddress);
  ini.WriteInteger(kSecConnection, kKeyRate, AsInt(data->BaudRate));
  // Must follow all the writes; its result is the only sign of failure passed on to the caller.
  return ini.UpdateFile(error);
}
