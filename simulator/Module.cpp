/*
 * Executes bus requests against a configuration memory and simulated terminals. Handle filters by
 * address and Answer picks the command, passing analog and thermometer reads to their own methods.
 * Address, rate code and calibration constants are copies taken by PowerCycle, so writing their
 * registers changes nothing until the next one. Input ranges, thermometer mode and digital
 * negations are read from the memory on each use and change at once.
 */
#include "simulator/Module.h"

#include <cmath>

namespace qr360sim {
namespace {

constexpr uint32_t kRates[9] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr char kName[9] = "QR-360  ";
constexpr char kVersion[5] = "1.00";

Reply Fail(const Request& rq, uint8_t status) {
  return Reply{rq.address, rq.command, status, 0, {}};
}

Reply Ok(const Request& rq, std::array<uint8_t, 4> r) {
  return Reply{rq.address, rq.command, 0, 0, r};
}

}  // namespace

// Sends the magnitude low byte first, the sign in the top bit of the third byte and the number of
// decimals in the fourth. For example, -4.5 with one decimal is 45, sent as 2D 00 80 01.
std::array<uint8_t, 4> EncodeDecimal(double value, int decimals) {
  double scaled = std::fabs(value);
  for (int i = 0; i < decimals; ++i) scaled *= 10.0;
  // Beyond 23 bits the magnitude saturates; testing before rounding keeps
  // huge values (and anything not a number) away from llround, whose result
  // for them is undefined.
  constexpr uint32_t kMaxMagnitude = 8388607;
  const uint32_t magnitude =
      scaled < kMaxMagnitude ? static_cast<uint32_t>(std::llround(scaled)) : kMaxMagnitude;
  // A negative value that rounds to zero is sent without a sign: -0.04 with one decimal gives
  // plain 0.
  const bool negative = value < 0 && magnitude != 0;
  return {static_cast<uint8_t>(magnitude & 0xFF), static_cast<uint8_t>((magnitude >> 8) & 0xFF),
          static_cast<uint8_t>(((magnitude >> 16) & 0x7F) | (negative ? 0x80 : 0)),
          static_cast<uint8_t>(decimals & 0x7F)};
}

Memory Module::FactoryMemory() {
  Memory m{};
  for (int n = 0; n < 6; ++n) m[n] = 6;
  m[reg::kThermometer] = 0x81;
  for (int i = 0; i < 4; ++i) {
    m[reg::kDoutPowerOn + 3 * i] = 0x00;
    m[reg::kDinNegation + 3 * i] = 0xFF;
    m[reg::kDoutNegation + 3 * i] = 0xFF;
  }
  for (uint8_t g : {reg::kVoltageGain, reg::kCurrentGain}) {
    m[g] = 0x10;  // 10000
    m[g + 1] = 0x27;
  }
  m[reg::kBaudCode] = 4;
  m[reg::kAddress] = 0;
  return m;
}

// Construction counts as a power-on, so a new module already has its active settings and the PWR
// bit.
Module::Module(const Memory& memory) : memory_(memory) {
  PowerCycle();
}

uint32_t BaudOfCode(uint8_t code) {
  return code < 9 ? kRates[code] : 0;
}

uint32_t Module::ActiveBaud() const {
  return BaudOfCode(activeBaudCode_);
}

// The three digital settings are interleaved, so the bytes of one lie 3 registers apart. Starting
// at 32, registers 32, 35, 38 and 41 give bits 0-7, 8-15, 16-23 and 24-31.
uint32_t Module::Group(uint8_t first) const {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t{memory_[first + 3 * i]} << (8 * i);
  return bits;
}

// A set negation bit inverts its output: with the factory memory, logical 0 puts every terminal at
// 1.
uint32_t Module::DoutTerminals() const {
  return doutLogical_ ^ Group(reg::kDoutNegation);
}

void Module::PowerCycle() {
  activeAddress_ = memory_[reg::kAddress];
  activeBaudCode_ = memory_[reg::kBaudCode];
  const uint8_t gains[2] = {reg::kVoltageGain, reg::kCurrentGain};
  const uint8_t offsets[2] = {reg::kVoltageOffset, reg::kCurrentOffset};
  for (int k = 0; k < 2; ++k) {
    // The gain is an unsigned 16-bit number, low byte first. The offset is signed: bytes FF FF
    // mean -1.
    gain_[k] = memory_[gains[k]] | (memory_[gains[k] + 1] << 8);
    offset_[k] = static_cast<int16_t>(memory_[offsets[k]] | (memory_[offsets[k] + 1] << 8));
  }
  doutLogical_ = Group(reg::kDoutPowerOn);
  // Only PWR is added; other status bits survive until ClearStatus.
  status |= kStatusPowerOn;
}

void Module::Poke(uint8_t registerNumber, uint8_t value) {
  // A number past the memory is ignored and does not call onMemoryChanged.
  if (registerNumber >= memory_.size()) return;
  memory_[registerNumber] = value;
  if (onMemoryChanged) onMemoryChanged(memory_);
}

std::optional<Reply> Module::Handle(const Request& rq) {
  if (rq.address != activeAddress_) return std::nullopt;  // another slave's frame
  return Answer(rq);
}

Reply Module::Answer(const Request& rq) {
  const auto& p = rq.p;
  switch (rq.command) {
    case 0:  // ReadChannel
      if (rq.sub <= 5) return ReadAnalog(rq, rq.sub);
      if (rq.sub == 16) return ReadThermometer(rq);
      if (rq.sub == 64) {
        // Wires replace levels before the negation is applied. With both negations on, a logical 1
        // drives its terminal to 0, and the wired input reads it back as 1.
        const uint32_t v = loopback.Levels(dinLevels, DoutTerminals()) ^ Group(reg::kDinNegation);
        return Ok(rq, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
      }
      return Fail(rq, mstatus::kBadSubCode);
    case 1:  // WriteChannel
      if (rq.sub != 64) return Fail(rq, mstatus::kBadSubCode);
      doutLogical_ = p[1] | (p[2] << 8) | (p[3] << 16) | (uint32_t{p[4]} << 24);
      return Ok(rq, {p[1], p[2], p[3], p[4]});
    case 100:  // ReadStatus
      if (rq.sub != 0) return Fail(rq, mstatus::kBadSubCode);
      return Ok(rq, {uint8_t(status), uint8_t(status >> 8), uint8_t(status >> 16),
                     uint8_t(status >> 24)});
    case 101:  // ClearStatus
      if (rq.sub != 0) return Fail(rq, mstatus::kBadSubCode);
      status = 0;
      return Ok(rq, {});
    case 102:  // ReadRegister
      if (rq.sub != 0) return Fail(rq, mstatus::kBadSubCode);
      // The register number travels twice, and unequal copies are refused before the range is
      // checked; a write also carries its value twice.
      if (p[1] != p[2]) return Fail(rq, mstatus::kCopiesDiffer);
      if (p[1] >= memory_.size()) return Fail(rq, mstatus::kBadRegister);
      return Ok(rq, {p[1], p[1], memory_[p[1]], memory_[p[1]]});
    case 103:  // WriteRegister
      if (rq.sub != 0) return Fail(rq, mstatus::kBadSubCode);
      if (p[1] != p[2] || p[3] != p[4]) return Fail(rq, mstatus::kCopiesDiffer);
      if (p[1] >= memory_.size()) return Fail(rq, mstatus::kBadRegister);
      // Going through Poke reports the change to onMemoryChanged, so a bus write can be kept as
      // well.
      Poke(p[1], p[3]);
      return Ok(rq, {p[1], p[1], p[3], p[3]});
    case 200: {  // Identify
      if (rq.sub > 2) return Fail(rq, mstatus::kBadSubCode);
      // The name is sent in two parts of four characters: sub-code 0 gives "QR-3", 1 gives "60"
      // and two spaces.
      const char* text = rq.sub == 2 ? kVersion : kName + 4 * rq.sub;
      return Ok(rq, {uint8_t(text[0]), uint8_t(text[1]), uint8_t(text[2]), uint8_t(text[3])});
    }
    default:
      return Fail(rq, mstatus::kUnknownCommand);
  }
}

// The low five bits of register n select the range, which decides the terminal quantity read and
// the decimals sent. Answer lets only n from 0 to 5 through.
Reply Module::ReadAnalog(const Request& rq, int n) {
  const AnalogInput& in = inputs_[n];
  const int range = memory_[n] & 0x1F;
  double value = 0;
  int decimals = 0;
  if (range == 0 || range == 1) {
    // The calibration ranges: voltage terminals in V, current terminals in A,
    // with the converter's error, corrected by the constants of the last
    // power-on in mV or uA.
    const int k = range;
    const double truth = k == 0 ? in.volts * 1000.0 : in.amps * 1000000.0;
    const double raw = truth * ainErrorGain + ainErrorOffset;
    // Gain is in ten-thousandths. A raw 5000 mV with gain 10010 and offset 5 becomes 5005 - 5 =
    // 5000 mV, sent as 5.000 V.
    const double corrected = raw * gain_[k] / 10000.0 - offset_[k];
    value = k == 0 ? corrected / 1000.0 : corrected / 1000000.0;
    decimals = k == 0 ? 3 : 6;
  } else if (range <= 6) {
    value = in.volts;
    decimals = range <= 4 ? 5 : 4;
  } else if (range <= 16 || (range >= 21 && range <= 25)) {
    value = in.celsius;
    decimals = 1;
  } else if (range <= 20) {
    value = in.ohms;
    decimals = range <= 18 ? 2 : 1;
  } else {
    // Only ranges 26 to 31 get here, so the factor runs from 1 to 32. In range 28, 1.5 V is sent
    // as 1500 * 4 = 6000.
    const int factor = 1 << (range - 26);
    value = std::round(in.volts * 1000.0 * factor);
    decimals = 0;
  }
  return Ok(rq, EncodeDecimal(value, decimals));
}

Reply Module::ReadThermometer(const Request& rq) {
  const uint8_t t = memory_[reg::kThermometer];
  // Bit 7 switches the thermometer on; bit 0 selects degrees Celsius. Otherwise the answer is a
  // whole number of tenths of a kelvin: 26.85 degrees gives 3000.
  if (!(t & 0x80)) return Fail(rq, mstatus::kChannelUnavailable);
  if (t & 0x01) return Ok(rq, EncodeDecimal(internalCelsius, 1));
  return Ok(rq, EncodeDecimal(std::round((internalCelsius + 273.15) * 10.0), 0));
}

}  // namespace qr360sim
