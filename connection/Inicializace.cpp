/*
 * Opens and closes the connection to the module. InitializeConnection has OpenInterface close the
 * old connection, start the driver and set the rate, then reads the module's identification. The
 * record gets the new handle, address and rate only once all of this has worked. A failure after
 * the driver has started closes it again.
 */
#include "connection/Inicializace.h"

#include <optional>

#include "connection/InicializaceTexts.h"
#include "driver/CommandExchange.h"
#include "driver/Cp1250.h"
#include "driver/ValueEncodings.h"
#include "driver/ZDriverApi.h"

namespace {

QString StatusText(uint8_t kind, int32_t status) {
  return QString::fromStdString(DriverStatusText(kind, status));
}

// Closes the connection just opened.
void CloseNew(TData& data, int32_t handle) {
  // CloseConnection works on the record's handle, but during opening the new one is still only in
  // the caller's local variable.
  data.DriverHandle = handle;
  CloseConnection(data);
}

}  // namespace

QString IsaBaseText(uint16_t base) {
  // Padding to three digits keeps a small base at the four characters that TakeControls expects:
  // 0x50 gives "050h".
  return QString::number(base, 16).toUpper().rightJustified(3, u'0') + u'h';
}

QString IdentificationText(const uint8_t (&bytes)[12]) {
  auto chars = [&](int from, int count) {
    QString s;
    for (int i = from; i < from + count; ++i) s += QChar(char16_t(cp1250::ToUnicode(bytes[i])));
    return s;
  };
  // The first eight bytes come before " v." and the last four after it, so "ABCDEFGH1.00" becomes
  // "ABCDEFGH v.1.00".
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

void CloseConnection(TData& data) {
  // Repeated calls are harmless to the driver: Connected is 0 after the first, so DriverDone is
  // not called again.
  if (data.Connected == 1 && data.DriverHandle != 0) {
    int32_t handle = data.DriverHandle;
    DriverDone(data.InterfaceKind, handle);
    data.DriverHandle = handle;
  }
  data.Connected = 0;
}

std::optional<OpenedInterface> OpenInterface(TData& data, const ConnectionSettings& settings,
                                             const StatusSink& show) {
  // 1. An open connection is closed before anything else.
  CloseConnection(data);
  show(texts::init::kInitRunning, true);

  // Must come after the close above, which passes the old connection's InterfaceKind to
  // DriverDone.
  data.InterfaceKind = settings.interfaceKind;
  // Clears the previous connection's parameters; the PCI card and USB converter fill in none, so
  // they go to the driver with zeros.
  data.InitParams.fill(0);

  // Declared outside the switch because InitParams holds a pointer to its characters, which must
  // stay valid until DriverInit returns.
  std::string ipText;  // the IP text as the driver reads it during Init
  switch (data.InterfaceKind) {
    case kind::kCom:
      data.ComPort = static_cast<uint8_t>(settings.comPort & 0xFF);
      data.InitParams[0] = settings.comPort;
      break;
    case kind::kIsa:
      data.IsaBaseAddress = settings.isaBase;
      data.InitParams[0] = settings.isaBase;
      break;
    case kind::kPci:
    case kind::kUsb:
      break;
    case kind::kLanConverter: {
      if (settings.ipAddress.isEmpty()) {
        show(texts::init::kBadIp, false);
        return std::nullopt;
      }
      data.ConverterIpAddress = settings.ipAddress;
      if (!settings.udpPort) {
        show(texts::init::kBadUdpPort, false);
        return std::nullopt;
      }
      data.ConverterUdpPort = *settings.udpPort;
      if (!settings.udpTimeout) {
        show(texts::init::kBadUdpTimeout, false);
        return std::nullopt;
      }
      data.ConverterUdpTimeout = *settings.udpTimeout;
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
  // Set before the rate is configured, because CloseNew reaches DriverDone only when Connected is
  // 1.
  data.Connected = 1;

  const uint8_t rateCode = settings.rateCode;
  s = ConfigureRate(data.InterfaceKind, handle, rateCode);
  if (s != 0) {
    show(texts::init::kInitFailedPrefix + StatusText(data.InterfaceKind, s), false);
    CloseNew(data, handle);
    return std::nullopt;
  }
  return OpenedInterface{handle, settings.moduleAddress, rateCode};
}

int32_t ConfigureRate(uint8_t kind, int32_t handle, uint8_t rateCode) {
  return DriverSetConfig(kind, handle, static_cast<int32_t>(BaudCodeToRate(rateCode)),
                         BaudTiming(rateCode), 2);
}

uint8_t ReadIdentification(const ModuleTarget& target, QString& ident) {
  uint8_t idBytes[12] = {};
  TCommandBytes bytes{};
  for (uint8_t sub = 0; sub < 3; ++sub) {
    // That remark counts from one and means bytes[0]; the loop clears bytes[1] to bytes[4].
    for (int i = 1; i < 5; ++i) bytes[i] = 0;  // byte 1 stays as the previous reply left it
    if (const uint8_t status = Exchange(target, cmd::Identify, sub, bytes)) return status;
    // Each reply brings four characters: sub 2 fills idBytes[8] to idBytes[11], the part after "
    // v.".
    for (int i = 0; i < 4; ++i) idBytes[4 * sub + i] = bytes[1 + i];
  }
  // Assigned only after three good replies, so a failure leaves the caller's text unchanged.
  ident = IdentificationText(idBytes);
  return 0;
}

uint8_t InitializeConnection(TData& data, const ConnectionSettings& settings,
                             const StatusSink& show, ExchangeRetries* retries) {
  const std::optional<OpenedInterface> opened = OpenInterface(data, settings, show);
  // OpenInterface has already shown the reason. The result carries only the status of the
  // identification, so it is 0 here as well, with Connected left at 0.
  if (!opened) return 0;
  int32_t handle = opened->handle;
  QString ident;
  // The target is put together by hand because the record does not hold the new handle and address
  // yet.
  const uint8_t status =
      ReadIdentification({data.InterfaceKind, handle, opened->address, retries}, ident);
  if (status != 0) {
    show(StatusText(data.InterfaceKind, status), false);
    CloseNew(data, handle);
    return status;
  }
  // No step from here on reports a failure, so the record can take the new connection's values.
  data.ModuleIdent = ident;
  show(texts::init::kInitSucceededPrefix + data.ModuleIdent, true);
  data.ModuleAddress = opened->address;
  data.BaudRate = BaudCodeToRate(opened->rateCode);
  data.StatusText = texts::dekl::kVPoradku;
  data.DriverHandle = handle;
  return 0;
}
