#include "foundation/numerics/interp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

namespace korvel {
namespace {

TEST(TableInterpolation, InsideBelowAndAboveTheTable) {
  const float xtab[3] = {1, 2, 4};
  const float ytab[3] = {10, 20, 40};
  struct Case {
    std::string_view clow;
    std::string_view chigh;
    float x;
    float y;
    int iflag;
  };
  const Case cases[] = {
      {"CONST", "CONST", 3, 30, 0},                                    // between nodes
      {"CONST", "CONST", 1, 10, 0},                                    // first node
      {"CONST", "CONST", 2, 20, 0},                                    // inner node
      {"CONST", "CONST", 4, 40, 0},                                    // last node
      {"CONST", "CONST", 0, 10, 1},                                    // below: constant first value by default
      {"LINEAR", "CONST", 0, 0, 1},                                    // below: "L" asks for a straight line
      {"linear", "CONST", -1, -10, 1}, {"", "CONST", 0, 10, 1},        // an empty text is not "L"
      {" L", "CONST", 0, 10, 1},                                       // only the first character counts
      {"CONST", "CONST", 5, 40, 2},                                    // above: "C" keeps the last value
      {"CONST", "c", 5, 40, 2},        {"CONST", "LINEAR", 5, 50, 2},  // any other letter: a straight line
      {"CONST", "X", 6, 60, 2},        {"CONST", " ", 5, 50, 2},
  };
  for (const Case& c : cases) {
    float y = -999;
    int iflag = 99;
    TABINT(c.clow, c.chigh, 3, xtab, ytab, c.x, y, iflag);
    EXPECT_EQ(iflag, c.iflag) << c.clow << "/" << c.chigh << " at " << c.x;
    EXPECT_FLOAT_EQ(y, c.y) << c.clow << "/" << c.chigh << " at " << c.x;
  }
}

TEST(TableInterpolation, BadTablesKeepY) {
  struct Case {
    const char* what;
    std::vector<float> xtab;
    std::string_view clow;
    float x;
    int iflag;
    float y;  // -999 when Y must be left alone
  };
  const Case cases[] = {
      // The later decrease is not seen before the bracketing pair.
      {"decrease after the bracket", {1, 3, 2}, "C", 1.5f, 0, 12.5f},
      {"decrease before the bracket", {1, 3, 2}, "C", 3.5f, -2, -999},
      {"equal abscissae", {1, 1, 2}, "C", 1.5f, -2, -999},
      // Below the table only the first two abscissae are examined, and only
      // for the straight line.
      {"below, constant, first pair bad", {2, 1, 3}, "C", 0, 1, 10},
      {"below, linear, first pair bad", {2, 1, 3}, "L", 0, -2, -999},
      {"one node", {1}, "C", 1, -1, -999},
  };
  const float ytab[3] = {10, 20, 30};
  for (const Case& c : cases) {
    float y = -999;
    int iflag = 99;
    TABINT(c.clow, "C", static_cast<int>(c.xtab.size()), c.xtab.data(), ytab, c.x, y, iflag);
    EXPECT_EQ(iflag, c.iflag) << c.what;
    EXPECT_FLOAT_EQ(y, c.y) << c.what;
  }
  float y = -999;
  int iflag = 99;
  TABINT("C", "C", 0, nullptr, nullptr, 1, y, iflag);
  EXPECT_EQ(iflag, -1);
  EXPECT_EQ(y, -999);
}

TEST(TableInterpolation, GeneratedTablesAtAndBetweenNodes) {
  std::mt19937 rng(8);
  std::uniform_real_distribution<float> step(0.1f, 2.0f), value(-50, 50), frac(0, 1);
  for (int n : {2, 3, 10}) {
    std::vector<float> xtab(n), ytab(n);
    float x = value(rng);
    for (int i = 0; i < n; ++i) {
      xtab[i] = x;
      ytab[i] = value(rng);
      x += step(rng);
    }
    for (int i = 0; i < n; ++i) {
      float y = 0;
      int iflag = 99;
      TABINT("C", "C", n, xtab.data(), ytab.data(), xtab[i], y, iflag);
      EXPECT_EQ(iflag, 0);
      EXPECT_NEAR(y, ytab[i], 1e-4f * (1 + std::abs(ytab[i])));
    }
    for (int i = 1; i < n; ++i) {
      const float xm = xtab[i - 1] + frac(rng) * (xtab[i] - xtab[i - 1]);
      float y = 0;
      int iflag = 99;
      TABINT("C", "C", n, xtab.data(), ytab.data(), xm, y, iflag);
      EXPECT_EQ(iflag, 0);
      EXPECT_GE(y, std::min(ytab[i - 1], ytab[i]) - 1e-4f);
      EXPECT_LE(y, std::max(ytab[i - 1], ytab[i]) + 1e-4f);
    }
  }
}

TEST(IntervalSearch, ClosedSidesAndEdges) {
  const float b[3] = {0, 1, 2};
  struct Case {
    std::string_view text;
    float x;
    int k;
  };
  const Case
      cases[] =
          {
              {"[", -1, 0},   {"[", 0, 1},   {"[", 0.5f, 1}, {"[", 1, 2},     {"[", 1.5f, 2}, {"[", 2, 3},
              {"[", 3, 3},    {"[+", 2, 2},  {"[+  ", 2, 2}, {"[+", 2.5f, 3}, {"[+", 0, 1},   {"[xyz", 1, 2},
              {"[xyz", 2, 3},  // any text opening with "[" is accepted
              {"]", 0, 0},    {"]", -1, 0},  {"]", 0.5f, 1}, {"]", 1, 1},     {"]", 2, 2},    {"]", 2.5f, 3},
              {"+]", 0, 1},   {"+] ", 0, 1}, {"+]", -1, 0},  {"+]", 2, 2},    {"+]", 3, 3},   {"", 1, -2},
              {"   ", 1, -2}, {"]]", 1, -2}, {" ]", 1, -2},  {"(", 1, -2},    {"+", 1, -2},   {"+[", 1, -2},
          };
  for (const Case& c : cases) EXPECT_EQ(INTVAL(c.text, c.x, 2, b), c.k) << "'" << c.text << "' " << c.x;
  for (std::string_view text : {"[", "[+", "]", "+]", "?"}) EXPECT_EQ(INTVAL(text, 1, 0, b), -1);

  // Repeated bounds make empty intervals that are never reported.
  const float rep[4] = {0, 1, 1, 2};
  EXPECT_EQ(INTVAL("[", 1, 3, rep), 3);
  EXPECT_EQ(INTVAL("]", 1, 3, rep), 1);
}

}  // namespace
}  // namespace korvel
