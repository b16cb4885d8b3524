// The virtual QR-360 module: configuration memory (as its EEPROM), analog and
// digital channels, status register, and the command set as the real module
// answers it. Pure logic: the program qr360-sim and the in-process test
// driver both serve it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "simulator/Loopback.h"

namespace qr360sim {

struct Request {
  uint8_t address, command, sub;
  std::array<uint8_t, 5> p;  // parameter bytes 1..5
};

struct Reply {
  uint8_t address, command, status, extra;
  std::array<uint8_t, 4> r;
};

using Memory = std::array<uint8_t, 64>;

// Registers of the configuration memory.
namespace reg {
inline constexpr uint8_t kThermometer = 31;
inline constexpr uint8_t kVoltageGain = 15;    // 15, 16
inline constexpr uint8_t kVoltageOffset = 17;  // 17, 18
inline constexpr uint8_t kCurrentGain = 19;    // 19, 20
inline constexpr uint8_t kCurrentOffset = 21;  // 21, 22
inline constexpr uint8_t kDoutPowerOn = 32;    // 32 + 3i
inline constexpr uint8_t kDinNegation = 33;    // 33 + 3i
inline constexpr uint8_t kDoutNegation = 34;   // 34 + 3i
inline constexpr uint8_t kBaudCode = 62;
inline constexpr uint8_t kAddress = 63;
}  // namespace reg

// Module status codes.
namespace mstatus {
inline constexpr uint8_t kUnknownCommand = 20;
inline constexpr uint8_t kBadSubCode = 21;
inline constexpr uint8_t kBadRegister = 22;
inline constexpr uint8_t kCopiesDiffer = 23;
inline constexpr uint8_t kChannelUnavailable = 24;
}  // namespace mstatus

inline constexpr uint32_t kStatusPowerOn = 1u << 4;  // PWR

// What is connected to one analog input's terminals.
struct AnalogInput {
  double volts = 0.0;     // voltage terminals
  double amps = 0.0;      // current terminals
  double celsius = 25.0;  // sensor temperature (thermocouple, resistance thermometer)
  double ohms = 100.0;    // resistance
};

class Module {
 public:
  explicit Module(const Memory& memory = FactoryMemory());

  // Address 0, 9600 Bd, range 6 on every input, thermometer on in degrees
  // Celsius, all digital negations on, outputs off at power-on, neutral calibration.
  static Memory FactoryMemory();

  // Answers a request addressed to the active address; nothing otherwise.
  std::optional<Reply> Handle(const Request& request);

  // Power off and on: address, baud rate and calibration constants of the
  // memory take effect, outputs take their power-on state, PWR is set.
  void PowerCycle();

  uint8_t ActiveAddress() const { return activeAddress_; }
  uint8_t ActiveBaudCode() const { return activeBaudCode_; }
  uint32_t ActiveBaud() const;

  const Memory& memory() const { return memory_; }
  // Sets a register as if written on the bus, without the bus.
  void Poke(uint8_t registerNumber, uint8_t value);
  // Called after every change of the memory, so it can be kept.
  std::function<void(const Memory&)> onMemoryChanged;

  AnalogInput& input(int n) { return inputs_.at(n); }
  double internalCelsius = 25.0;
  // The converter's own error on the calibration ranges, before the stored
  // constants correct it: raw = true value × gain + offset, in mV or µA.
  double ainErrorGain = 1.0;
  double ainErrorOffset = 0.0;
  uint32_t dinLevels = 0;  // levels at the input terminals
  Loopback loopback;       // the test jig's wires from outputs to inputs, over dinLevels
  uint32_t status = 0;     // status register
  uint32_t DoutLogical() const { return doutLogical_; }
  uint32_t DoutTerminals() const;  // after output negation

 private:
  Reply Answer(const Request& rq);
  Reply ReadAnalog(const Request& rq, int input);
  Reply ReadThermometer(const Request& rq);
  uint32_t Group(uint8_t firstRegister) const;  // four registers 3 apart, as 32 bits

  Memory memory_;
  std::array<AnalogInput, 6> inputs_{};
  uint8_t activeAddress_ = 0;
  uint8_t activeBaudCode_ = 4;
  int32_t gain_[2] = {10000, 10000};  // voltage, current; as taken at power-on
  int32_t offset_[2] = {0, 0};
  uint32_t doutLogical_ = 0;
};

// The rate of a rate code (register 62), 600 .. 115200 Bd; 0 for no such code.
uint32_t BaudOfCode(uint8_t code);

// The four reply bytes of a decimal number with the given number of decimals.
std::array<uint8_t, 4> EncodeDecimal(double value, int decimals);

}  // namespace qr360sim
