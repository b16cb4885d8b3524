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

// address, baud, ain-range, thermometer, din-negation, dout-negation,
// dout-power-on, voltage-gain, voltage-offset, current-gain, current-offset.
const std::vector<ConfigKey>& ConfigKeys();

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

// The whole configuration by name, as JSON: numbers for numbers, texts for
// masks ("0x0000FFFF") and the thermometer; the range as code with its name and unit.
QJsonObject ConfigJson(const RegisterImage& image);
