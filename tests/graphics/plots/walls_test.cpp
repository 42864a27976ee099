// 3-D lines and wall grids on the last surface: lines left out where the
// surface hides them, and grid lines on the walls of the data box at linear
// or logarithmic divisions of the axis steps, on back or front walls.
#include <algorithm>
#include <cmath>

#include "graphics/kernel/transform.h"
#include "tests/graphics/plots/surface_fixture.h"

namespace korvel::plotstest {
namespace {

// Distance of P from the segment A-B on the page.
float Distance(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  float s = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
  s = std::clamp(s, 0.0f, 1.0f);
  return std::hypot(p.x - a.x - s * dx, p.y - a.y - s * dy);
}

// Whether some drawn segment passes through P.
bool OnDrawing(const Drawing& d, Point p, float tolerance = 2e-4f) {
  for (const Polyline& l : d.lines)
    for (std::size_t k = 1; k < l.points.size(); ++k)
      if (Distance(p, l.points[k - 1], l.points[k]) < tolerance) return true;
  return false;
}

// Whether a drawn two-point line runs from A to B (either way).
bool HasLine(const Drawing& d, Point a, Point b) {
  auto same = [](Point p, Point q) { return Near(p.x, q.x, 2e-4f) && Near(p.y, q.y, 2e-4f); };
  for (const Polyline& l : d.lines) {
    if (l.points.size() != 2) continue;
    const Point p = l.points.front(), q = l.points.back();
    if ((same(p, a) && same(q, b)) || (same(p, b) && same(q, a))) return true;
  }
  return false;
}

class WallTest : public SurfaceTest {
 protected:
  // A 21 x 21 surface over 0..10 x 0..10: a plane at 0, a hill of height 8
  // at (5, 5) on that plane, or a plane rising as 0.8 x; in a data box whose
  // z axis runs from 0 to 10 by 5, seen in the default view from +x, -y and
  // above.
  enum class Kind { Flat, Hill, Tilt };
  void Surface(Kind kind) {
    z_ = Matrix(21, 21, [kind](int32_t i, int32_t j) {
      const float x = 0.5f * static_cast<float>(i - 1), y = 0.5f * static_cast<float>(j - 1);
      const float r2 = (x - 5.0f) * (x - 5.0f) + (y - 5.0f) * (y - 5.0f);
      return kind == Kind::Hill ? 8.0f * std::exp(-r2 / 2.0f) : kind == Kind::Tilt ? 0.8f * x : 0.0f;
    });
    DEFAX(0.0f, 10.0f, 5.0f, 3);
    w_.assign(32, 0);
    PLOMA3(z_, 21, 21, 0.0f, 10.0f, 0.0f, 10.0f, w_, 32);
    ASSERT_EQ(ThreeD().zlo, 0.0f);
    ASSERT_EQ(ThreeD().zhi, 10.0f);
    ASSERT_EQ(Presentation().step[3], 5.0f);
    Clear();
  }
  // A line of M3LIN from A to B with pen IPEN, inside the view.
  void Line(const std::array<float, 3>& a, const std::array<float, 3>& b, int32_t ipen) {
    BGNTRN();
    MODTRN(0);
    M3TRN();
    M3LIN(a[0], a[1], a[2], 0, z_, 21, w_);
    M3LIN(b[0], b[1], b[2], ipen, z_, 21, w_);
    ENDTRN();
  }
  int32_t Drawn19(int32_t iwall, int32_t ndz, int32_t ihid, const std::function<Point(float)>& point);
  std::vector<float> z_;
  std::vector<int32_t> w_;
};

TEST_F(WallTest, ALineAlongTheSurfaceLosesOnlyTheStretchAHillHides) {
  Surface(Kind::Hill);
  // Behind the hill as the viewer sees it, low over the plane: both ends in
  // sight, the middle (3, 7, 1) hidden.
  const std::array<float, 3> a{0.0f, 4.0f, 1.0f}, b{6.0f, 10.0f, 1.0f};
  ASSERT_EQ(G7VISI(z_, 21, a[0], a[1], a[2]), 1);
  ASSERT_EQ(G7VISI(z_, 21, b[0], b[1], b[2]), 1);
  ASSERT_EQ(G7VISI(z_, 21, 3.0f, 7.0f, 1.0f), 0);
  Line(a, b, 1);
  const Drawing along = Drawn();
  auto page = [](float s) { return PageOf(6.0f * s, 4.0f + 6.0f * s, 1.0f); };
  EXPECT_TRUE(OnDrawing(along, page(0.05f)));
  EXPECT_TRUE(OnDrawing(along, page(0.95f)));
  EXPECT_FALSE(OnDrawing(along, page(0.5f)));
  // The hidden stretch is about what the line of sight says, not a cell or
  // two more: every sampled point is drawn exactly when it is in sight.
  int32_t agree = 0, samples = 0;
  for (float s = 0.025f; s < 1.0f; s += 0.05f, ++samples)
    agree += OnDrawing(along, page(s)) == (G7VISI(z_, 21, 6.0f * s, 4.0f + 6.0f * s, 1.0f) != 0);
  EXPECT_GE(agree, samples - 1);

  // Drawn directly, the segment counts by its ends only: drawn whole.
  Clear();
  Line(a, b, 2);
  const Drawing direct = Drawn();
  ASSERT_EQ(direct.lines.size(), 1u);
  EXPECT_TRUE(HasLine(direct, page(0.0f), page(1.0f)));
}

TEST_F(WallTest, WallGridsFallOnTheLinearOrLogarithmicDivisionsOfTheSteps) {
  Surface(Kind::Flat);
  const float lg4 = 5.0f * std::log10(4.0f), lg7 = 5.0f * std::log10(7.0f);
  struct Case {
    int32_t ndz;
    std::vector<float> levels;
  } cases[] = {
      {-3, {0.0f, lg4, lg7, 5.0f, 5.0f + lg4, 5.0f + lg7, 10.0f}},
      {1, {0.0f, 5.0f, 10.0f}},
      {2, {0.0f, 2.5f, 5.0f, 7.5f, 10.0f}},
  };
  for (const Case& c : cases) {
    Clear();
    // The back wall x = 0 only; the plane hides none of it.
    M3GRID(1, 0, 0, c.ndz, 0, 0, z_, 21, w_);
    const Drawing d = Drawn();
    EXPECT_EQ(d.lines.size(), c.levels.size()) << c.ndz;
    for (float v : c.levels)
      EXPECT_TRUE(HasLine(d, PageOf(0.0f, 0.0f, v), PageOf(0.0f, 10.0f, v))) << c.ndz << " at " << v;
  }
  // Vertical lines at the x values stand on the y walls from zlo to zhi:
  // x steps of 2 (the nice step of 0..10) halved, on the wall y = 0.
  Clear();
  M3GRID(4, 2, 0, 0, 0, 0, z_, 21, w_);
  const Drawing d = Drawn();
  EXPECT_EQ(d.lines.size(), 11u);
  for (int32_t k = 0; k <= 10; ++k) {
    const float x = static_cast<float>(k);
    EXPECT_TRUE(HasLine(d, PageOf(x, 0.0f, 0.0f), PageOf(x, 0.0f, 10.0f))) << x;
  }
  // The record of the last axis gridded: x from 0 to 10 by 2.
  EXPECT_EQ(Presentation().current.dmax, 10.0f);
  EXPECT_EQ(Presentation().current.step, 2.0f);
}

TEST_F(WallTest, BackAndFrontWallsAreToldByTheViewer) {
  Surface(Kind::Flat);
  // Seen from +x and -y, the walls x = xlo and y = yhi show their inner
  // faces (back walls); x = xhi and y = ylo are front walls. Each probe
  // lies on its wall's line at z = 5, and on no other wall's line as the
  // default view projects them.
  const Point xlo = PageOf(0.0f, 2.0f, 5.0f), xhi = PageOf(10.0f, 7.0f, 5.0f);
  const Point ylo = PageOf(3.0f, 0.0f, 5.0f), yhi = PageOf(8.0f, 10.0f, 5.0f);
  struct Case {
    int32_t iwall;
    bool xlo, xhi, ylo, yhi;
  } cases[] = {
      {0, true, true, true, true},       {32, true, false, false, true}, {32 + 1 + 2, true, false, false, false},
      {64, false, true, true, false},    {96, true, true, true, true},   {64 + 8, false, false, false, false},
      {4 + 8, false, false, true, true},
  };
  for (const Case& c : cases) {
    Clear();
    M3GRID(c.iwall, 0, 0, 1, 0, 0, z_, 21, w_);
    const Drawing d = Drawn();
    EXPECT_EQ(OnDrawing(d, xlo), c.xlo) << c.iwall;
    EXPECT_EQ(OnDrawing(d, xhi), c.xhi) << c.iwall;
    EXPECT_EQ(OnDrawing(d, ylo), c.ylo) << c.iwall;
    EXPECT_EQ(OnDrawing(d, yhi), c.yhi) << c.iwall;
  }
  EXPECT_EQ(G7WALL({0.0f, 10.0f, 0.0f, 10.0f}, true), (std::array<int32_t, 4>{1, 0, 0, 1}));
  EXPECT_EQ(G7WALL({0.0f, 10.0f, 0.0f, 10.0f}, false), (std::array<int32_t, 4>{0, 0, 0, 0}));
  // The routine leaves the side mode, hidden-line removal and wall flags as
  // they were.
  EXPECT_EQ(ThreeD().sideMode, 0);
  EXPECT_TRUE(ThreeD().hidden);
  EXPECT_FALSE(ThreeD().xWall || ThreeD().yWall);
}

// How many of the 19 probes along the wall line at height V through
// POINT(s) (s = 0.05 .. 0.95) are drawn by M3GRID(IWALL, 0, 0, NDZ, IHID).
int32_t WallTest::Drawn19(int32_t iwall, int32_t ndz, int32_t ihid, const std::function<Point(float)>& point) {
  Clear();
  M3GRID(iwall, 0, 0, ndz, ihid, 0, z_, 21, w_);
  const Drawing d = Drawn();
  int32_t seen = 0;
  for (int32_t k = 1; k < 20; ++k) seen += OnDrawing(d, point(0.05f * static_cast<float>(k)));
  return seen;
}

TEST_F(WallTest, BackWallLinesAreClippedByTheSurfaceAndFrontWallLinesOnlyWhenAsked) {
  // The back wall y = yhi at z = 0 runs behind the hill: the stretch the
  // hill covers is left out, about as far as the line of sight says.
  Surface(Kind::Hill);
  int32_t hidden = 0;
  for (int32_t k = 1; k < 20; ++k) hidden += G7VISI(z_, 21, 0.5f * static_cast<float>(k), 10.0f, 0.0f) == 0;
  ASSERT_GE(hidden, 2);
  const int32_t back = Drawn19(8, 1, 0, [](float s) { return PageOf(10.0f * s, 10.0f, 0.0f); });
  EXPECT_NEAR(back, 19 - hidden, 1);

  // The front wall y = ylo at z = 5 of a surface rising along x: past
  // x = 6.25 the line runs under the surface's edge, seen from below. With
  // IHID 0 it is drawn whole without hidden-line removal; with IHID 1
  // (upper side only) the part under the edge is left out.
  Surface(Kind::Tilt);
  auto probe = [](float s) { return PageOf(10.0f * s, 0.0f, 5.0f); };
  EXPECT_EQ(Drawn19(4, 1, 0, probe), 19);
  EXPECT_NEAR(Drawn19(4, 1, 1, probe), 12, 1);
  EXPECT_EQ(Drawn19(4, 1, 2, probe), 19 - Drawn19(4, 1, 1, probe));
}

TEST_F(WallTest, WallGridArgumentsOutsideTheirRangesAreRefused) {
  Surface(Kind::Flat);
  static std::vector<float> z;
  static std::vector<int32_t> w;
  z = z_;
  w = w_;
  ExpectFatal([] { M3GRID(128, 0, 0, 1, 0, 0, z, 21, w); }, 11, 3, 713, 1);
  ExpectFatal([] { M3GRID(0, 0, -101, 1, 0, 0, z, 21, w); }, 11, 3, 713, 3);
  ExpectFatal([] { M3GRID(0, 0, 0, 1, 3, 0, z, 21, w); }, 11, 3, 713, 5);
  ExpectFatal([] { M3GRID(0, 0, 0, 1, 0, -1, z, 21, w); }, 11, 3, 713, 6);
  // A matrix or code array shorter than the last surface's grid is reported
  // and nothing is drawn.
  Clear();
  M3GRID(0, 0, 0, 1, 0, 0, std::span<const float>(z).first(100), 21, w);
  ExpectReport(71, 2, 713, 7);
  M3LIN(1.0f, 1.0f, 1.0f, 1, z, 21, std::span<const int32_t>(w).first(2));
  ExpectReport(71, 2, 708, 7);
  EXPECT_TRUE(Drawn().lines.empty());
}

}  // namespace
}  // namespace korvel::plotstest
