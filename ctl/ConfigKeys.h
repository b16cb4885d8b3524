// The configuration by name: the keys of "config get" and "config set", each
// one or more registers of the configuration memory, with their value texts.
#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

#include "ctl/RegisterImage.h"

struct ConfigKey {
  enum class Kind { Byte, Baud, Range, Thermometer, Mask, Unsigned16, Signed16 };
  QString name;
  Kind kind;
  std::vector<uint8_t> regs;  // low byte first
};

// address, baud, ain-range, ain1-range to ain5-range (the ranges of inputs 1
// to 5 in registers 1 to 5), thermometer, din-negation, dout-negation,
// dout-power-on, voltage-gain, voltage-offset, current-gain, current-offset.
const std::vector<ConfigKey>& ConfigKeys();

// The key of a name; nullptr for an unknown name.
const ConfigKey* KeyNamed(const QString& name);

// The key that holds a register; nullptr for a reserved register (one that no key holds).
const ConfigKey* KeyOfRegister(uint8_t reg);

// The calibration constants, registers 15 to 22: they belong to one module.
bool IsCalibrationRegister(uint8_t reg);

// Registers grouped by the key that holds them, in the order of their first
// appearance; a register without a key is a group of its own.
struct KeyRegisters {
  const ConfigKey* key;  // nullptr: a reserved register
  std::vector<uint8_t> regs;
};
std::vector<KeyRegisters> GroupByKey(const std::vector<uint8_t>& regs);

// The value of a group as "config get" prints it; a reserved register's as a number.
QString GroupValueText(const KeyRegisters& group, const RegisterImage& image);

// A key with some of its registers, as messages name them: "din-negation [33, 36]";
// "[50]" for a register without a key.
QString RegistersLabel(const ConfigKey* key, const std::vector<uint8_t>& regs);

struct RegisterWrite {
  uint8_t reg;
  uint8_t value;
};

// "KEY=VALUE" as the register writes it stands for (the input range by code,
// by name, or as its code followed by its own name in brackets); nullopt and a
// message for an unknown key or a bad value.
std::optional<std::vector<RegisterWrite>> ParseAssignment(const QString& text, QString& error);

// A key's value as "config get" prints it and "config set" takes it back
// (the input range also with its name in brackets).
QString ValueText(const ConfigKey& key, const RegisterImage& image);

// An input range register's value as "config get" names it: its code with the
// range's name in brackets ("6 (TC typ K)"), and as JSON: code, name and unit.
QString RangeText(uint8_t registerValue);
QJsonObject RangeJson(uint8_t registerValue);

// The whole configuration by name, as JSON: numbers for numbers, texts for
// masks ("0x0000FFFF") and the thermometer; the range as code with its name and unit.
QJsonObject ConfigJson(const RegisterImage& image);
