#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "driverlibs/core/Frame.h"

using zframe::Assembler;
using zframe::Crc16Modbus;
using zframe::Frame;

TEST(Crc16Modbus, KnownVectors) {
  // Check value of the CRC catalogue, and two Modbus RTU requests as the
  // protocol's documents print them with their CRC bytes.
  const struct {
    std::vector<uint8_t> data;
    uint16_t crc;
  } cases[] = {
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},
      {{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}, 0xCDC5},
      {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x0A84},
      {{}, 0xFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(Crc16Modbus(c.data.data(), c.data.size()), c.crc);
}

TEST(Frame, SealPutsTheCrcLowByteFirst) {
  const Frame f = zframe::Seal({1, 2, 3, 4, 5, 6, 7, 8});
  const uint16_t crc = Crc16Modbus(f.data(), 8);
  EXPECT_EQ(f[8], crc & 0xFF);
  EXPECT_EQ(f[9], crc >> 8);
  EXPECT_TRUE(zframe::CrcOk(f));
}

TEST(Frame, EverySingleBitErrorIsRejected) {
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    zframe::Body body{};
    for (auto& b : body) b = static_cast<uint8_t>(rng());
    const Frame good = zframe::Seal(body);
    for (size_t bit = 0; bit < 80; ++bit) {
      Frame bad = good;
      bad[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      ASSERT_FALSE(zframe::CrcOk(bad)) << round << "/" << bit;
    }
  }
}

TEST(Assembler, PauseDiscardsAPartialFrameAndResynchronises) {
  Assembler a(zframe::SilenceGapMicros(9600));
  int64_t t = 0;
  for (uint8_t noise : {0xAA, 0xBB, 0xCC}) EXPECT_FALSE(a.Feed(noise, t += 100));
  t += 10000;  // silence
  const Frame f = zframe::Seal({5, 102, 0, 0, 63, 63, 0, 0});
  std::optional<Frame> got;
  for (uint8_t b : f) got = a.Feed(b, t += 100);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, f);
}

TEST(Assembler, RandomBytesAtRandomTimesNeverYieldAFrameWithABadCrcUnnoticed) {
  // Fuzz: whatever arrives, the assembler hands out 10-byte frames and a frame
  // counts only when its CRC holds; a sealed frame after silence always comes through.
  std::mt19937 rng(12345);
  Assembler a(zframe::SilenceGapMicros(115200));
  int64_t t = 0;
  int frames = 0, accepted = 0;
  for (int i = 0; i < 200000; ++i) {
    t += rng() % 600;
    if (auto f = a.Feed(static_cast<uint8_t>(rng()), t)) {
      ++frames;
      const uint16_t crc = Crc16Modbus(f->data(), 8);
      EXPECT_EQ(zframe::CrcOk(*f), (*f)[8] == (crc & 0xFF) && (*f)[9] == (crc >> 8));
      accepted += zframe::CrcOk(*f);
    }
    if (i % 1000 == 999) {
      t += 1000;
      const Frame good = zframe::Seal({1, 2, 3, 4, 5, 6, 7, 8});
      std::optional<Frame> got;
      for (uint8_t b : good) got = a.Feed(b, t += 10);
      ASSERT_TRUE(got);
      ASSERT_EQ(*got, good);
    }
  }
  EXPECT_GT(frames, 0);
  EXPECT_LT(accepted, frames / 100 + 5);  // random frames pass the CRC about once in 65536
}
