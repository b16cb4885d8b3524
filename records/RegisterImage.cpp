/*
 * Turns two raw register images into rows of display text, one row per setting, so that a run's
 * before and after can be compared. ConfigRows runs one table of decoders over both images; each
 * decoder reads registers through Reg or Word, and the digital masks first rebuild the dialogs'
 * settings image. The helpers index the image without checking its length, so ConfigRows calls
 * them only for an image of exactly kRegisterCount bytes.
 */
#include "records/RegisterImage.h"

#include <QLocale>
#include <functional>

#include "calibration/RangeKinds.h"
#include "common/MaskText.h"
#include "common/NumberText.h"
#include "common/TConfig.h"
#include "config/DigitalSettings.h"
#include "config/InputRanges.h"
#include "config/RegisterMap.h"
#include "config/ThermometerSetting.h"
#include "driver/ValueEncodings.h"
#include "records/ReportTexts.h"

using namespace texts::report;

namespace records {
namespace {

using Image = QByteArray;

// The cast matters where char is signed: a register holding 0xFF must give 255, not -1.
uint8_t Reg(const Image& image, int reg) {
  return static_cast<uint8_t>(image[reg]);
}

// The lower register holds the low byte: 0x10 followed by 0x27 gives 0x2710, that is 10000.
uint16_t Word(const Image& image, int lowRegister) {
  return static_cast<uint16_t>(Reg(image, lowRegister) | Reg(image, lowRegister + 1) << 8);
}

// The settings image of the dialogs, filled from the registers it maps to.
TConfig ConfigOf(const Image& image) {
  TConfig config{};
  for (const TransferList* list :
       {&AddressRateTransfer(), &AinTransfer(), &ThermometerTransfer(), &DigitalTransfer()}) {
    // Each transfer item pairs a register with a byte of the settings image; here the copy goes
    // from the register to the setting.
    for (const TransferItem& item : *list) config.Byte(item.byte) = Reg(image, item.reg);
  }
  return config;
}

QString RateText(const Image& image) {
  const uint8_t code = Reg(image, regs::kBaudCode);
  // A code outside the rate table is shown by its number, so BaudCodeToRate gets only codes below
  // kBaudCodeCount.
  if (code >= kBaudCodeCount) return QStringLiteral("? (%1)").arg(code);
  return QStringLiteral("%1 Bd").arg(BaudCodeToRate(code));
}

QString ThermometerText(const Image& image) {
  const ThermometerSetting t = ThermometerSettingOf(Reg(image, regs::kThermometer));
  if (!t.on) return kThermometerOff;
  return t.celsius ? kThermometerCelsius : kThermometerRaw;
}

QString DigitalText(const Image& image, int group) {
  return MaskText(DigitalGroupsOf(ConfigOf(image))[group].Word());
}

// The register pair counts ten-thousandths without a sign: 10250 stands for a gain of 1.025.
QString GainText(const Image& image, RangeKind kind) {
  return NumberText(Word(image, InfoOf(kind).gainRegister) / 10000.0, 4, 8,
                    QLocale(QLocale::Czech));
}

// The word is read as two's complement: 0xFFFB becomes -5, shown as "-5 mV" for voltage.
QString OffsetText(const Image& image, RangeKind kind) {
  const auto offset = static_cast<int16_t>(Word(image, InfoOf(kind).offsetRegister));
  return QStringLiteral("%1 %2").arg(offset).arg(
      kind == RangeKind::kVoltage ? QStringLiteral("mV") : QStringLiteral("µA"));
}

// The name is a reference, not a copy, so an entry must name a string that outlives the table, as
// the constants of ReportTexts.h do.
struct Decoder {
  const QString& name;
  std::function<QString(const Image&)> text;
};

}  // namespace

QList<ConfigRow> ConfigRows(const QByteArray& before, const QByteArray& after) {
  const Decoder decoders[] = {
      {kRowAddress, [](const Image& i) { return QString::number(Reg(i, regs::kAddress)); }},
      {kRowRate, RateText},
      {kRowAinRange, [](const Image& i) { return InputRangeOf(Reg(i, regs::kAinRange)).name; }},
      {kRowThermometer, ThermometerText},
      // The dialog's groups: input negation, output negation, outputs after power-on.
      {kRowDinNegation, [](const Image& i) { return DigitalText(i, 0); }},
      {kRowDoutNegation, [](const Image& i) { return DigitalText(i, 1); }},
      {kRowDoutPowerOn, [](const Image& i) { return DigitalText(i, 2); }},
      {kRowVoltageGain, [](const Image& i) { return GainText(i, RangeKind::kVoltage); }},
      {kRowVoltageOffset, [](const Image& i) { return OffsetText(i, RangeKind::kVoltage); }},
      {kRowCurrentGain, [](const Image& i) { return GainText(i, RangeKind::kCurrent); }},
      {kRowCurrentOffset, [](const Image& i) { return OffsetText(i, RangeKind::kCurrent); }},
  };
  // An image of another size, an empty one included, counts as not read and its column shows
  // kNone.
  const bool haveBefore = before.size() == kRegisterCount;
  const bool haveAfter = after.size() == kRegisterCount;
  QList<ConfigRow> rows;
  for (const Decoder& d : decoders) {
    ConfigRow row{d.name, haveBefore ? d.text(before) : kNone, haveAfter ? d.text(after) : kNone};
    // The shown texts are compared, not the registers, so two register values that decode to the
    // same text count as unchanged.
    row.changed = haveBefore && haveAfter && row.before != row.after;
    rows << row;
  }
  return rows;
}

}  // namespace records
