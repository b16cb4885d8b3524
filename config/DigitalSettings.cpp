/*
 * Copies the three digital fields between the image and bit sets, in both directions through one
 * table.
 */
#include "config/DigitalSettings.h"

namespace {

using Field = uint8_t (TConfig::*)[4];
// The order here decides which group index belongs to which field, for reading and writing alike.
constexpr Field kFields[kDigitalGroupCount] = {&TConfig::DinNegation, &TConfig::DoutNegation,
                                               &TConfig::DoutPowerOn};

}  // namespace

DigitalGroups DigitalGroupsOf(const TConfig& image) {
  DigitalGroups groups;
  for (int g = 0; g < kDigitalGroupCount; ++g) groups[g] = TBitSet32::FromBytes(image.*kFields[g]);
  return groups;
}

void SetDigitalGroups(TConfig& image, const DigitalGroups& groups) {
  for (int g = 0; g < kDigitalGroupCount; ++g) groups[g].ToBytes(image.*kFields[g]);
}
