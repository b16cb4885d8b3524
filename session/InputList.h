// A list of inputs as the command lines take it: "0-5", "0,2,4", "1-3,5" for
// analog inputs, and "t" for the internal temperature where a program reads
// that by choice.
#pragma once

#include <QString>
#include <optional>

#include "live/Channels.h"

enum class TemperatureInList { kRefused, kAllowed };

// The channels of the list; nullopt and a message (naming what is allowed)
// for anything else.
std::optional<ChannelSet> ParseInputList(const QString& text, TemperatureInList temperature,
                                         QString& error);
