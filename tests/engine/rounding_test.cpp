#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/number_text.h"
#include "engine/rounding.h"
#include "engine/setting.h"

namespace {

CalcSettings allModes(int mode) {
  CalcSettings s;
  s.MarumeD = s.MarumeQ = s.MarumeH = s.MarumeI = s.MarumeFb = mode;
  return s;
}

// Expected texts by hand from the three-decimal rules on the value's
// 15-significant-digit decimal text.
TEST(Rounding, ThreeDecimalTextsByMode) {
  struct Row {
    double x;
    const char* up;
    const char* down;
    const char* nearest;
  } rows[] = {
      {1.2341, "1.235", "1.234", "1.234"},
      {1.1, "1.100", "1.100", "1.100"},
      {1.1000000000000001, "1.100", "1.100", "1.100"},
      {1.0999999999999999, "1.100", "1.100", "1.100"},
      {0.000015, "0.001", "0.000", "0.000"},
      {2.0005, "2.001", "2.000", "2.000"},
      {2.0015, "2.002", "2.001", "2.002"},
      {-1.2341, "-1.234", "-1.235", "-1.234"},
      {-0.0001, "0.000", "-0.001", "0.000"},
      {0, "0.000", "0.000", "0.000"},
      {12345678.9, "12345678.900", "12345678.900", "12345678.900"},
      {1e20, "100000000000000000000.000", "100000000000000000000.000", "100000000000000000000.000"},
      {0.9995, "1.000", "0.999", "1.000"},
      {9.9999, "10.000", "9.999", "10.000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x);
    EXPECT_EQ(RoundText_Q(r.x, allModes(RoundUp)), r.up);
    EXPECT_EQ(RoundText_Q(r.x, allModes(RoundDown)), r.down);
    EXPECT_EQ(RoundText_Q(r.x, allModes(RoundNearest)), r.nearest);
  }
}

TEST(Rounding, EachKindUsesItsOwnMode) {
  CalcSettings s;  // defaults: D up, Q nearest, H up, I nearest, Fb up
  EXPECT_EQ(RoundText_D(1.2341, s), "1.235");
  EXPECT_EQ(RoundText_Q(1.2341, s), "1.234");
  EXPECT_EQ(RoundText_H(1.2341, s), "1.235");
  EXPECT_EQ(RoundText_I(1.2341, s), "1.234");
  EXPECT_EQ(RoundText_Fb(1.2341, s), "1.235");
  // Reversed depth rounding exchanges up and down, leaves nearest.
  EXPECT_EQ(RoundText_H(2.0005, s, true), "2.000");
  EXPECT_EQ(RoundText_H(2.0005, allModes(RoundDown), true), "2.001");
  EXPECT_EQ(RoundText_H(2.0015, allModes(RoundNearest), true), "2.002");
  EXPECT_EQ(RoundText_Q(1.5, allModes(7)), "");
}

TEST(Rounding, RoundText3AndMark) {
  EXPECT_EQ(RoundText3(0.30000000000000004), "0.300");
  EXPECT_EQ(RoundText3(0.0005), "0.000");  // tie to even
  EXPECT_EQ(RoundText3(0.0015), "0.002");
  EXPECT_EQ(RoundText3Mark(1.0 / 3.0), "0.333…");
  EXPECT_EQ(RoundText3Mark(0.25), "0.250");
  EXPECT_EQ(RoundText3(std::numeric_limits<double>::quiet_NaN()), "");
  EXPECT_EQ(RoundText3(std::numeric_limits<double>::infinity()), "");
}

TEST(Rounding, SearchFormats) {
  EXPECT_EQ(FormatSearchH(1.23456, 5), "1.23456");
  EXPECT_EQ(FormatSearchH(1.2, 1), "1.200");
  EXPECT_EQ(FormatSearchH(1.2345, 3), "1.235");    // half away from zero
  EXPECT_EQ(FormatSearchD(-1.2345, 3), "-1.235");
  EXPECT_EQ(FormatSearchD(0.8405275, 6), "0.840528");
}

TEST(Rounding, ComparisonAtPrecision) {
  EXPECT_FALSE(CompValue(1.2345674, 1.2345676, 6));
  EXPECT_TRUE(CompValue(1.2345671, 1.2345674, 6));
  EXPECT_TRUE(CompValue(5, 5, 13));
  EXPECT_EQ(CompValueInt(1.2345675, 0, 6), 1234568);
  EXPECT_EQ(CompValueInt(0.5, 0, 0), 0);  // tie to even
  EXPECT_EQ(CompValueInt(1e10, 13, 6), 1e23);  // beyond 64-bit integers
}

// At 12 and 13 decimals a*10^keta nears 2^53 and the product itself rounds.
// The rows are doubles whose product lands exactly on a half although the
// exact value (worked out with fractions) lies below or above it.
TEST(Rounding, ComparisonRoundsTheExactProduct) {
  struct Row {
    double a;
    double expected;  // the exact a*10^13 rounded
  } rows[] = {
      {74.08655322280855, 740865532228085},  // exact below the half; ties-to-even would go up
      {17.10549243647405, 171054924364741},  // exact above the half; ties-to-even would go down
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.a);
    EXPECT_EQ(CompValueInt(r.a, 13, 6), r.expected);
  }
}

// Digits past the 14th significant one are noise no search can steer: at 13
// decimals 800 m3/s would need 16 digits.
TEST(Rounding, ComparisonStopsAtFourteenSignificantDigits) {
  EXPECT_TRUE(CompValue(800.000000000003, 800, 13));
  EXPECT_FALSE(CompValue(800.00000000003, 800, 13));
  EXPECT_TRUE(CompValue(91.83673469387741, 91.83673469387749, 13));
  EXPECT_FALSE(CompValue(91.836734693877, 91.836734693878, 13));
  // Small values keep every decimal asked for.
  EXPECT_FALSE(CompValue(1.2345678901234, 1.2345678901235, 13));
  EXPECT_TRUE(CompValue(1.23456789012341, 1.23456789012344, 13));
}

// Whether every value within a margin of a compares unequal to b: the rows
// worked out by hand on a*10^6 and b*10^6 rounded; each answer is then
// checked against CompValue over the whole interval.
TEST(Rounding, ComparisonDiffersOverAnInterval) {
  struct Row {
    const char* name;
    double a, margin, b;
    int16_t keta;
    bool differs;
  } rows[] = {
      {"one unit and a half above", 1.0000015, 1e-8, 1.0, 6, true},
      {"one unit and a half below", 0.9999985, 1e-8, 1.0, 6, true},
      {"within b's unit", 1.0000004, 1e-8, 1.0, 6, false},
      {"reaching into b's unit", 1.0000007, 3e-7, 1.0, 6, false},
      {"b inside the interval", 1.0000001, 1e-6, 1.0, 6, false},
      {"the next unit, not a whole unit away", 1.0000008, 1e-8, 1.0, 6, true},
      {"a margin that is not a number", 1.1, NAN, 1.0, 6, false},
      // The interval crosses 10, where one decimal fewer is compared.
      {"across a change of the decimals compared", 10.0, 1e-3, 1.0, 13, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CompValueDiffers(row.a, row.margin, row.b, row.keta), row.differs);
    if (!row.differs) continue;
    for (int k = 0; k <= 1000; ++k) {
      const double x = row.a - row.margin + 2 * row.margin * k / 1000;
      EXPECT_FALSE(CompValue(x, row.b, row.keta)) << x;
    }
  }
}

// The decimals of x's 15-significant-digit text when that text reads back
// as x, by the definition: printed, trailing zeros dropped, read back.
int DecimalsOfReadBackText(double x) {
  if (x == 0) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.14e", std::abs(x));
  if (std::strtod(text, nullptr) != std::abs(x)) return -1;
  std::string mantissa;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') mantissa += *p;
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  return std::max(0, static_cast<int>(mantissa.size()) - 1 - std::atoi(p + 1));
}

TEST(Rounding, ShortDecimalsAsTheReadBackText) {
  std::vector<double> values = {0.1 + 0.2, 1.0 / 3, 9.9999999999999999, 9.999999999999999, 99.14 - 99, 1e-300,
                                4.9e-324, 1.7976931348623157e308, 123456789012345.0, 1234567890123456.0,
                                0.000123, 2.5, 1e22, 1e23, -0.0625};
  std::mt19937_64 random(20261213);
  for (int i = 0; i < 20000; ++i) {
    // Decimals as typed and stepped, their sums, and arbitrary doubles.
    const double typed = static_cast<double>(random() % 100000000) / std::pow(10.0, static_cast<int>(random() % 12));
    values.push_back(typed);
    values.push_back(typed + 0.001 * static_cast<double>(random() % 1000));
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 80));
  }
  for (const double x : values) ASSERT_EQ(ShortDecimals(x), DecimalsOfReadBackText(x)) << std::hexfloat << x;
  EXPECT_EQ(ShortDecimals(std::numeric_limits<double>::infinity()), -1);
}

TEST(NumberText, LongestLeadingNumber) {
  struct Row {
    const char* text;
    double value;
    bool ok;
  } rows[] = {
      {"1.5m", 1.5, true},   {"", 0, false},      {"abc", 0, false},  {"1,234.5", 1234.5, true},
      {"-2.25", -2.25, true}, {".5", 0.5, true},  {"1e3", 1000, true}, {"1e", 1, true},
      {"答えを求める", 0, false}, {"  7", 7, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    double v = -1;
    EXPECT_EQ(TryLocaleVal(QString::fromUtf8(r.text), v), r.ok);
    EXPECT_EQ(v, r.value);
  }
  EXPECT_EQ(LocaleVal(QString::fromUtf16(u"１２")), 0);  // full-width digits are not digits
}

}  // namespace
