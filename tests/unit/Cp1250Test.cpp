/*
 * Checks the conversion between UTF-8 and the Windows-1250 code page in both directions, with
 * known letters, with all 256 byte values and with text that has no place there.
 */
#include <gtest/gtest.h>

#include "driver/Cp1250.h"

TEST(Cp1250, CzechLettersHaveTheirCodePageBytes) {
  struct Case {
    const char* utf8;
    uint8_t byte;
  };
  const Case cases[] = {{"á", 0xE1}, {"č", 0xE8}, {"ď", 0xEF}, {"é", 0xE9}, {"ě", 0xEC},
                        {"í", 0xED}, {"ň", 0xF2}, {"ó", 0xF3}, {"ř", 0xF8}, {"š", 0x9A},
                        {"ť", 0x9D}, {"ú", 0xFA}, {"ů", 0xF9}, {"ý", 0xFD}, {"ž", 0x9E},
                        {"Č", 0xC8}, {"Ř", 0xD8}, {"Š", 0x8A}, {"Ž", 0x8E}, {"°", 0xB0}};
  for (const auto& c : cases) {
    EXPECT_EQ(cp1250::FromUtf8(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    EXPECT_EQ(cp1250::ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << c.utf8;
  }
}

TEST(Cp1250, EveryByteSurvivesARoundTrip) {
  // Includes values to which Windows-1250 assigns no character, such as 0x81; they must come back
  // unchanged too.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp1250::FromUtf8(cp1250::ToUtf8(all)), all);
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // The euro sign is in the code page, as 0x80. The emoji's four bytes give one question mark.
  EXPECT_EQ(cp1250::FromUtf8("a€ж😀"), std::string("a\x80??"));
  EXPECT_EQ(cp1250::FromUtf8(std::string("\xC3", 1)), "?");  // cut sequence
}
