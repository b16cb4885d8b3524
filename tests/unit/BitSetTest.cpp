#include <gtest/gtest.h>

#include "driver/BitSet.h"

namespace {

TEST(BitSet, ChannelNIsBitNMod8OfByteNDiv8) {
  const TBitSet32 bits({0x01, 0x80, 0x00, 0xFF});
  const struct {
    int channel;
    bool on;
  } cases[] = {{0, true},   {1, false},  {7, false}, {8, false}, {15, true},
               {16, false}, {23, false}, {24, true}, {31, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(bits.Get(c.channel), c.on) << c.channel;
    EXPECT_EQ(bits.Text(c.channel), c.on ? "1" : "0") << c.channel;
  }
  EXPECT_EQ(bits.Word(), 0xFF008001u);
}

TEST(BitSet, SetChangesOnlyItsChannel) {
  TBitSet32 bits;
  bits.Set(9, true);
  bits.Set(31, true);
  EXPECT_EQ(bits.Bytes(), (std::array<uint8_t, 4>{0x00, 0x02, 0x00, 0x80}));
  bits.Set(9, false);
  EXPECT_EQ(bits.Bytes(), (std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0x80}));
}

}  // namespace
