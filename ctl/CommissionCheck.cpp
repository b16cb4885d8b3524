/*
 * Carries out one check step by running the settle wait, the analog readings, the mask comparisons
 * and the loopback in that fixed order, all adding to one shared StepResult. A stage returns false
 * once it has ended that result as an error or an abort, which stops the later stages but keeps
 * the measurements already added. A value outside its limits stops nothing: it is only marked, and
 * Run turns the marks into a failed step after the last stage.
 */
#include "ctl/CommissionCheck.h"

#include <QStringList>

#include "common/MaskText.h"
#include "common/StatusLine.h"
#include "config/RegisterMap.h"
#include "ctl/CommissionTexts.h"
#include "driver/BitSet.h"
#include "live/InputReading.h"
#include "live/OutputWrite.h"
#include "live/ValueWord.h"

namespace commission {
namespace {

using records::Measurement;
using records::Outcome;

constexpr int kDigitalGroups = 4;  // 8 channels a register, 3 registers apart

class Check {
 public:
  Check(Session& s, const CheckStep& plan, Interrupt& interrupt)
      : s_(s), plan_(plan), interrupt_(interrupt) {}

  StepResult Run() {
    r_.data = QJsonObject{{"settle-ms", plan_.settleMs}, {"readings", plan_.readings}};
    if (!Settle() || !Analog() || !Masks() || !Loopback()) return r_;
    QStringList outside;
    for (const Measurement& m : r_.measurements) {
      if (m.outcome != Outcome::Pass) outside << m.name;
    }
    if (!outside.isEmpty())
      r_.End(Outcome::Fail, texts::commission::kOutside.arg(outside.join(", ")));
    return r_;
  }

 private:
  // Status 0 is success. Anything else ends the step as an error and gives true, so callers answer
  // with return false.
  bool Failed(uint8_t status) {
    if (status == 0) return false;
    r_.End(Outcome::Error, StatusLine(s_.Data().InterfaceKind, status).mid(1));
    return true;
  }
  // A true from WaitMicros counts as an interruption: Aborted then records the outcome and its
  // false becomes the result of Settle.
  bool Settle() { return !interrupt_.WaitMicros(int64_t{plan_.settleMs} * 1000) || Aborted(); }
  bool Aborted() {
    r_.End(Outcome::Aborted, texts::commission::kInterrupted);
    return false;
  }
  // Both limits are inclusive, so 5.1 passes with high 5.1. NaN fails both comparisons and so
  // never passes.
  void Add(const QString& name, double value, const QString& unit, Limits limits) {
    const bool inside = value >= limits.low && value <= limits.high;
    r_.measurements.append(Measurement{name, value, unit, limits.low, limits.high,
                                       inside ? Outcome::Pass : Outcome::Fail});
  }
  // Bits outside care are cleared before the comparison: 0x1F3 read with care 0x0F0 gives 0x0F0.
  // Low and high are both the expected value, so only equality passes; a double holds every 32-bit
  // value exactly.
  void AddMask(const QString& name, uint32_t read, MaskCheck m) {
    Add(name, read & m.care, QString(), {double(m.expected), double(m.expected)});
  }
  // The word is taken from b[1] onwards and is set even when the exchange failed, so callers must
  // test the status before using it.
  uint8_t Word(uint8_t command, uint8_t subCode, uint32_t& word) {
    TCommandBytes b{};
    const uint8_t status = Exchange(s_.Target(), command, subCode, b);
    word = TBitSet32::FromBytes(&b[1]).Word();
    return status;
  }

