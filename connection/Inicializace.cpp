#include "connection/Inicializace.h"

#include <optional>

#include "common/IntegerText.h"
#include "connection/InicializaceTexts.h"
#include "driver/CommandExchange.h"
#include "driver/Cp1250.h"
#include "driver/ValueEncodings.h"
#include "driver/ZDriverApi.h"

namespace {

QString StatusText(uint8_t kind, int32_t status) {
  return QString::fromStdString(DriverStatusText(kind, status));
}

// A UDP port or timeout: a number that, read as unsigned, is at most 65535.
std::optional<uint32_t> UdpValue(const QString& text) {
  const auto v = ParseInteger(text);
  if (!v || static_cast<uint32_t>(*v) > 65535u) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

// Closes the connection just opened and keeps the handle the driver left.
void CloseNew(TData& data, int32_t& handle) {
  DriverDone(data.InterfaceKind, handle);
  data.DriverHandle = handle;
  data.Connected = 0;
}

}  // namespace

QString IsaBaseText(uint16_t base) {
  return QString::number(base, 16).toUpper().rightJustified(3, u'0') + u'h';
}

QString IdentificationText(const uint8_t (&bytes)[12]) {
  auto chars = [&](int from, int count) {
    QString s;
    for (int i = from; i < from + count; ++i) s += QChar(char16_t(cp1250::ToUnicode(bytes[i])));
    return s;
  };
  return chars(0, 8) + QStringLiteral(" v.") + chars(8, 4);
}

ParameterLayout LayoutForKind(const TData& data, int kind) {
  ParameterLayout l;
  switch (kind) {
    case kind::kCom:
      l.edit2Visible = true;
      l.label3 = texts::init::kComPort;
      l.edit2 = QString::number(data.ComPort);
      break;
    case kind::kIsa:
      l.edit2Visible = true;
      l.label3 = texts::init::kIsaBase;
      l.edit2 = IsaBaseText(data.IsaBaseAddress);
      break;
    case kind::kLanConverter:
      l.edit2Visible = l.edit3Visible = l.edit4Visible = true;
      l.label3 = texts::init::kIpAddress;
      l.edit2 = data.ConverterIpAddress;
      l.label6 = texts::init::kUdpPort;
      l.edit3 = QString::number(data.ConverterUdpPort);
      l.label7 = texts::init::kUdpTimeout;
      l.edit4 = QString::number(data.ConverterUdpTimeout);
      break;
    default:  // PCI card, USB converter and anything else: no parameters
      break;
  }
  return l;
}

std::optional<OpenedInterface> OpenInterface(TData& data, ConnectionControls& c,
                                             const StatusSink& show) {
  // 1. An open connection is closed before anything else.
  if (data.Connected == 1 && data.DriverHandle != 0) {
    int32_t old = data.DriverHandle;
    DriverDone(data.InterfaceKind, old);
    data.DriverHandle = old;
    data.Connected = 0;
  }
  show(texts::init::kInitRunning, true);

  const auto address = static_cast<uint8_t>(ParseInteger(c.edit1).value_or(0) & 0xFF);
  c.edit1 = QString::number(address);
  const uint8_t rateCode = c.rateIndex < 0 ? 255 : static_cast<uint8_t>(c.rateIndex);
  data.InterfaceKind = c.interfaceIndex < 0 ? kind::kNone : static_cast<uint8_t>(c.interfaceIndex);
  data.InitParams.fill(0);

  std::string ipText;  // the IP text as the driver reads it during Init
  switch (data.InterfaceKind) {
    case kind::kCom: {
      const int32_t p = ParseInteger(c.edit2).value_or(1);
      c.edit2 = QString::number(p & 0xFFFF);
      data.ComPort = static_cast<uint8_t>(p & 0xFF);
      data.InitParams[0] = p & 0xFFFF;
      break;
    }
    case kind::kIsa: {
      // Four characters are taken as three hexadecimal digits and a suffix ("2A0h").
      const QString text = c.edit2.size() == 4 ? u'$' + c.edit2.left(3) : QStringLiteral("$300");
      const int32_t b = ParseInteger(text).value_or(0x300);
      c.edit2 = IsaBaseText(static_cast<uint16_t>(b & 0xFFFF));
      data.IsaBaseAddress = static_cast<uint16_t>(b & 0xFFFF);
      data.InitParams[0] = b & 0xFFFF;
      break;
    }
    case kind::kPci:
    case kind::kUsb:
      break;
    case kind::kLanConverter: {
      if (c.edit2.isEmpty()) {
        show(texts::init::kBadIp, false);
        return std::nullopt;
      }
      data.ConverterIpAddress = c.edit2;
      const auto port = UdpValue(c.edit3);
      if (!port) {
        show(texts::init::kBadUdpPort, false);
        return std::nullopt;
      }
      data.ConverterUdpPort = *port;
      const auto timeout = UdpValue(c.edit4);
      if (!timeout) {
        show(texts::init::kBadUdpTimeout, false);
        return std::nullopt;
      }
      data.ConverterUdpTimeout = *timeout;
      ipText = cp1250::FromUtf8(data.ConverterIpAddress.toStdString());
      StorePointerInBlock(data.InitParams.data(), ipText.c_str());
      data.InitParams[1] = static_cast<int32_t>(data.ConverterUdpPort);
      data.InitParams[2] = static_cast<int32_t>(data.ConverterUdpTimeout);
      break;
    }
    default:
      show(texts::init::kUnknownInterface, false);
      return std::nullopt;
  }

  int32_t handle = 0;
  int32_t s = DriverInit(data.InterfaceKind, handle, data.InitParams);
  if (data.InterfaceKind == kind::kLanConverter) {
    // The IP text lives only for the call: no address of it stays in the record.
    data.InitParams[0] = 0;
    data.InitParams[kInitIpHighSlot] = 0;
  }
  if (s != 0) {
    show(texts::init::kInitFailedPrefix + StatusText(data.InterfaceKind, s), false);
    data.Connected = 0;
    return std::nullopt;
  }
  data.Connected = 1;

  s = ConfigureRate(data.InterfaceKind, handle, rateCode);
  if (s != 0) {
    show(texts::init::kInitFailedPrefix + StatusText(data.InterfaceKind, s), false);
    CloseNew(data, handle);
    return std::nullopt;
  }
  return OpenedInterface{handle, address, rateCode};
}

int32_t ConfigureRate(uint8_t kind, int32_t handle, uint8_t rateCode) {
  return DriverSetConfig(kind, handle, static_cast<int32_t>(BaudCodeToRate(rateCode)),
                         BaudTiming(rateCode), 2);
}

uint8_t ReadIdentification(const ModuleTarget& target, QString& ident) {
  uint8_t idBytes[12] = {};
  TCommandBytes bytes{};
  for (uint8_t sub = 0; sub < 3; ++sub) {
    for (int i = 1; i < 5; ++i) bytes[i] = 0;  // byte 1 stays as the previous reply left it
    if (const uint8_t status = Exchange(target, cmd::Identify, sub, bytes)) return status;
    for (int i = 0; i < 4; ++i) idBytes[4 * sub + i] = bytes[1 + i];
  }
  ident = IdentificationText(idBytes);
  return 0;
}

void InitializeConnection(TData& data, ConnectionControls& c, const StatusSink& show,
                          ExchangeRetries* retries) {
  const std::optional<OpenedInterface> opened = OpenInterface(data, c, show);
  if (!opened) return;
  int32_t handle = opened->handle;
  QString ident;
  const uint8_t status =
      ReadIdentification({data.InterfaceKind, handle, opened->address, retries}, ident);
  if (status != 0) {
    show(StatusText(data.InterfaceKind, status), false);
    CloseNew(data, handle);
    return;
  }
  data.ModuleIdent = ident;
  show(texts::init::kInitSucceededPrefix + data.ModuleIdent, true);
  data.ModuleAddress = opened->address;
  data.BaudRate = BaudCodeToRate(opened->rateCode);
  data.StatusText = texts::dekl::kVPoradku;
  data.DriverHandle = handle;
}
