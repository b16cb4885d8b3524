/*
 * Turns a traced request and reply into named, readable fields, then prints these as a text line
 * or a JSON object. Decode picks the command by the request's second byte and fills a
 * DecodedExchange; ExchangeLine and ExchangeJson combine that with the exchange's own timing and
 * counters, so both must get the pair that belongs together. The register values seen so far are
 * the one state kept between calls. Since they give later measurements their unit, exchanges have
 * to be decoded in the order they took place.
 */
#include "ctl/TraceDecode.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>

#include "common/MaskText.h"
#include "common/NumberText.h"
#include "config/RegisterMap.h"
#include "ctl/ConfigKeys.h"
#include "ctl/TraceTexts.h"
#include "ctl/WatchFormat.h"
#include "driver/CommandExchange.h"
#include "driver/Cp1250.h"
#include "driver/ValueEncodings.h"
#include "driverlibs/core/StatusTexts.h"
#include "live/Channels.h"
#include "live/LiveTexts.h"
#include "live/ValueWord.h"

namespace {

using namespace texts::ctltrace;
using ConfigKind = ConfigKey::Kind;

// Parameter bytes 1 to 5 of a request, or the tag and the four reply bytes.
TCommandBytes BytesOf(const zframe::Frame& f) {
  // Bytes 0 to 2 of a frame are address, command and sub-code, as Decode reads them; index 0 here
  // is frame byte 3, so the four data bytes sit at 1 to 4.
  return {f[3], f[4], f[5], f[6], f[7]};
}

// Lowest byte first: data bytes 34 12 00 00 give 0x1234. Each byte is widened before its shift,
// since an int shifted by 24 would overflow from 0x80 up.
uint32_t Word(const TCommandBytes& b) {
  return uint32_t{b[1]} | uint32_t{b[2]} << 8 | uint32_t{b[3]} << 16 | uint32_t{b[4]} << 24;
}

QString Hex(const uint8_t* data, size_t size) {
  QStringList parts;
  for (size_t i = 0; i < size; ++i)
    parts << QStringLiteral("%1").arg(data[i], 2, 16, QChar(u'0')).toUpper();
  return parts.join(u' ');
}

QString Characters(const TCommandBytes& b) {
  std::string utf8;
  for (int i = 1; i <= 4; ++i) cp1250::AppendUtf8(utf8, cp1250::ToUnicode(b[i]));
  return u'"' + QString::fromStdString(utf8) + u'"';
}

// The first key that lists the register wins. index is its place within that key and is left
// untouched when nullptr is returned.
const ConfigKey* KeyOf(uint8_t reg, size_t& index) {
  for (const ConfigKey& key : ConfigKeys()) {
    const auto it = std::find(key.regs.begin(), key.regs.end(), reg);
    if (it == key.regs.end()) continue;
    index = static_cast<size_t>(it - key.regs.begin());
    return &key;
  }
  return nullptr;
}

// A register's value as "config get" shows its key; the rate code with its rate.
QString RegisterValue(uint8_t reg, uint8_t value) {
  size_t i = 0;
  const ConfigKey* key = KeyOf(reg, i);
  // One byte of a longer key has no value of its own to show, so it appears as a plain number, 10
  // as "10 (0x0A)".
  if (key == nullptr || key->regs.size() != 1) {
    return QStringLiteral("%1 (0x%2)")
        .arg(value)
        .arg(QStringLiteral("%1").arg(value, 2, 16, QChar(u'0')).toUpper());
  }
  if (key->kind == ConfigKind::Baud && value < kBaudCodeCount) {
    return QStringLiteral("%1 (%2 Bd)").arg(value).arg(BaudCodeToRate(value));
  }
  // ValueText wants a whole image; the other registers can stay zero because this key has just
  // this one.
  RegisterImage image{};
  image[reg] = value;
  return ValueText(*key, image);
}

QString Milliseconds(int64_t micros, const QLocale& locale) {
  return NumberText(micros / 1000.0, 2, 8, locale);
}

}  // namespace

