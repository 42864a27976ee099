// The automatic choice of label formats and the writing of values as label
// texts.
#include <array>
#include <limits>

#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {
namespace {

TEST_F(PlotsTest, TheFormatFollowsTheDigitsTheRangeAndStepNeed) {
  struct Case {
    float a, b, step;
    int32_t kind, width, ndec;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 2.0f, 1, 2, 0},       {0.0f, 1.0f, 0.2f, 2, 3, 1},     {0.0f, 1.0e6f, 2.0e5f, 3, 7, 1},
      {-5.0f, 5.0f, 2.5f, 2, 4, 1},       {-100.0f, 0.0f, 25.0f, 1, 4, 0}, {0.0f, 0.05f, 0.0125f, 2, 6, 4},
      {-1.0e6f, 1.0e6f, 5.0e5f, 3, 8, 1}, {0.0f, 0.0f, 0.0f, 1, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t kind = 0, width = 0, ndec = 0;
    NICFMT(c.a, c.b, c.step, kind, width, ndec);
    EXPECT_EQ(kind, c.kind) << c.a << " " << c.b << " " << c.step;
    EXPECT_EQ(width, c.width) << c.a << " " << c.b << " " << c.step;
    EXPECT_EQ(ndec, c.ndec) << c.a << " " << c.b << " " << c.step;
  }
  // Exponents of a logarithmic axis: 10^0 to 10^3 are whole numbers.
  int32_t kind = 0, width = 0, ndec = 0;
  NIGFMT(0.0f, 3.0f, kind, width, ndec);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(width, 4);
  NIGFMT(-2.0f, 1.0f, kind, width, ndec);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(ndec, 2);
}

// Ranges at the ends of single precision (an infinite step, the largest
// floats, an infinite end) get the exponent form, without an overflow of
// the exponent arithmetic (the sanitizer build catches one).
TEST_F(PlotsTest, RangesAtTheEndsOfSinglePrecisionGetTheExponentForm) {
  const float inf = std::numeric_limits<float>::infinity(), big = std::numeric_limits<float>::max();
  const std::array<std::array<float, 3>, 4> cases{
      {{-big, big, inf}, {-big, big, big / 5.0f}, {0.0f, inf, inf}, {-inf, 0.0f, 1.0f}}};
  for (const auto& c : cases) {
    int32_t kind = 0, width = 0, ndec = 0;
    NICFMT(c[0], c[1], c[2], kind, width, ndec);
    EXPECT_EQ(kind, 3) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_GE(width, 7) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_LE(width, 12) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_GE(ndec, 1);
    EXPECT_LE(ndec, 6);
  }
}

TEST_F(PlotsTest, ValuesAreWrittenAsLabelTexts) {
  struct Case {
    float value;
    int32_t kind, width, ndec;
    std::string_view text;
  };
  const Case cases[] = {
      {12345.678f, 3, 8, 2, "1.23E+04"},
      {-0.000123f, 3, 9, 2, "-1.23E-04"},
      {9.996f, 3, 7, 2, "1.00E+01"},  // the rounding carries into the exponent
      {0.0f, 3, 7, 1, "0.0E+00"},
      {0.000123f, 2, 7, 5, "0.00012"},
      {0.5f, 2, 2, 1, ".5"},  // no room for the leading zero
      {0.5f, 2, 3, 1, "0.5"},
      {-0.5f, 2, 3, 1, "-.5"},
      {-0.5f, 2, 8, 1, "-0.5"},
      {2.675f, 2, 4, 2, "2.68"},
      {0.0f, 2, 3, 1, "0.0"},
      {99.95f, 2, 5, 1, "100.0"},
      {2.5f, 1, 2, 0, "3"},  // whole numbers round half away from zero
      {-2.5f, 1, 2, 0, "-3"},
      {-40.0f, 1, 3, 0, "-40"},
  };
  for (const Case& c : cases) EXPECT_EQ(G6LFMT(c.value, c.kind, c.width, c.ndec), c.text) << c.value;

  std::string field(30, ' ');
  EXPECT_EQ(G6IFMT(-255, 16, field), 27);
  EXPECT_EQ(field.substr(27), "-FF");
  EXPECT_EQ(G6IFMT(5, 2, field), 27);
  EXPECT_EQ(field.substr(27), "101");
  EXPECT_EQ(G6IFMT(5, 17, field), -2);
  std::string small(3, ' ');
  EXPECT_EQ(G6IFMT(-1000, 10, small), -1);
  EXPECT_EQ(small, "***");
  EXPECT_EQ(G6RFMT(12345.678f, 'E', 2, small), -1);
  EXPECT_EQ(small, "***");
  std::string five(5, 'x');
  EXPECT_EQ(G6RFMT(1.5f, 'F', 1, five), 2);
  EXPECT_EQ(five, "  1.5");
}

}  // namespace
}  // namespace korvel::plotstest
