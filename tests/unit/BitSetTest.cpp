/*
 * Checks a set of 32 channels kept in four bytes, lowest byte first, with channel n in bit n % 8
 * of byte n / 8. One table reads it by channel, as text and as a 32-bit word. The other tests
 * switch single channels and turn words into bytes and back.
 */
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
  // Channel 9 is bit 1 of byte 1 (0x02), and channel 31 is bit 7 of byte 3 (0x80).
  EXPECT_EQ(bits.Bytes(), (std::array<uint8_t, 4>{0x00, 0x02, 0x00, 0x80}));
  bits.Set(9, false);
  EXPECT_EQ(bits.Bytes(), (std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0x80}));
}

TEST(BitSet, FromWordIsTheInverseOfWord) {
  const struct {
    uint32_t word;
    std::array<uint8_t, 4> bytes;
  } cases[] = {{0x00000000u, {0x00, 0x00, 0x00, 0x00}},
               {0xFF008001u, {0x01, 0x80, 0x00, 0xFF}},
               {0x80000000u, {0x00, 0x00, 0x00, 0x80}},
               {0x12345678u, {0x78, 0x56, 0x34, 0x12}}};
  for (const auto& c : cases) {
    const TBitSet32 bits = TBitSet32::FromWord(c.word);
    EXPECT_EQ(bits.Bytes(), c.bytes) << std::hex << c.word;
    EXPECT_EQ(bits.Word(), c.word);
    EXPECT_EQ(bits.Get(31), (c.word >> 31) != 0);
  }
}

}  // namespace
