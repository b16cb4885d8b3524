/*
 * Translates between the bytes of the configuration memory and named, readable values, in both
 * directions. One fixed table gives each key its kind and its registers: the kind picks how a
 * value is parsed and printed, the registers where its bytes lie. Text goes in through
 * ParseAssignment, which finds the key, lets ParseValue turn the value into one number and splits
 * that into register writes. An image goes out through Word, which joins the bytes again for
 * ValueText and ConfigJson. No code here talks to a module; the caller gets the writes and texts
 * and acts on them.
 */
#include "ctl/ConfigKeys.h"

#include <algorithm>

#include "common/IntegerText.h"
#include "common/MaskText.h"
#include "config/InputRanges.h"
#include "config/RegisterMap.h"
#include "ctl/CtlTexts.h"
#include "driver/ValueEncodings.h"
#include "session/ConnectionOptions.h"

namespace {

using K = ConfigKey::Kind;

// Four registers, each three after the one before, the lowest byte first: Group(10) gives 10, 13,
// 16, 19, so bits 0 to 7 of a mask lie in 10 and bits 24 to 31 in 19.
std::vector<uint8_t> Group(uint8_t first) {
  return {first, static_cast<uint8_t>(first + 3), static_cast<uint8_t>(first + 6),
          static_cast<uint8_t>(first + 9)};
}

std::vector<uint8_t> Pair(uint8_t low) {
  return {low, static_cast<uint8_t>(low + 1)};
}

// One table for both directions: ParseValue reads the words and ValueText prints them, so a word
// added here is at once understood and shown.
struct ThermometerWord {
  const char* text;
  uint8_t value;
};
// Measurement on in degrees Celsius, on in raw counts, off.
constexpr ThermometerWord kThermometerWords[] = {
    {"celsius", 0x81}, {"counts", 0x80}, {"off", 0x00}};

// Joins a key's registers, low byte first: bytes 0x34, 0x12 give 0x1234. Each byte is widened
// before the shift, as a shift by 24 could overflow an int. A key may have at most four registers.
// The result carries no sign, so callers cast a signed key to int16_t.
uint32_t Word(const ConfigKey& key, const RegisterImage& image) {
  uint32_t v = 0;
  for (size_t i = 0; i < key.regs.size(); ++i) v |= uint32_t{image[key.regs[i]]} << (8 * i);
  return v;
}

// An integer in [lo, hi]; a hexadecimal one may use all 32 bits.
std::optional<int64_t> Number(const QString& text, int64_t lo, int64_t hi) {
  const auto v = ParseInteger(text);
  if (!v) return std::nullopt;
  // The sign is taken from the text, since the 32 bits alone can't tell 0xFFFFFFFF from -1.
  // Without a minus they count as unsigned, so 0xFFFF for a signed 16-bit key is 65535 and is
  // refused, not read as -1.
  const bool negative = text.trimmed().startsWith(u'-');
  const int64_t value = negative ? int64_t{*v} : int64_t{static_cast<uint32_t>(*v)};
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

// The code of an input range by its name (blanks and case aside).
std::optional<uint32_t> RangeOfName(const QString& text) {
  // Blanks are dropped on both sides, so "tctypk" finds "TC typ K". If two ranges had equal names,
  // the lower code would win.
  const QString wanted = text.simplified().remove(u' ');
  for (int c = 0; c < kInputRangeCount; ++c) {
    if (InputRanges()[c].name.simplified().remove(u' ').compare(wanted, Qt::CaseInsensitive) == 0)
      return static_cast<uint32_t>(c);
  }
  return std::nullopt;
}

// The value of a key as the number its registers hold, low byte first.
// What a key takes, for the message of a bad value.
QString AllowedValues(const ConfigKey& key) {
  switch (key.kind) {
    case K::Byte:
      return texts::ctl::kAllowedByte;
    case K::Baud:
      return BaudRatesText();
    case K::Range:
      return texts::ctl::kAllowedRange;
    case K::Thermometer:
      return texts::ctl::kAllowedThermometer;
    case K::Mask:
      return texts::ctl::kAllowedMask;
    case K::Unsigned16:
      return texts::ctl::kAllowedUnsigned16;
    case K::Signed16:
      return texts::ctl::kAllowedSigned16;
  }
  return {};
}

// The result is the raw content of the key's registers as one number, ready to be cut into bytes;
// nullopt means the text does not fit the key's kind.
std::optional<uint32_t> ParseValue(const ConfigKey& key, const QString& text) {
  switch (key.kind) {
    case K::Byte:
      if (auto v = Number(text, 0, 255)) return static_cast<uint32_t>(*v);
      return std::nullopt;
    case K::Baud:
      if (auto c = BaudCodeOfText(text)) return *c;
      return std::nullopt;
    case K::Range: {
      if (auto v = Number(text, 0, kInputRangeCount - 1)) return static_cast<uint32_t>(*v);
      if (auto c = RangeOfName(text)) return *c;
      // As "config get" prints it: the code, then its own name in brackets.
      const int open = text.indexOf(u' ');
      // Split at the first blank only, since the name may hold blanks itself: "6 (TC typ K)" gives
      // "6" and "(TC typ K)".
      if (open < 0 || !text.endsWith(u')')) return std::nullopt;
      const QString name = text.mid(open).trimmed();
      const auto v = Number(text.left(open), 0, kInputRangeCount - 1);
      if (!v || !name.startsWith(u'(')) return std::nullopt;
      // Code and name must agree, so an edited code with the old name left behind is refused. An
      // unknown name gives nullopt, which differs from every code and is refused as well.
      if (RangeOfName(name.mid(1, name.size() - 2)) != static_cast<uint32_t>(*v))
        return std::nullopt;
      return static_cast<uint32_t>(*v);
    }
    case K::Thermometer:
      // Words come first, then numbers. The mask 0x7E lets only 0x00, 0x01, 0x80 and 0x81 through;
      // 0x01 has no word and is therefore printed as a number.
      for (const auto& w : kThermometerWords) {
        if (text.compare(QLatin1String(w.text), Qt::CaseInsensitive) == 0) return w.value;
      }
      // As the thermometer dialog writes it: bits 1 to 6 stay 0.
      if (auto v = Number(text, 0, 255); v && (*v & 0x7E) == 0) return static_cast<uint32_t>(*v);
      return std::nullopt;
    case K::Mask:
      return ParseMask(text);
    case K::Unsigned16:
      if (auto v = Number(text, 0, 65535)) return static_cast<uint32_t>(*v);
      return std::nullopt;
    case K::Signed16:
      // Kept as two's complement in 16 bits: -2 becomes 0xFFFE, written as 0xFE and 0xFF, and
      // ValueText's cast makes it -2 again.
      if (auto v = Number(text, -32768, 32767)) return static_cast<uint32_t>(*v) & 0xFFFF;
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// Built at the first call and not changed afterwards, so pointers into it stay valid while the
// program runs, and GroupByKey can compare keys by address. Give a register to one key only:
// KeyOfRegister returns the first that holds it.
const std::vector<ConfigKey>& ConfigKeys() {
  static const std::vector<ConfigKey> keys = {
      {QStringLiteral("address"), K::Byte, {regs::kAddress}},
      {QStringLiteral("baud"), K::Baud, {regs::kBaudCode}},
      {QStringLiteral("ain-range"), K::Range, {regs::kAinRange}},
      {QStringLiteral("ain1-range"), K::Range, {1}},
      {QStringLiteral("ain2-range"), K::Range, {2}},
      {QStringLiteral("ain3-range"), K::Range, {3}},
      {QStringLiteral("ain4-range"), K::Range, {4}},
      {QStringLiteral("ain5-range"), K::Range, {5}},
      {QStringLiteral("thermometer"), K::Thermometer, {regs::kThermometer}},
      {QStringLiteral("din-negation"), K::Mask, Group(regs::kDinNegation)},
      {QStringLiteral("dout-negation"), K::Mask, Group(regs::kDoutNegation)},
      {QStringLiteral("dout-power-on"), K::Mask, Group(regs::kDoutPowerOn)},
      {QStringLiteral("voltage-gain"), K::Unsigned16, Pair(regs::kVoltageGain)},
      {QStringLiteral("voltage-offset"), K::Signed16, Pair(regs::kVoltageOffset)},
      {QStringLiteral("current-gain"), K::Unsigned16, Pair(regs::kCurrentGain)},
      {QStringLiteral("current-offset"), K::Signed16, Pair(regs::kCurrentOffset)},
  };
  return keys;
}

// The name must match exactly, case included, unlike the names of ranges and the thermometer
// words.
const ConfigKey* KeyNamed(const QString& name) {
  for (const ConfigKey& key : ConfigKeys()) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

const ConfigKey* KeyOfRegister(uint8_t reg) {
  for (const ConfigKey& key : ConfigKeys()) {
    for (uint8_t r : key.regs) {
      if (r == reg) return &key;
    }
  }
  return nullptr;
}

// The last constant takes two registers and kCurrentOffset is the lower one, hence the + 1. The
// test relies on the four pairs lying side by side.
bool IsCalibrationRegister(uint8_t reg) {
  return reg >= regs::kVoltageGain && reg <= regs::kCurrentOffset + 1;
}

std::vector<KeyRegisters> GroupByKey(const std::vector<uint8_t>& regs) {
  std::vector<KeyRegisters> groups;
  for (uint8_t r : regs) {
    const ConfigKey* key = KeyOfRegister(r);
    // Reserved registers all have a null key, so without the test of key they would fall into one
    // group. With 33 and 36 in one key and 50 in none, the list 33, 50, 36 gives [33, 36] and
    // [50].
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const KeyRegisters& g) { return key && g.key == key; });
    if (it == groups.end()) {
      groups.push_back({key, {r}});
    } else {
      it->regs.push_back(r);
    }
  }
  return groups;
}

// A key's value is read from all its registers in the image, even when the group lists only some
// of them. A group without a key must hold a register, as GroupByKey ensures.
QString GroupValueText(const KeyRegisters& group, const RegisterImage& image) {
  return group.key ? ValueText(*group.key, image) : QString::number(image[group.regs.front()]);
}

QString RegistersLabel(const ConfigKey* key, const std::vector<uint8_t>& regs) {
  QStringList numbers;
  for (uint8_t r : regs) numbers << QString::number(r);
  const QString list = u'[' + numbers.join(QStringLiteral(", ")) + u']';
  return key ? key->name + u' ' + list : list;
}

std::optional<std::vector<RegisterWrite>> ParseAssignment(const QString& text, QString& error) {
  const int eq = text.indexOf(u'=');
  // Refuses both a missing "=" (-1) and an empty name (0). Later "=" signs belong to the value.
  if (eq <= 0) {
    error = texts::ctl::kBadKeyValue + text;
    return std::nullopt;
  }
  const QString name = text.left(eq).trimmed();
  const QString value = text.mid(eq + 1).trimmed();
  const ConfigKey* key = KeyNamed(name);
  if (key == nullptr) {
    error = texts::ctl::kUnknownKey + name;
    return std::nullopt;
  }
  const auto v = ParseValue(*key, value);
  if (!v) {
    error = texts::ctl::kBadValue + name + QStringLiteral(": ") + value +
            texts::ctl::kAllowedPrefix + AllowedValues(*key);
    return std::nullopt;
  }
  // The reverse of Word: 0x1234 for a two-register key writes 0x34 to the first and 0x12 to the
  // second. Every register of the key gets a write, whatever it holds now.
  std::vector<RegisterWrite> writes;
  for (size_t i = 0; i < key->regs.size(); ++i)
    writes.push_back({key->regs[i], static_cast<uint8_t>((*v >> (8 * i)) & 0xFF)});
  return writes;
}

// ParseValue takes this form back by its first blank and its brackets, so change the two together.
QString RangeText(uint8_t registerValue) {
  return QStringLiteral("%1 (%2)")
      .arg(InputRangeCode(registerValue))
      .arg(InputRangeOf(registerValue).name);
}

QJsonObject RangeJson(uint8_t registerValue) {
  const InputRange& r = InputRangeOf(registerValue);
  return {{QStringLiteral("code"), static_cast<int>(InputRangeCode(registerValue))},
          {QStringLiteral("name"), r.name},
          {QStringLiteral("unit"), r.unit}};
}

QString ValueText(const ConfigKey& key, const RegisterImage& image) {
  const uint32_t v = Word(key, image);
  switch (key.kind) {
    case K::Baud:
      // A code past the table has no rate; the question mark shows that the number is the raw
      // register content.
      return v < kBaudCodeCount ? QString::number(BaudCodeToRate(static_cast<uint8_t>(v)))
                                : QStringLiteral("?%1").arg(v);
    case K::Range:
      return RangeText(static_cast<uint8_t>(v));
    case K::Thermometer:
      for (const auto& w : kThermometerWords) {
        if (w.value == v) return QLatin1String(w.text);
      }
      // Upper case is meant for the digits only, so the prefix is put back: 0xc1 becomes 0XC1,
      // then 0xC1.
      return QStringLiteral("0x%1").arg(v, 2, 16, QChar(u'0')).toUpper().replace("0X", "0x");
    case K::Mask:
      return MaskText(v);
    case K::Signed16:
      return QString::number(static_cast<int16_t>(v));
    case K::Byte:
    case K::Unsigned16:
      break;
  }
  return QString::number(v);
}

QJsonObject ConfigJson(const RegisterImage& image) {
  QJsonObject o;
  for (const ConfigKey& key : ConfigKeys()) {
    const uint32_t v = Word(key, image);
    switch (key.kind) {
      case K::Range:
        o.insert(key.name, RangeJson(static_cast<uint8_t>(v)));
        break;
      case K::Thermometer:
      case K::Mask:
        o.insert(key.name, ValueText(key, image));
        break;
      case K::Signed16:
        o.insert(key.name, static_cast<int16_t>(v));
        break;
      case K::Baud:
        // An unknown baud code becomes null: the key stays in the object, and a raw code can't be
        // mistaken for a rate.
        o.insert(key.name, v < kBaudCodeCount
                               ? QJsonValue(static_cast<qint64>(BaudCodeToRate(uint8_t(v))))
                               : QJsonValue());
        break;
      case K::Byte:
      case K::Unsigned16:
        o.insert(key.name, static_cast<qint64>(v));
        break;
    }
  }
  return o;
}
