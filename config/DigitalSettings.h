// The digital I/O settings as three groups of 32 channels, in the order the
// dialog shows them: input negation, output negation, output state after
// power-on. One rule for all three: channel n is bit n % 8 of the field's
// byte n / 8.
#pragma once

#include <array>

#include "common/TConfig.h"
#include "driver/BitSet.h"

inline constexpr int kDigitalGroupCount = 3;
using DigitalGroups = std::array<TBitSet32, kDigitalGroupCount>;

// DinNegation, DoutNegation, DoutPowerOn of the image.
DigitalGroups DigitalGroupsOf(const TConfig& image);

// Rebuilds the twelve bytes of the three fields; the other fields stay.
void SetDigitalGroups(TConfig& image, const DigitalGroups& groups);