QString RegisterName(uint8_t reg) {
  QString name = QString::number(reg);
  size_t i = 0;
  const ConfigKey* key = KeyOf(reg, i);
  if (key == nullptr) return name;
  QString part = key->name;
  // Each mask register covers eight bits: the second one, i = 1, is labelled 8-15.
  if (key->kind == ConfigKind::Mask) {
    part += QStringLiteral(" %1-%2").arg(8 * i).arg(8 * i + 7);
  } else if (key->regs.size() == 2) {
    part += QStringLiteral(", ") + (i == 0 ? kLowByte : kHighByte);
  }
  return name + QStringLiteral(" (") + part + u')';
}

std::optional<uint8_t> TraceDecoder::Known(uint8_t address, uint8_t reg) const {
  const auto m = registers_.find(address);
  if (m == registers_.end()) return std::nullopt;
  const auto r = m->second.find(reg);
  if (r == m->second.end()) return std::nullopt;
  return r->second;
}

DecodedExchange TraceDecoder::Decode(const trace::Exchange& e) {
  DecodedExchange d;
  d.statusText = QString::fromStdString(zdrv::StatusText(e.status));
  if (!e.request) {
    d.command = kNoRequest;
    return d;
  }
  const zframe::Frame& rq = *e.request;
  const uint8_t address = rq[0], command = rq[1], sub = rq[2];
  const TCommandBytes sent = BytesOf(rq);
  // A reply alone is not enough: with a status other than 0 its bytes are ignored and received
  // stays empty.
  const bool ok = e.reply && e.status == 0;
  const TCommandBytes got = e.reply ? BytesOf(*e.reply) : TCommandBytes{};
  const auto measured = [&](const QString& unit) {
    if (!ok) return;
    d.received = ValueText(got, locale_);
    d.value = ValueText(got, QLocale::c()).toDouble();
    d.unit = unit;
    if (!unit.isEmpty()) d.received += u' ' + unit;
  };

  switch (command) {
    case cmd::ReadChannel:
      if (sub < kAnalogInputCount || sub == channel::kThermometer) {
        const int ch = sub < kAnalogInputCount ? sub : kTemperatureChannel;
        d.command = ch == kTemperatureChannel ? kThermometer : kInput.arg(int{sub});
        // The unit comes from a register of this module seen in an earlier exchange; until then
        // the value is given without a unit.
        const auto reg = Known(address, ChannelUnitRegister(ch));
        measured(reg ? ChannelUnit(ch, *reg) : QString());
      } else if (sub == channel::kDigital) {
        d.command = kDigitalInputs;
        if (ok) d.received = MaskText(Word(got));
      } else {
        d.command = kChannelRead.arg(int{sub});
        if (ok) d.received = Hex(&got[1], 4);
      }
      break;
    case cmd::WriteChannel:
      if (sub == channel::kDigital) {
        d.command = kOutputs;
        d.sent = MaskText(Word(sent));
      } else {
        d.command = kChannelWrite.arg(int{sub});
        d.sent = Hex(sent.data(), sent.size());
      }
      break;
    case cmd::ReadStatus: {
      d.command = kStatus;
      if (!ok) break;
      const QString bits = StatusBitsText(Word(got));
      d.received = MaskText(Word(got)) + (bits.isEmpty() ? QString() : " (" + bits + u')');
      break;
    }
    case cmd::ClearStatus:
      d.command = kClearStatus;
      break;
    case cmd::ReadRegister:
      d.command = kRegisterRead.arg(RegisterName(sent[1]));
      if (ok) {
        // The register number is taken from the request, its value from the reply's third data
        // byte.
        registers_[address][sent[1]] = got[3];
        d.received = RegisterValue(sent[1], got[3]);
      }
      break;
    case cmd::WriteRegister:
      d.command = kRegisterWrite.arg(RegisterName(sent[1]));
      d.sent = RegisterValue(sent[1], sent[3]);
      // A write that failed or got no reply leaves the remembered value as it was.
      if (ok) registers_[address][sent[1]] = sent[3];
      break;
    case cmd::Identify:
      d.command = kIdentify.arg(int{sub});
      if (ok) d.received = Characters(got);
      break;
    default:
      d.command = kOtherCommand.arg(int{command}).arg(int{sub});
      d.sent = Hex(sent.data(), sent.size());
      if (ok) d.received = Hex(&got[1], 4);
  }
  return d;
}