  // The analog inputs and the temperature in their units, each the mean of the readings.
  bool Analog() {
    // An input listed twice sets one bit and is read once, but each plan entry still gets its own
    // measurement. An empty set sends nothing.
    ChannelSet set = 0;
    for (const AnalogCheck& a : plan_.analog) set |= ChannelBit(a.input);
    if (plan_.temperature) set |= kTemperatureOnly;
    if (set == 0) return true;
    const ModuleTarget target = s_.Target();
    const ReadingExchange exchange = [&target](uint8_t command, uint8_t sub, TCommandBytes& b) {
      return Exchange(target, command, sub, b);
    };
    TInputReading reading;
    TCommandBytes bytes{};
    if (Failed(reading.ReadUnits(set, bytes, exchange))) return false;
    std::array<double, kInputChannels> sum{};
    for (int n = 0; n < plan_.readings; ++n) {
      // Measurements are added only after the loop, so an interruption here leaves no mean of
      // fewer readings than planned.
      if (interrupt_.Requested()) return Aborted();
      InputValues values;
      if (Failed(TInputReading::ReadValues(set, bytes, exchange, values))) return false;
      for (int ch = 0; ch < kInputChannels; ++ch) sum[ch] += RawValue(values.raw[ch]);
    }
    // The limits apply to the mean and not to single readings: 4.8 and 5.2 give 5.0, which passes
    // 4.9 to 5.1. The divisor is at least 1 because the plan reader refuses fewer readings.
    const auto mean = [&](int ch) { return sum[ch] / plan_.readings; };
    for (const AnalogCheck& a : plan_.analog)
      Add(QStringLiteral("ain%1").arg(a.input), mean(a.input), reading.Unit(a.input), a.limits);
    if (plan_.temperature)
      Add(QStringLiteral("temperature"), mean(kTemperatureChannel),
          reading.Unit(kTemperatureChannel), *plan_.temperature);
    return true;
  }

  bool Masks() {
    uint32_t word = 0;
    if (plan_.din) {
      if (Failed(Word(cmd::ReadChannel, channel::kDigital, word))) return false;
      AddMask(QStringLiteral("din"), word, *plan_.din);
    }
    if (plan_.status) {
      if (Failed(Word(cmd::ReadStatus, 0, word))) return false;
      AddMask(QStringLiteral("status"), word, *plan_.status);
    }
    return true;
  }

  // The negation of the 32 digital inputs or outputs from its four registers.
  bool Negation(uint8_t firstRegister, uint32_t& mask) {
    mask = 0;
    for (int g = 0; g < kDigitalGroups; ++g) {
      uint8_t value = 0;
      if (Failed(ReadConfigRegister(s_.Target(), firstRegister + 3 * g, value))) return false;
      // Group g fills bits 8g to 8g+7: a value of 0x01 from the third register (g = 2) becomes bit
      // 16.
      mask |= uint32_t{value} << (8 * g);
    }
    return true;
  }

  // Each pattern set on the outputs; after the settle time every wired input
  // must show its output's terminal level as the input's negation reads it.
  // The outputs are left off.
  bool Loopback() {
    if (!plan_.loopback) return true;
    uint32_t dinNegation = 0, doutNegation = 0;
    if (!Negation(regs::kDinNegation, dinNegation) || !Negation(regs::kDoutNegation, doutNegation))
      return false;
    uint32_t wired = 0;
    // The inputs with a wire form the care mask below, so the levels of unwired inputs never
    // affect the outcome.
    for (const Wire& w : plan_.loopback->wiring) wired |= 1u << w.in;
    for (const uint32_t pattern : plan_.loopback->patterns) {
      if (!SetOutputs(pattern) || !Settle()) return false;
      uint32_t expected = 0, din = 0;
      for (const Wire& w : plan_.loopback->wiring) {
        // Example: pattern 0x1, a wire from output 0 to input 3, no output negation and input
        // negation 0x8. The terminal is 1, the input reads it inverted, and bit 3 of expected
        // stays 0.
        const uint32_t terminal = ((pattern ^ doutNegation) >> w.out) & 1;
        expected |= (terminal ^ ((dinNegation >> w.in) & 1)) << w.in;
      }
      if (Failed(Word(cmd::ReadChannel, channel::kDigital, din))) return false;
      AddMask(QStringLiteral("loopback ") + MaskText(pattern), din, {expected, wired});
    }
    return SetOutputs(0);
  }
  bool SetOutputs(uint32_t mask) {
    TCommandBytes b = OutputBytes(TBitSet32::FromWord(mask));
    return !Failed(Exchange(s_.Target(), cmd::WriteChannel, channel::kDigital, b));
  }

  Session& s_;
  const CheckStep& plan_;
  Interrupt& interrupt_;
  StepResult r_;
};

}  // namespace

StepResult RunCheck(Session& s, const CheckStep& check, Interrupt& interrupt) {
  return Check(s, check, interrupt).Run();
}

}  // namespace commission
