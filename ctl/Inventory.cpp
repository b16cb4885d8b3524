/*
 * Reads one found module's registers and derives from them the texts of an inventory: a short
 * description, a hash and a backup file name. The texts need a completely read image, so an
 * entry's status has to be 0 first.
 */
#include "ctl/Inventory.h"

#include <QCryptographicHash>
#include <QStringList>

#include "connection/Inicializace.h"
#include "ctl/ConfigKeys.h"
#include "driver/ValueEncodings.h"

InventoryEntry ReadInventoryEntry(uint8_t kind, int32_t handle, ExchangeRetries* retries,
                                  const ScanFound& found) {
  InventoryEntry e{found, 0, {}};
  const int32_t rate = ConfigureRate(kind, handle, BaudRateToCode(found.baud));
  // A rate the driver refuses leaves the module unread; its status is the driver's.
  if (rate != 0) {
    // The registers stay all zero here.
    e.status = static_cast<uint8_t>(rate);
    return e;
  }
  e.status = ReadRegisterImage({kind, handle, found.address, retries}, e.registers);
  return e;
}

QString ConfigurationInShort(const RegisterImage& registers) {
  QStringList ranges;
  // Registers 0 to 5 hold the range codes of the six inputs.
  for (int input = 0; input < 6; ++input) ranges << QString::number(registers[input]);
  const auto value = [&registers](const char* key) {
    // The lookup is dereferenced unchecked, so the names passed below must exist among the
    // configuration keys.
    return ValueText(*KeyNamed(QString::fromLatin1(key)), registers);
  };
  return QStringLiteral("rozsahy %1, teploměr %2, negace DIN %3 DOUT %4")
      .arg(ranges.join(u'/'), value("thermometer"), value("din-negation"), value("dout-negation"));
}

QString RegisterHash(const RegisterImage& registers) {
  const QByteArray bytes(reinterpret_cast<const char*>(registers.data()),
                         static_cast<qsizetype>(registers.size()));
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString InventoryBackupName(uint8_t address, uint32_t baud) {
  // Padding to three digits, 7 to 007, makes names sort by address.
  const QString name = QStringLiteral("qr360-%1").arg(address, 3, 10, QChar(u'0'));
  return (baud != 0 ? name + QStringLiteral("-%1").arg(baud) : name) + QStringLiteral(".json");
}