QString ExchangeLine(const trace::Exchange& e, const DecodedExchange& d, const QLocale& locale) {
  const std::string time = trace::TimeText(e.utcMicros, e.utcOffsetSeconds);
  // Characters 11 to 22 are the time of day, behind a ten-character date and its separator; substr
  // throws if the text is shorter than 11.
  QString line = QString::fromStdString(time.substr(11, 12)) + QStringLiteral(" [%1] ").arg(e.pid);
  line += e.request ? kAddress.arg(int{(*e.request)[0]}) : QStringLiteral("-");
  line += QStringLiteral("  ") + d.command;
  if (!d.sent.isEmpty()) line += QStringLiteral(" ← ") + d.sent;
  if (!d.received.isEmpty()) line += QStringLiteral(" → ") + d.received;
  line += QStringLiteral("  ") + d.statusText;
  // Negative marks a time that is not known, here and in the late replies below.
  if (e.roundTripMicros >= 0)
    line += QStringLiteral("  ") + Milliseconds(e.roundTripMicros, locale) + QStringLiteral(" ms");

  QStringList extras;
  if (e.reopened) extras << kReopened;
  if (e.echo) extras << kEcho;
  if (e.noiseBytes) extras << kNoise.arg(e.noiseBytes);
  if (e.damagedFrames) extras << kDamaged.arg(e.damagedFrames);
  if (e.foreignFrames) extras << kForeign.arg(e.foreignFrames);
  for (const trace::LateReply& late : e.lateReplies) {
    if (late.roundTripMicros < 0) {
      extras << kLateUnknown;
    } else {
      extras << (late.atMost ? kLateAtMost : kLate).arg(Milliseconds(late.roundTripMicros, locale));
    }
  }
  if (e.drainedBytes) extras << kDrained.arg(e.drainedBytes);
  if (!extras.isEmpty()) line += QStringLiteral("  ") + extras.join(QStringLiteral(", "));
  return line;
}

// roundTripMs and value go out as numbers, free of the locale; fields without content are omitted,
// but lateReplies is present even when empty.
QJsonObject ExchangeJson(const trace::Exchange& e, const DecodedExchange& d) {
  QJsonObject o{{"time", QString::fromStdString(trace::TimeText(e.utcMicros, e.utcOffsetSeconds))},
                {"library", QString::fromStdString(e.library)},
                {"pid", static_cast<qint64>(e.pid)},
                {"handle", e.handle},
                {"name", d.command},
                {"status", e.status},
                {"statusText", d.statusText},
                {"echo", e.echo},
                {"noiseBytes", static_cast<qint64>(e.noiseBytes)},
                {"damagedFrames", e.damagedFrames},
                {"foreignFrames", e.foreignFrames},
                {"drainedBytes", static_cast<qint64>(e.drainedBytes)},
                {"reopened", e.reopened}};
  if (e.request) {
    o.insert("address", (*e.request)[0]);
    o.insert("command", (*e.request)[1]);
    o.insert("subCode", (*e.request)[2]);
    o.insert("request", Hex(e.request->data(), e.request->size()));
  }
  if (e.reply) o.insert("reply", Hex(e.reply->data(), e.reply->size()));
  if (e.roundTripMicros >= 0) o.insert("roundTripMs", e.roundTripMicros / 1000.0);
  if (!d.sent.isEmpty()) o.insert("sent", d.sent);
  if (!d.received.isEmpty()) o.insert("received", d.received);
  // Tests the optional, not the number, so a measured 0 is written.
  if (d.value) o.insert("value", *d.value);
  if (!d.unit.isEmpty()) o.insert("unit", d.unit);
  QJsonArray late;
  for (const trace::LateReply& l : e.lateReplies) {
    QJsonObject x{{"reply", Hex(l.frame.data(), l.frame.size())}, {"atMost", l.atMost}};
    if (l.roundTripMicros >= 0) x.insert("roundTripMs", l.roundTripMicros / 1000.0);
    late.append(x);
  }
  o.insert("lateReplies", late);
  return o;
}
