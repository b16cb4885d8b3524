/*
 * Builds the connection settings from the settings record and the command line.
 * AddConnectionOptions declares the options, ConnectionArgsOf collects their texts once the parser
 * has run, and SettingsFor lays those texts over DefaultSettings. Each text is checked before it
 * is narrowed to its field, and the first bad one ends the work with a message.
 */
#include "session/ConnectionOptions.h"

#include <QStringList>

#include "common/IntegerText.h"
#include "driver/ValueEncodings.h"
#include "session/SessionTexts.h"

namespace {

using namespace texts::session;

// The position in this list is the interface kind itself: InterfaceKindOfOption returns the index,
// so "usb" gives 3. The order must therefore agree with the kind constants that SettingsFor
// switches on.
const QStringList kKindOptions = {QStringLiteral("com"), QStringLiteral("isa"),
                                  QStringLiteral("pci"), QStringLiteral("usb"),
                                  QStringLiteral("lan")};

// Both bounds are allowed. Callers choose them to fit the target type, which is what keeps their
// casts from losing bits.
std::optional<int32_t> InRange(const QString& text, int32_t lo, int32_t hi) {
  const auto v = ParseInteger(text);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// An ISA base address as the option takes it: hexadecimal, with or without
// "h", "$" or "0x".
std::optional<uint16_t> IsaBaseOfText(QString text) {
  // The suffix is cut before the prefix is added: "300h" becomes "300", then "$300", so bare
  // digits are read as hexadecimal too. The limit 0xFFF below allows three digits, so "1000" is
  // refused.
  if (text.endsWith(u'h', Qt::CaseInsensitive)) text.chop(1);
  if (!text.startsWith(u'$') && !text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
    text.prepend(u'$');
  const auto b = InRange(text, 0, 0xFFF);
  if (!b) return std::nullopt;
  return static_cast<uint16_t>(*b);
}

}  // namespace

// The flag changes only the help for --address; SettingsFor still takes a single address from 0 to
// 255.
void AddConnectionOptions(QCommandLineParser& parser, bool addressList) {
  parser.addOptions({
      {QStringLiteral("interface"), kOptInterface, QStringLiteral("com|isa|pci|usb|lan")},
      {QStringLiteral("port"), kOptPort, QStringLiteral("N")},
      {QStringLiteral("base"), kOptBase, QStringLiteral("HEX")},
      {QStringLiteral("ip"), kOptIp, QStringLiteral("IP")},
      {QStringLiteral("udp-port"), kOptUdpPort, QStringLiteral("PORT")},
      {QStringLiteral("timeout"), kOptTimeout, QStringLiteral("MS")},
      {QStringLiteral("address"), addressList ? kOptAddressList : kOptAddress,
       addressList ? QStringLiteral("ADR|SEZNAM") : QStringLiteral("ADR")},
      {QStringLiteral("baud"), kOptBaud, QStringLiteral("BD")},
  });
}

// These names must match the ones declared in AddConnectionOptions. The parser returns an empty
// text for a name it does not know, which would pass for an option not given.
ConnectionArgs ConnectionArgsOf(const QCommandLineParser& p) {
  return ConnectionArgs{p.value("interface"), p.value("port"),     p.value("base"),
                        p.value("ip"),        p.value("udp-port"), p.value("timeout"),
                        p.value("address"),   p.value("baud")};
}

ConnectionSettings DefaultSettings(const TData& record) {
  ConnectionSettings s;
  s.interfaceKind = record.InterfaceKind;
  s.comPort = record.ComPort;
  // The dialog takes three hexadecimal digits; above them it falls back to 300h.
  s.isaBase = record.IsaBaseAddress <= 0xFFF ? record.IsaBaseAddress : 0x300;
  s.ipAddress = record.ConverterIpAddress;
  s.udpPort = UdpValue(QString::number(record.ConverterUdpPort));
  s.udpTimeout = UdpValue(QString::number(record.ConverterUdpTimeout));
  s.moduleAddress = record.ModuleAddress;
  // The settings hold a rate code, while the record holds the rate in Bd.
  s.rateCode = BaudRateToCode(record.BaudRate);
  return s;
}

std::optional<uint8_t> InterfaceKindOfOption(const QString& text) {
  for (uint8_t k = 0; k < kKindOptions.size(); ++k) {
    if (text.compare(kKindOptions[k], Qt::CaseInsensitive) == 0) return k;
  }
  return std::nullopt;
}

// The codes are searched for an exact match, with no rounding to a near rate: "9600" finds its
// code, "9601" gives nullopt. A negative number becomes a huge unsigned one in the cast and
// matches no rate.
std::optional<uint8_t> BaudCodeOfText(const QString& text) {
  const auto rate = ParseInteger(text);
  if (!rate) return std::nullopt;
  for (uint8_t c = 0; c < kBaudCodeCount; ++c) {
    if (BaudCodeToRate(c) == static_cast<uint32_t>(*rate)) return c;
  }
  return std::nullopt;
}

QString BaudRatesText() {
  QStringList rates;
  for (uint8_t c = 0; c < kBaudCodeCount; ++c) rates << QString::number(BaudCodeToRate(c));
  return rates.join(QStringLiteral(", "));
}

// Values taken over from the record do not pass the range checks below; those apply to the option
// texts only. On failure the partly changed settings are dropped and the caller gets just the
// message.
std::optional<ConnectionSettings> SettingsFor(const TData& record, const ConnectionArgs& args,
                                              QString& error) {
  ConnectionSettings s = DefaultSettings(record);
  const auto fail = [&](const QString& message) {
    error = message;
    return std::nullopt;
  };
  // The interface has to be settled first, because the switch below uses it to decide which other
  // options are read.
  if (!args.interface.isEmpty()) {
    const auto k = InterfaceKindOfOption(args.interface);
    if (!k) return fail(kBadInterface.arg(args.interface, kKindOptions.join(QStringLiteral(", "))));
    s.interfaceKind = *k;
  }
  // The address and the baud rate apply to every interface kind, so they are handled outside the
  // switch.
  if (!args.address.isEmpty()) {
    const auto a = InRange(args.address, 0, 255);
    if (!a) return fail(kBadAddress.arg(args.address));
    s.moduleAddress = static_cast<uint8_t>(*a);
  }
  if (!args.baud.isEmpty()) {
    const auto code = BaudCodeOfText(args.baud);
    if (!code) return fail(kBadBaud.arg(args.baud, BaudRatesText()));
    s.rateCode = *code;
  }
  // Only the options of the chosen interface count, as only its fields show
  // in the connection dialog.
  switch (s.interfaceKind) {
    case kind::kCom:
      if (!args.port.isEmpty()) {
        // Port 0 is refused here, unlike UDP port 0 further down.
        const auto p = InRange(args.port, 1, 255);
        if (!p) return fail(kBadPort.arg(args.port));
        s.comPort = static_cast<uint16_t>(*p);
      }
      break;
    case kind::kIsa:
      if (!args.base.isEmpty()) {
        const auto b = IsaBaseOfText(args.base);
        if (!b) return fail(kBadBase.arg(args.base));
        s.isaBase = *b;
      }
      break;
    case kind::kLanConverter:
      // The address is copied as typed, without a check of its form at this point.
      if (!args.ip.isEmpty()) s.ipAddress = args.ip;
      // Opening the interface checks these again, but a bad option is a fault
      // of the command line (exit code 2), not of the connection (3), so that
      // a script does not retry it. A timeout of 0 would give up before any
      // module could answer.
      if (!args.udpPort.isEmpty()) {
        const auto p = InRange(args.udpPort, 0, 65535);
        if (!p) return fail(kBadUdpPort.arg(args.udpPort));
        s.udpPort = static_cast<uint16_t>(*p);
      }
      if (!args.timeout.isEmpty()) {
        const auto t = InRange(args.timeout, 1, 65535);
        if (!t) return fail(kBadUdpTimeout.arg(args.timeout));
        s.udpTimeout = static_cast<uint16_t>(*t);
      }
      break;
    // The remaining kinds, such as PCI and USB, have no options of their own. A --port given with
    // --interface usb is ignored without an error, even if its value is bad.
    default:
      break;
  }
  return s;
}
