#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/text/printf.h"
#include "foundation/text/str.h"

namespace korvel {
namespace {

class StrNumbers : public ::testing::Test {
 protected:
  void TearDown() override { ResetStrState(); }
};

TEST_F(StrNumbers, ReadsWholeDecimalTexts) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"12.5", true, 12.5},   {"-3", true, -3},    {"+4", true, 4},    {".5", true, 0.5}, {"1D3", true, 1000},
      {"2.5d-1", true, 0.25}, {"7  \t", true, 7},  {" 5", false, 0},   {"", false, 0},    {"   ", false, 0},
      {"5x", false, 0},       {"1e999", false, 0}, {"-inf", false, 0}, {"nan", false, 0}, {"0x10", false, 0},
      {"+-1", false, 0},      {"+", false, 0},     {"1e", false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(StrToDouble(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  double untouched = 42;
  EXPECT_FALSE(StrToDouble(nullptr, untouched));
  EXPECT_EQ(untouched, 42);
}

TEST_F(StrNumbers, IntegerAndSinglePrecisionRanges) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"2147483647", false, 0},  {"2147483646", true, 2147483646},
      {"-2147483647", false, 0}, {"12.0", true, 12},
      {"1D3", true, 1000},       {"1.5", false, 0},
      {" 5", false, 0},          {"-0", true, 0},
  };
  for (const Case& c : cases) {
    int value = -1;
    EXPECT_EQ(StrToInt(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  float f = 0;
  EXPECT_TRUE(StrToFloat("3.4e38", f));
  EXPECT_FALSE(StrToFloat("3.5e38", f));
  EXPECT_FALSE(StrToFloat("-1e39", f));
}

TEST_F(StrNumbers, TidiesPrintedNumbers) {
  struct Case {
    const char* text;
    const char* tidy;
  };
  const Case cases[] = {
      {"2", "2.0"},     {"1.2300", "1.23"}, {"1e+05", "1.0e+05"},     {"1e+00", "1.0"},
      {"1.000", "1.0"}, {"100", "100.0"},   {"-2.5E-07", "-2.5E-07"}, {"3.10e-00", "3.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(StrNumTidy(c.text), std::optional<std::string>(c.tidy)) << c.text;
  EXPECT_EQ(StrNumTidy(nullptr), std::nullopt);
}

TEST_F(StrNumbers, WritesWithTheDefaultOrTheSetFormat) {
  EXPECT_EQ(StrFromInt(-42), "-42");
  EXPECT_EQ(StrFromDouble(2), "2.0");
  EXPECT_EQ(StrFromDouble(0.1), "0.1");  // 14 significant digits hide the binary error
  EXPECT_EQ(StrFromDouble(1.0 / 3.0), "0.33333333333333");
  EXPECT_EQ(StrFromDouble(1e20), "1.0e+20");
  EXPECT_EQ(StrFromFloat(0.1f), "0.10000000149012");  // the float's exact value shows

  EXPECT_TRUE(StrSetFloatFormat("%.3f"));
  EXPECT_EQ(StrFromFloat(2.5f), "2.5");
  EXPECT_TRUE(StrSetDoubleFormat("%10.2E"));
  EXPECT_EQ(StrFromDouble(12345.0), "  1.23E+04");
  EXPECT_TRUE(StrSetDoubleFormat(nullptr));
  EXPECT_EQ(StrFromDouble(1.0 / 3.0), "0.33333333333333");

  // Formats that would read other arguments than the one value are refused.
  for (const char* bad : {"%s", "%d", "%g %g", "%*g", "no conversion", "%Lg", "%"})
    EXPECT_FALSE(StrSetFloatFormat(bad)) << bad;
  EXPECT_EQ(StrFromFloat(2.5f), "2.5");
  EXPECT_TRUE(StrSetFloatFormat("%8.3f"));
  EXPECT_EQ(StrFromFloat(2.5f), "   2.5");
}

// A float with one or two decimals is the text the library's "%.*f"
// writes: values half way between two (written by the library) and the
// floats next to them, whole numbers, the largest written here and past
// them, signs and values that are not numbers.
TEST(StrFixedText, IsWhatPrintfWrites) {
  std::vector<float> values{0.0f, -0.0f, 1.0e6f, 999999.94f, 1.0e-30f, -0.04f, -12.25f, 3.0e9f, NAN, INFINITY};
  for (int k = 0; k <= 4000; ++k) {
    const float x = static_cast<float>(k) / 40.0f;  // halves, quarters, eighths ... of tenths and hundredths
    values.insert(values.end(), {x, std::nextafter(x, 0.0f), std::nextafter(x, 1.0e9f)});
  }
  uint32_t seed = 12345;  // a fixed walk through the floats below a million
  for (int k = 0; k < 20000; ++k) {
    seed = seed * 1664525u + 1013904223u;
    values.push_back(static_cast<float>(seed >> 8) / static_cast<float>(1 << (seed % 24)));
  }
  for (const float x : values) {
    for (const int decimals : {1, 2}) {
      char want[64];
      std::snprintf(want, sizeof want, "%.*f", decimals, static_cast<double>(x));
      ASSERT_EQ(StrFixed(x, decimals), want) << x << " with " << decimals;
    }
  }
}

}  // namespace
}  // namespace korvel
