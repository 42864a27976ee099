// The paper shade of the colour tables and the sheet of a page.
#include "graphics/drivers/paper.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace korvel {
namespace {

TEST(PaperShade, LightColoursDarkenWithTheirHueKeptAndTheBackgroundStaysWhite) {
  struct Case {
    std::array<int32_t, 3> in, out;
  };
  const Case cases[] = {
      {{255, 255, 255}, {0, 0, 0}},      // white draws black
      {{235, 235, 235}, {0, 0, 0}},      // and so do the greys next to it
      {{255, 255, 0}, {157, 157, 0}},    // yellow: a dark yellow
      {{0, 255, 255}, {0, 200, 200}},    // cyan: a dark cyan
      {{0, 255, 0}, {0, 237, 0}},        // green just above the limit
      {{255, 0, 0}, {255, 0, 0}},        // red is dark enough
      {{35, 107, 142}, {35, 107, 142}},  // and so are the dark colours
      {{300, -5, 0}, {255, 0, 0}},       // out of range: clamped
  };
  for (const Case& c : cases) {
    const std::array<int32_t, 3> got = PaperShade(c.in[0], c.in[1], c.in[2]);
    EXPECT_EQ(got, c.out) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    EXPECT_LE(PaperLuminance(got[0], got[1], got[2]), kPaperLuminanceLimit);
  }
  EXPECT_EQ(PaperShadeOf(0, 255, 255, 255), (std::array<int32_t, 3>{255, 255, 255})) << "the paper itself";
  EXPECT_EQ(PaperShadeOf(7, 255, 255, 255), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST(PaperSheet, ThePageGoesOnTheSmallestIsoSheetThatHoldsIt) {
  struct Case {
    float w, h;
    std::string_view name;
    int32_t shortSide, longSide, pcl;
  };
  const Case cases[] = {
      {282, 195, "A4", 595, 842, 26},  {195, 282, "A4", 595, 842, 26},       {297, 210, "A4", 595, 842, 26},
      {390, 282, "A3", 842, 1191, 27}, {564, 390, "A2", 1191, 1684, 0},      {780, 564, "A1", 1684, 2384, 0},
      {195, 141, "A5", 420, 595, 25},  {1300, 900, "Custom", 2552, 3686, 0},
  };
  for (const Case& c : cases) {
    const PaperSheet s = PaperSheetOf(c.w, c.h);
    EXPECT_EQ(s.name, c.name) << c.w << " x " << c.h;
    EXPECT_EQ(s.shortSide, c.shortSide) << c.w << " x " << c.h;
    EXPECT_EQ(s.longSide, c.longSide) << c.w << " x " << c.h;
    EXPECT_EQ(s.pcl, c.pcl) << c.w << " x " << c.h;
  }
}

}  // namespace
}  // namespace korvel
