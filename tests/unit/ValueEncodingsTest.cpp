/*
 * Checks how four bytes become a decimal value, down to the exact bits of the result, and how baud
 * codes, rates and timings map to each other, including what codes and rates outside the table
 * give.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "driver/ValueEncodings.h"

TEST(DecodeDecimal, WorkedExamplesAndEdges) {
  // E8 03 80 81 reads as magnitude 0x0003E8 = 1000, a minus from bit 7 of the third byte, and one
  // place, so -100.0.
  const struct {
    uint8_t b[4];
    double value;
    int places;
  } cases[] = {
      {{0x39, 0x30, 0x00, 0x03}, 12.345, 3},
      {{0xE8, 0x03, 0x80, 0x81}, -100.0, 1},  // bit 7 of the exponent ignored
      {{0x39, 0x30, 0x00, 0x00}, 12345.0, 0},
      {{0xFF, 0xFF, 0x7F, 0x00}, 8388607.0, 0},
      {{0xFF, 0xFF, 0xFF, 0x00}, -8388607.0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DecodeDecimal(c.b[0], c.b[1], c.b[2], c.b[3]), c.value);
    EXPECT_EQ(DecimalPlaces(c.b[3]), c.places);
  }
}

TEST(DecodeDecimal, RepeatedDivisionGivesTheBitsOfSuccessiveQuotients) {
  // 7 / 10 / 10 / 10 is 0.006999999999999999, one bit below 7 / 1000: the
  // value the module's own arithmetic gives, which one division would not.
  EXPECT_EQ(DecodeDecimal(7, 0, 0, 3), 7.0 / 10.0 / 10.0 / 10.0);
  EXPECT_NE(DecodeDecimal(7, 0, 0, 3), 7.0 / 1000.0);
}

TEST(DecodeDecimal, ExponentSevenFTakesOneHundredTwentySevenDivisions) {
  const double v = DecodeDecimal(1, 0, 0, 0x7F);
  EXPECT_GT(v, 0.0);
  // Each of the 127 divisions may round, so the ratio to 1e-127 is compared with a tolerance.
  EXPECT_NEAR(v / 1e-127, 1.0, 1e-9);
}

TEST(DecodeDecimal, NegativeZeroIsZero) {
  const double v = DecodeDecimal(0x00, 0x00, 0x80, 0x02);
  EXPECT_EQ(v, 0.0);
  // -0.0 == 0.0 holds, so only the sign bit tells them apart.
  EXPECT_FALSE(std::signbit(v));
}

TEST(BaudCodes, ConversionsAndFallbacks) {
  const uint32_t rates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  const int32_t timings[] = {100, 100, 50, 25, 13, 7, 5, 5, 5};
  for (uint8_t c = 0; c < 9; ++c) {
    EXPECT_EQ(BaudCodeToRate(c), rates[c]);
    EXPECT_EQ(BaudRateToCode(rates[c]), c);
    EXPECT_EQ(BaudTiming(c), timings[c]);
  }
  // Codes past 8 and unlisted rates fall back to code 4: 9600 baud, timing 13.
  EXPECT_EQ(BaudCodeToRate(9), 9600u);
  EXPECT_EQ(BaudCodeToRate(255), 9600u);
  EXPECT_EQ(BaudRateToCode(14400), 4);
  EXPECT_EQ(BaudRateToCode(0), 4);
  EXPECT_EQ(BaudTiming(9), 13);
  EXPECT_EQ(BaudTiming(255), 13);
}
