// The probe page: an axis pair with turned labels, titles and grids, a
// curve with markers, hatched and filled bars with a legend, and a pie with
// an exploded hatched segment and labels with leaders, drawn through the
// recording driver, written as PostScript and rendered by Ghostscript. The
// rendered page is checked where the page and axis state put each part.
#include <cmath>
#include <filesystem>

#include "tests/graphics/plots/postscript_page.h"
#include "tests/support/test_files.h"

namespace korvel::plotstest {
namespace {

constexpr float kMissing = 1.0e30f;

// The Ghostscript the build found (none in a cross build).
#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

struct ProbePlaces {
  Point curvePoint, barMiddle, pieFilled, pieHatchedCentre, legendBox;
};

// Draws the probe page; returns where some of its parts must show.
ProbePlaces DrawProbePage() {
  ProbePlaces at;
  COTIND(1);
  // The title of the page.
  CJUST(0.5f, 0.0f);
  LINE(0.5f, 0.965f, 0);
  CHARC("PROBE PAGE");
  CJUST(0.0f, 0.0f);

  // A curve with markers over an axis pair with titles and grids.
  DEFPAG(0.12f, 0.58f, 1);
  DEFPAG(0.6f, 0.9f, 2);
  DEFAX(1000.0f, 10000.0f, 1000.0f, 1);
  DEFAX(0.0f, 100.0f, 20.0f, 2);
  AXIS(1, 1);
  AXALAB();  // wide labels: turned by 30.6 degrees
  AXTIT("Period");
  CROTAD(-90.0f);
  AXIS(1, 2);
  AXALAB();
  CROTAD(0.0f);
  AXTIT("Response");
  COTIND(8);
  AXGRD(1, 2);  // dotted lines at the y ticks
  AXIS(-1, 1);
  AXGRD(2, 3);  // dashed lines at and between the x ticks
  std::vector<float> x, y;
  for (int i = 0; i < 12; ++i) {
    x.push_back(1000.0f + 818.0f * static_cast<float>(i));
    y.push_back(i == 6 ? kMissing : 50.0f + 35.0f * std::sin(0.6f * static_cast<float>(i)));
  }
  COTIND(4);
  PLOTAB(x, y, 12, 1);
  MSIZE(0.014f);
  PLOMAR(x, y, 12, 43);
  PLOPAG(x[2], y[2], at.curvePoint.x, at.curvePoint.y);

  // Hatched and filled bars.
  COTIND(1);
  DEFPAG(0.12f, 0.58f, 1);
  DEFPAG(0.1f, 0.42f, 2);
  DEFAX(0.0f, 6.0f, 1.0f, 1);
  DEFAX(0.0f, 50.0f, 10.0f, 2);
  AXIS(1, 1);
  AXALAB();
  AXTIT("Sea state");
  CROTAD(-90.0f);
  AXIS(1, 2);
  AXALAB();
  CROTAD(0.0f);
  AXTIT("Count");
  const std::vector<float> first{1.0f, 3.0f, 5.0f}, second{1.4f, 3.4f, 5.4f}, base(3, 0.0f);
  const std::vector<float> hatched{20.0f, 35.0f, 15.0f}, filled{30.0f, 12.0f, 45.0f};
  COTIND(2);
  HACBAR(first, base, hatched, 3, 0.35f, 45.0f, 1);
  COTIND(3);
  FILBAR(second, base, filled, 3, 0.35f, 1, 1);
  PLOPAG(3.4f, 6.0f, at.barMiddle.x, at.barMiddle.y);

  // Their legend, entries stacked downward.
  LINE(0.64f, 0.36f, 0);
  COTIND(2);
  BARLEG(0.0f, 45.0f, "Hatched bars");
  COTIND(3);
  FILLEG(0.0f, 1, "Filled bars");
  COTIND(4);
  TABLEG(1, 43, "Curve");
  at.legendBox = {0.64f + 0.025f, 0.36f - 1.5f * 0.025f + 0.006f};

  // A pie: segment 1 exploded and hatched, the others filled, the small one
  // labelled outside with a leader.
  CSIZES(0.008f, 0.016f);
  COTIND(1);
  const Point centre{0.77f, 0.72f};
  const float radius = 0.11f;
  DEFPIE(centre.x, centre.y, radius);
  const std::vector<float> values{4.0f, 3.0f, 2.0f, 0.5f};
  PIEDEF(values, 4);
  const std::array<int32_t, 3> on{1, 0, 0}, off{0, 0, 0};
  const std::array<float, 2> explode{0.03f, 0.0f}, none{0.0f, 0.0f};
  PIESET("EXPLODE", on, explode);
  COTIND(2);
  HACSEG(1, "Head", 30.0f);
  PIESET("EXPLODE", off, none);
  const float total = 9.5f;
  COTIND(5);
  FILSEG(2, "Beam", 1);
  COTIND(7);
  FILSEG(3, "Quart", 1);
  COTIND(6);
  FILSEG(4, "Follow", 1);
  COTIND(1);
  const float mid2 = 2.0f * 3.14159265f * (4.0f + 1.5f) / total;
  at.pieFilled = {centre.x + 0.85f * radius * std::cos(mid2), centre.y + 0.85f * radius * std::sin(mid2)};
  const float mid1 = 2.0f * 3.14159265f * 2.0f / total;
  at.pieHatchedCentre = {centre.x + 0.03f * std::cos(mid1), centre.y + 0.03f * std::sin(mid1)};
  return at;
}

bool Reddish(Rgb c) { return c.r > 0.6f && c.g < 0.4f && c.b < 0.4f; }
bool Greenish(Rgb c) { return c.g > 0.45f && c.r < 0.4f && c.b < 0.4f; }
bool Yellowish(Rgb c) { return c.r > 0.7f && c.g > 0.6f && c.b < 0.4f; }

TEST_F(PlotsTest, TheProbePageRendersWithEveryPartWhereTheStatePutsIt) {
  const ProbePlaces at = DrawProbePage();
  const Drawing d = Drawn();
  ASSERT_GT(d.lines.size(), 100u);
  ASSERT_GE(d.fills.size(), 8u);  // 3 bars, a legend box, 3 segments and their label boxes

  const std::filesystem::path folder = RunFolder() / "probe";
  std::filesystem::create_directories(folder);
  const std::filesystem::path ps = folder / "probe.ps";
  WriteFile(ps, PostScriptOf(d));
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string gs(kGhostscript);
  ASSERT_EQ(RunGhostscript(gs, "png16m", ps, folder / "probe.png", folder / "png.log"), 0)
      << ReadAll(folder / "png.log");
  ASSERT_EQ(RunGhostscript(gs, "ppmraw", ps, folder / "probe.ppm", folder / "ppm.log"), 0)
      << ReadAll(folder / "ppm.log");
  EXPECT_EQ(ReadAll(folder / "png.log"), "");
  const Image image = ReadPpm(folder / "probe.ppm");
  ASSERT_EQ(image.width, 600);
  ASSERT_EQ(image.height, 600);

  // The axis lines on their page edges, the curve through its plot point.
  EXPECT_TRUE(image.InkNear(0.35f, 0.6f));   // x axis of the curve
  EXPECT_TRUE(image.InkNear(0.12f, 0.75f));  // its y axis
  EXPECT_TRUE(image.InkNear(0.35f, 0.1f));   // x axis of the bars
  EXPECT_TRUE(image.InkNear(at.curvePoint.x, at.curvePoint.y));
  EXPECT_FALSE(image.InkNear(0.35f, 0.5f, 1));  // nothing between the graphs
  // The filled bar, the filled legend box and a filled segment in their
  // colours; the hatched segment's lines red around its exploded centre.
  EXPECT_TRUE(Greenish(image.At(at.barMiddle.x, at.barMiddle.y)));
  EXPECT_TRUE(Greenish(image.At(at.legendBox.x, at.legendBox.y)));
  EXPECT_TRUE(Yellowish(image.At(at.pieFilled.x, at.pieFilled.y)));
  int red = 0;
  for (int i = 0; i < 40; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 40.0f * (4.0f / 9.5f);
    for (float r = 0.02f; r < 0.1f; r += 0.004f)
      red += Reddish(image.At(at.pieHatchedCentre.x + r * std::cos(a), at.pieHatchedCentre.y + r * std::sin(a)));
  }
  EXPECT_GT(red, 20);
}

}  // namespace
}  // namespace korvel::plotstest
