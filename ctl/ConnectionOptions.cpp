/*
 * Declares the command line's connection options and lays them over the stored settings, giving
 * the field contents from which a connection is opened. AddConnectionOptions has to run before the
 * parser parses, ConnectionArgsOf after it. Values stay plain texts until ControlsFor checks them;
 * an empty one means the option was not given and the setting holds. The first bad option ends the
 * work with a message.
 */
#include "ctl/ConnectionOptions.h"

#include <tuple>

#include "common/IntegerText.h"
#include "connection/InicializaceTexts.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "driver/ValueEncodings.h"

namespace {

using namespace texts::ctl;

// The position is the interface's number: InterfaceKindOfOption returns it, and ControlsFor
// compares it with the kind constants. Keep the order, and the 5 in that loop, in step with them.
const QString kKindOptions[] = {QStringLiteral("com"), QStringLiteral("isa"), QStringLiteral("pci"),
                                QStringLiteral("usb"), QStringLiteral("lan")};

std::optional<int32_t> InRange(const QString& text, int32_t lo, int32_t hi) {
  const auto v = ParseInteger(text);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

}  // namespace

// No option has a default value, so one left out reads as empty, which ControlsFor depends on.
void AddConnectionOptions(QCommandLineParser& parser) {
  parser.addOptions({
      {QStringLiteral("interface"), help::kOptInterface, QStringLiteral("com|isa|pci|usb|lan")},
      {QStringLiteral("port"), help::kOptPort, QStringLiteral("N")},
      {QStringLiteral("base"), help::kOptBase, QStringLiteral("HEX")},
      {QStringLiteral("ip"), help::kOptIp, QStringLiteral("IP")},
      {QStringLiteral("udp-port"), help::kOptUdpPort, QStringLiteral("PORT")},
      {QStringLiteral("timeout"), help::kOptTimeout, QStringLiteral("MS")},
      {QStringLiteral("address"), help::kOptAddress, QStringLiteral("ADR")},
      {QStringLiteral("baud"), help::kOptBaud, QStringLiteral("BD")},
  });
}

// Filled by position, so the order must follow the struct's fields; a swap of two texts would
// still compile.
ConnectionArgs ConnectionArgsOf(const QCommandLineParser& p) {
  return ConnectionArgs{p.value("interface"), p.value("port"),     p.value("base"),
                        p.value("ip"),        p.value("udp-port"), p.value("timeout"),
                        p.value("address"),   p.value("baud")};
}

std::optional<uint8_t> InterfaceKindOfOption(const QString& text) {
  for (uint8_t k = 0; k < 5; ++k) {
    if (text.compare(kKindOptions[k], Qt::CaseInsensitive) == 0) return k;
  }
  return std::nullopt;
}

// Takes the rate itself, such as 9600, and looks for the code that stands for it; a rate missing
// from the table is refused. "config set" uses it for its baud key too.
std::optional<uint8_t> BaudCodeOfText(const QString& text) {
  const auto rate = ParseInteger(text);
  if (!rate) return std::nullopt;
  for (uint8_t c = 0; c < kBaudCodeCount; ++c) {
    if (BaudCodeToRate(c) == static_cast<uint32_t>(*rate)) return c;
  }
  return std::nullopt;
}

std::optional<ConnectionControls> ControlsFor(const TData& data, const ConnectionArgs& args,
                                              QString& error) {
  // The interface is settled first, because it decides what edit2 to edit4 mean. Options of
  // another interface are not looked at: --port has no effect with lan.
  ConnectionControls c;
  c.interfaceIndex = data.InterfaceKind;
  if (!args.interface.isEmpty()) {
    const auto k = InterfaceKindOfOption(args.interface);
    if (!k) {
      error = kBadInterface + args.interface;
      return std::nullopt;
    }
    c.interfaceIndex = *k;
  }

  c.edit1 = QString::number(data.ModuleAddress);
  if (!args.address.isEmpty()) {
    if (!InRange(args.address, 0, 255)) {
      error = kBadAddress + args.address;
      return std::nullopt;
    }
    // Written anew from the parsed number, so a hexadecimal 0x10 reaches the field as 16. InRange
    // has already parsed the same text, so there is a value to read.
    c.edit1 = QString::number(*ParseInteger(args.address));
  }

  c.rateIndex = BaudRateToCode(data.BaudRate);
  if (!args.baud.isEmpty()) {
    const auto code = BaudCodeOfText(args.baud);
    if (!code) {
      error = kBadBaud + args.baud;
      return std::nullopt;
    }
    c.rateIndex = *code;
  }

  switch (c.interfaceIndex) {
    case kind::kCom:
      c.edit2 = QString::number(data.ComPort);
      if (!args.port.isEmpty()) {
        if (!InRange(args.port, 1, 255)) {
          error = kBadPort + args.port;
          return std::nullopt;
        }
        c.edit2 = QString::number(*ParseInteger(args.port));
      }
      break;
    case kind::kIsa: {
      uint16_t base = data.IsaBaseAddress;
      if (!args.base.isEmpty()) {
        QString text = args.base;
        // The base is hexadecimal with or without a mark: "300h" loses its h, gets a "$" and is
        // read as 0x300, that is 768. Without the "$" a bare 300 would count as decimal.
        if (text.endsWith(u'h', Qt::CaseInsensitive)) text.chop(1);
        if (!text.startsWith(u'$') && !text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
          text.prepend(u'$');
        const auto b = InRange(text, 0, 0xFFF);
        if (!b) {
          error = kBadBase + args.base;
          return std::nullopt;
        }
        base = static_cast<uint16_t>(*b);
      }
      c.edit2 = IsaBaseText(base);
      break;
    }
    case kind::kLanConverter:
      c.edit2 = args.ip.isEmpty() ? data.ConverterIpAddress : args.ip;
      c.edit3 = args.udpPort.isEmpty() ? QString::number(data.ConverterUdpPort) : args.udpPort;
      c.edit4 = args.timeout.isEmpty() ? QString::number(data.ConverterUdpTimeout) : args.timeout;
      // Opening the interface checks these again, but a bad option is a fault
      // of the command line (exit code 2), not of the connection (3), so that a
      // script does not retry it: the same limits and texts here, before
      // connecting.
      // A timeout of 0 would give up before any module could answer.
      for (const auto& [text, bad, least] :
           {std::tuple{&args.udpPort, &texts::init::kBadUdpPort, 0},
            std::tuple{&args.timeout, &texts::init::kBadUdpTimeout, 1}}) {
        // Only typed values are checked, not those from the settings. The least value differs: 0
        // passes as a port but not as a timeout.
        if (!text->isEmpty() && !InRange(*text, least, 65535)) {
          error = *bad + QStringLiteral(": ") + *text;
          return std::nullopt;
        }
      }
      break;
    // The other interfaces need no more than the address and rate set above, so edit2 to edit4
    // stay untouched.
    default:
      break;
  }
  return c;
}
