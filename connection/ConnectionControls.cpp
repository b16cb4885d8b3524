/*
 * Turns the connection dialog's texts and list positions into settings. The chosen interface
 * decides how edit2 is read. An unreadable address or COM port gets a default, while an unreadable
 * UDP text becomes nullopt and is left for OpenInterface to refuse.
 */
#include "connection/ConnectionControls.h"

#include "common/IntegerText.h"
#include "connection/Inicializace.h"

ConnectionSettings TakeControls(ConnectionControls& c) {
  ConnectionSettings s;
  // Only the low byte counts: 300 becomes 44. A text that is no number gives 0.
  s.moduleAddress = static_cast<uint8_t>(ParseInteger(c.edit1).value_or(0) & 0xFF);
  c.edit1 = QString::number(s.moduleAddress);
  s.rateCode = c.rateIndex < 0 ? 255 : static_cast<uint8_t>(c.rateIndex);
  s.interfaceKind = c.interfaceIndex < 0 ? kind::kNone : static_cast<uint8_t>(c.interfaceIndex);
  switch (s.interfaceKind) {
    case kind::kCom:
      s.comPort = static_cast<uint16_t>(ParseInteger(c.edit2).value_or(1) & 0xFFFF);
      c.edit2 = QString::number(s.comPort);
      break;
    case kind::kIsa: {
      // Four characters are taken as three hexadecimal digits and a suffix ("2A0h").
      const QString text = c.edit2.size() == 4 ? u'$' + c.edit2.left(3) : QStringLiteral("$300");
      // "2A0h" arrives here as "$2A0" and gives 0x2A0; a text of any other length gives 0x300.
      s.isaBase = static_cast<uint16_t>(ParseInteger(text).value_or(0x300) & 0xFFFF);
      c.edit2 = IsaBaseText(s.isaBase);
      break;
    }
    case kind::kLanConverter:
      s.ipAddress = c.edit2;
      s.udpPort = UdpValue(c.edit3);
      s.udpTimeout = UdpValue(c.edit4);
      break;
    default:
      break;
  }
  return s;
}
