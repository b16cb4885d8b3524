#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "wire/Frame.h"

using zframe::Assembler;
using zframe::Body;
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

TEST(Frame, SealAppendsTheCrcLowByteFirst) {
  // CRC of "12345678" from a table-driven implementation written apart from this one.
  EXPECT_EQ(zframe::Seal({'1', '2', '3', '4', '5', '6', '7', '8'}),
            (Frame{'1', '2', '3', '4', '5', '6', '7', '8', 0xDD, 0x37}));
  // Modbus RTU "write single register" as its documents print it: 01 06 00 01 00 03 98 0B;
  // a CRC over data and its own CRC bytes leaves zero.
  const uint8_t written[] = {0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0B};
  EXPECT_EQ(Crc16Modbus(written, 6), 0x0B98);
  EXPECT_EQ(Crc16Modbus(written, 8), 0x0000);
}

TEST(Frame, EveryBurstErrorUpToSixteenBitsIsRejected) {
  // A burst of length L flips its first and last bit and any of the bits
  // between; L = 1 is every single-bit error. All of them, at every place.
  for (const Frame& good :
       {zframe::Seal({1, 2, 3, 4, 5, 6, 7, 8}), zframe::Seal({0, 200, 0, 0, 0, 0, 0, 0}),
        zframe::Seal({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}) {
    ASSERT_TRUE(zframe::CrcOk(good));
    int rejected = 0;
    for (size_t length = 1; length <= 16; ++length) {
      const uint32_t inner = length > 2 ? 1u << (length - 2) : 1;
      for (size_t start = 0; start + length <= 80; ++start) {
        for (uint32_t middle = 0; middle < inner; ++middle) {
          const uint32_t pattern = length == 1 ? 1u : (1u | (middle << 1) | (1u << (length - 1)));
          Frame bad = good;
          for (size_t k = 0; k < length; ++k) {
            if (pattern & (1u << k)) {
              bad[(start + k) / 8] ^= static_cast<uint8_t>(1u << ((start + k) % 8));
            }
          }
          if (zframe::CrcOk(bad)) {
            ADD_FAILURE() << "burst of " << length << " bits at bit " << start << " passes";
            return;
          }
          ++rejected;
        }
      }
    }
    EXPECT_GT(rejected, 1000000);
  }
}

TEST(Frame, AnswersTakesOnlyTheRequestsAddressCommandAndTag) {
  const Frame request = zframe::Seal({5, 102, 0, 0, 40, 40, 0, 0});
  const uint8_t tag = request[8];
  Frame damaged = zframe::Seal({5, 102, 0, tag, 40, 40, 7, 7});
  damaged[6] ^= 1;
  const struct {
    const char* what;
    Frame frame;
    bool answers;
  } cases[] = {
      {"the reply", zframe::Seal({5, 102, 0, tag, 40, 40, 7, 7}), true},
      {"a module error", zframe::Seal({5, 102, 22, tag, 0, 0, 0, 0}), true},
      {"another command", zframe::Seal({5, 103, 0, tag, 40, 40, 7, 7}), false},
      {"another address", zframe::Seal({6, 102, 0, tag, 40, 40, 7, 7}), false},
      {"another tag", zframe::Seal({5, 102, 0, uint8_t(tag ^ 1), 40, 40, 7, 7}), false},
      {"a bad CRC", damaged, false},
      {"the request itself", request, false},
  };
  for (const auto& c : cases) EXPECT_EQ(zframe::Answers(c.frame, request), c.answers) << c.what;
}

// Where the request's CRC low byte equals its byte 3, the tag is that byte's
// complement: the reply still differs from its request, so the echo of the
// request (which a write's reply would otherwise repeat byte for byte) is no answer.
TEST(Frame, TheTagOfARequestWhoseCrcLowByteIsItsByte3IsTheComplement) {
  for (const Frame& request : {zframe::Seal({132, 200, 0, 0, 0, 0, 0, 0}),       // Identify
                               zframe::Seal({5, 103, 0, 0, 0, 0, 201, 201})}) {  // a write
    SCOPED_TRACE(int(request[0]));
    ASSERT_EQ(request[8], request[3]);
    const uint8_t complement = static_cast<uint8_t>(~request[8]);
    EXPECT_EQ(zframe::TagOf(request), complement);
    const Body body{request[0], request[1], 0, complement, request[4], request[5], 1, 2};
    EXPECT_TRUE(zframe::Answers(zframe::Seal(body), request));
    Body oldTag = body;
    oldTag[3] = request[8];
    EXPECT_FALSE(zframe::Answers(zframe::Seal(oldTag), request));
    EXPECT_FALSE(zframe::Answers(request, request));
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

TEST(Assembler, RandomBytesAtRandomTimesRarelyPassAndNeverHideAFrame) {
  // Fuzz: whatever arrives, the assembler hands out 10-byte frames, of which
  // random ones pass the CRC rarely; a sealed frame after silence always comes through.
  std::mt19937 rng(12345);
  Assembler a(zframe::SilenceGapMicros(115200));
  int64_t t = 0;
  int frames = 0, accepted = 0;
  for (int i = 0; i < 200000; ++i) {
    t += rng() % 600;
    if (auto f = a.Feed(static_cast<uint8_t>(rng()), t)) {
      ++frames;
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
