/*
 * Checks number formatting and parsing from tables of cases, with the Czech and US English locales
 * passed in explicitly. The first test runs each row through both locales, so only the separator
 * may differ; the second accepts a text only when its separator belongs to the given locale.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "common/NumberText.h"
#include "tests/support/QtPrinters.h"

namespace {

const QLocale kCzech(QLocale::Czech, QLocale::CzechRepublic);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Rounding to significant digits comes first, then the fixed decimals: 1234567.891 to 8 digits is
// 1234567.9, which three decimals show as 1234567.900.
TEST(NumberText, FixedDecimalsAfterSignificantRounding) {
  const struct {
    double value;
    int decimals, significant;
    const char *czech, *english;
  } cases[] = {
      {12.345, 3, 8, "12,345", "12.345"},
      {12345, 0, 8, "12345", "12345"},  // no separator without decimals
      {-12.345, 3, 8, "-12,345", "-12.345"},
      {1234567.891, 3, 8, "1234567,900", "1234567.900"},  // 8 digits, then zeros
      {4.98704, 4, 5, "4,9870", "4.9870"},                // 5 significant, trailing zero kept
      {9.99996, 4, 5, "10,0000", "10.0000"},              // rounding carries into a new digit
      {10.0, 1, 5, "10,0", "10.0"},
      {-0.0, 2, 8, "0,00", "0.00"},           // negative zero
      {-0.001, 2, 8, "0,00", "0.00"},         // shows as zero: no sign
      {120.0, -1, 8, "120", "120"},           // 0.12 A shown in mA with -1 decimals
      {8388607, 0, 8, "8388607", "8388607"},  // no group separator
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.value, c.decimals, c.significant, kCzech), c.czech) << c.value;
    EXPECT_EQ(NumberText(c.value, c.decimals, c.significant, kEnglish), c.english) << c.value;
  }
}

TEST(NumberText, ParsesOnlyTheLocalesDecimalSeparator) {
  const struct {
    const char* text;
    // Points at one of the two constants above, so rows copy no locale.
    const QLocale* locale;
    bool ok;
    double value;
  } cases[] = {
      {"5,0", &kCzech, true, 5.0},       {"5.0", &kCzech, false, 0},
      {"5.0", &kEnglish, true, 5.0},     {"5,0", &kEnglish, false, 0},
      {" 10,01 ", &kCzech, true, 10.01}, {"", &kCzech, false, 0},
      {"abc", &kCzech, false, 0},        {"inf", &kEnglish, false, 0},
      {"nan", &kEnglish, false, 0},      {"-3", &kCzech, true, -3},
  };
  for (const auto& c : cases) {
    const auto v = ParseNumber(QString::fromUtf8(c.text), *c.locale);
    // Fatal on purpose: a row expected to parse is dereferenced below, which an empty optional
    // does not allow.
    ASSERT_EQ(v.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
  }
}

}  // namespace
