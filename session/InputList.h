// The lists the command lines take: inputs ("0-5", "0,2,4", "1-3,5" for
// analog inputs, and "t" for the internal temperature where a program reads
// that by choice) and module addresses ("1,5,12-14"), one parser of ranges
// for both.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "live/Channels.h"

enum class TemperatureInList { kRefused, kAllowed };

// The channels of the list; nullopt and a message (naming what is allowed)
// for anything else.
std::optional<ChannelSet> ParseInputList(const QString& text, TemperatureInList temperature,
                                         QString& error);

// The addresses 0..255 of the list in the order given, each once; nullopt and
// a message for anything else.
std::optional<std::vector<uint8_t>> ParseAddressList(const QString& text, QString& error);

// Whether an address option's text is a list ("1,5", "12-14") rather than one address.
bool IsAddressList(const QString& text);
