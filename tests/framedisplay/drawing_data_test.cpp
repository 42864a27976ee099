// The data the member drawing works from: section outlines, segments,
// section and material values (capped at what the caller holds), colour
// levels, the cuts of swept surfaces and the back-face test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "framedisplay/colourcoding.h"
#include "framedisplay/memberdata.h"
#include "framedisplay/memberelements.h"
#include "framedisplay/surfaces.h"
#include "qb/src/store.h"
#include "tests/framedisplay/framedisplay_fixture.h"

namespace korvel::framedisplaytest {
namespace {

struct OutlineCase {
  std::string type;
  std::vector<float> g;
  int n;
  std::array<float, 5> first;  // y1, z1, y2, z2, t of the first line
  std::array<float, 5> last;   // of the last line
};

// Hand-worked sections: a box of height 10 and width 6 with plates of 1
// has its centroid at mid-height, so its lines stand 4.5 above and below.
TEST(SectionOutline, EachTypeGivesItsPlateLinesAboutTheCentroid) {
  const float yc = 34.0f / 28.0f, zc = 52.0f / 14.0f;  // the angle's centroid
  const float zi = 61.0f / 14.0f;                      // the I with a narrow top flange
  const std::vector<OutlineCase> cases = {
      {"GBARM", {3, 2, 2}, 4, {-1, -1.5f, 1, -1.5f, 0.3f}, {-1, 1.5f, -1, -1.5f, 0.3f}},
      {"GBOX", {10, 1, 1, 1, 6}, 4, {-2.5f, -4.5f, 2.5f, -4.5f, 1}, {-2.5f, -4.5f, -2.5f, 4.5f, 1}},
      {"GBO", {10, 1, 1, 1, 6}, 4, {-2.5f, -4.5f, 2.5f, -4.5f, 1}, {-2.5f, -4.5f, -2.5f, 4.5f, 1}},
      {"GCHAN", {10, 1, 4, 1, 0, 0, 0, 0.4f}, 3, {-0.75f, -4.5f, 2.75f, -4.5f, 1}, {-0.75f, 4.5f, 2.75f, 4.5f, 1}},
      {"GCHAN", {10, 1, 4, 1, 0, 0, 0, 0.6f}, 3, {0.75f, -4.5f, -2.75f, -4.5f, 1}, {0.75f, 4.5f, -2.75f, 4.5f, 1}},
      {"GCHANR", {10, 1, 4, 1, 0, 0, 0, -1}, 3, {0.75f, -4.5f, -2.75f, -4.5f, 1}, {0.75f, 4.5f, -2.75f, 4.5f, 1}},
      {"GDOBO", {10, 1, 4, 1, 1}, 3, {-2, -4.5f, 2, -4.5f, 1}, {-2, 4.5f, 2, 4.5f, 1}},
      {"GIORH", {10, 1, 4, 1, 4, 1}, 3, {-2, -4.5f, 2, -4.5f, 1}, {-2, 4.5f, 2, 4.5f, 1}},
      {"GIORHR", {10, 1, 2, 1, 4, 1}, 3, {-2, 0.5f - zi, 2, 0.5f - zi, 1}, {-1, 9.5f - zi, 1, 9.5f - zi, 1}},
      {"GTONP", {10, 1, 4, 1, 4, 1}, 3, {-2, -4.5f, 2, -4.5f, 1}, {-2, 4.5f, 2, 4.5f, 1}},
      {"GLSEC",
       {10, 1, 5, 1},
       2,
       {0.5f - yc, 0.5f - zc, 5 - yc, 0.5f - zc, 1},
       {0.5f - yc, 0.5f - zc, 0.5f - yc, 10 - zc, 1}},
      {"GLSECR",
       {10, 1, 5, 1, 0, 0, 1},
       2,
       {yc - 0.5f, 0.5f - zc, yc - 5, 0.5f - zc, 1},
       {yc - 0.5f, 0.5f - zc, yc - 0.5f, 10 - zc, 1}},
      {"GUSYI", {10, 1, 4, 2, 1, 4, 2, 1}, 3, {-2, -4.5f, 2, -4.5f, 1}, {-2, 4.5f, 2, 4.5f, 1}},
      {"GBEAMG", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, {0, -0.125f, 0, 0, 0.05f}, {0, 0, 0.125f, 0, 0.05f}},
      // A depth from the properties beyond the reference length: the cross
      // is as wide and as deep as it, a tenth of it thick.
      {"GBEAMG", {0, 2, 0, 800, 80, 0, 0, 10, 10}, 4, {0, -2.5f, 0, 0, 0.5f}, {0, 0, 2.5f, 0, 0.5f}},
  };
  for (const OutlineCase& c : cases) {
    int n = -1, flag = 9;
    std::array<float, 8> y{}, z{};
    std::array<float, 4> t{};
    YXSOUT(c.type, c.g, 5.0f, n, y, z, t, flag);
    EXPECT_EQ(flag, 0) << c.type;
    ASSERT_EQ(n, c.n) << c.type;
    const auto k = static_cast<std::size_t>(n - 1);
    const std::array<float, 5> first{y[0], z[0], y[1], z[1], t[0]},
        last{y[2 * k], z[2 * k], y[2 * k + 1], z[2 * k + 1], t[k]};
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(first[i], c.first[i], 1e-5f) << c.type << " first line value " << i;
      EXPECT_NEAR(last[i], c.last[i], 1e-5f) << c.type << " last line value " << i;
    }
  }
}

TEST(SectionOutline, APipeAndUnknownOrAmbiguousTypesHaveNone) {
  for (const char* type : {"GPIPE", "GXX", "GLSE", "", "GCHA"}) {
    int n = 7, flag = 0;
    std::array<float, 8> y{}, z{};
    std::array<float, 4> t{};
    YXSOUT(type, std::vector<float>{10, 1, 4, 1}, 1.0f, n, y, z, t, flag);
    EXPECT_EQ(flag, -1) << type;
    EXPECT_EQ(n, 0) << type;
  }
  // "GIORH" is a type of its own, not an abbreviation of "GIORHR".
  int n = 0, flag = 9;
  std::array<float, 8> y{}, z{};
  std::array<float, 4> t{};
  YXSOUT("GIORH", std::vector<float>{10, 1, 2, 1, 4, 1}, 1.0f, n, y, z, t, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(n, 3);
}

class DrawingDataTest : public FrameDisplayTest {};

TEST_F(DrawingDataTest, SegmentsLeaveOutZeroLengthsAndStartAtTheirShareOfTheLength) {
  const int j1 = Joint("J1", 0, 0, 0), j2 = Joint("J2", 5, 0, 0);
  struct Case {
    std::vector<int32_t> con;
    std::vector<float> len;
    std::vector<int> ele, idx;
    std::vector<float> rpos;
  };
  for (const Case& c : {Case{{11, 12, 13}, {2, 0, 3}, {11, 13}, {1, 3}, {0, 0.4f, 1}},
                        Case{{1, -2}, {1, 1}, {1, -2}, {1, 2}, {0, 0.5f, 1}}, Case{{4}, {0}, {}, {}, {1}}}) {
    const int m = AddBeam(Beam("M", {j1, j2}, c.con, c.len));
    int nseg = -1;
    std::array<int, 150> ele{}, idx{};
    std::array<float, 150> slen{};
    std::array<float, 151> rpos{};
    YGTSEG(m, nseg, ele, slen, rpos, idx);
    ASSERT_EQ(nseg, static_cast<int>(c.ele.size()));
    EXPECT_EQ(std::vector<int>(ele.begin(), ele.begin() + nseg), c.ele);
    EXPECT_EQ(std::vector<int>(idx.begin(), idx.begin() + nseg), c.idx);
    EXPECT_EQ(std::vector<float>(rpos.begin(), rpos.begin() + nseg + 1), c.rpos);
  }
}

// The geometry of a section is a dynamic array of any length: only as many
// values as the caller's array holds are handed on.
TEST_F(DrawingDataTest, SectionValuesAreCappedAtWhatTheCallerHolds) {
  std::vector<float> geo(30);
  for (std::size_t i = 0; i < geo.size(); ++i) geo[i] = static_cast<float>(i + 1);
  const int box = AddSection("BOX1", "GBOX", geo, {9, 8, 7});
  const int general = AddSection("GEN1", "GBEAMG", {1, 2}, {5, 6, 7, 8});
  std::array<float, 25> val{};
  val.fill(-7.0f);
  Chars<8> type;
  int n = 0;
  YGTMRM("GEO", box, 2, type.span(), std::span<float>(val.data(), 20), n);
  EXPECT_EQ(type.trimmed(), "GBOX");
  EXPECT_EQ(n, 20);
  EXPECT_EQ(val[19], 20.0f);
  EXPECT_EQ(val[20], -7.0f) << "nothing is written past the caller's 20 values";
  YGTMRM("GEO", general, 2, type.span(), val, n);
  EXPECT_EQ(type.trimmed(), "GBEAMG");
  ASSERT_GE(n, 4);
  EXPECT_EQ(val[3], 8.0f) << "a general section is known by its properties";
  YGTMRM("PRO", box, 2, type.span(), std::span<float>(val.data(), 2), n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(val[0], 9.0f);
  // No such record: a blank type and no values.
  YGTMRM("GEO", JNOADR, 2, type.span(), val, n);
  EXPECT_EQ(type.trimmed(), "");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(frametest::CurrentDirectory(), 2);
  // A kind other than the three is a programming error: the program stops.
  EXPECT_DEATH(YGTMRM("geo", box, 2, type.span(), val, n), "");
}

TEST_F(DrawingDataTest, EachValueTakesTheColourOfTheFirstLevelWhoseLimitItExceeds) {
  std::array<YxColourName, 9> colours{"RED", "ORANGE", "YELLOW", "GREEN", "BLUE", "", "", "", ""};
  std::array<float, 8> limits{0.9f, 0.5f, 0.3f};
  struct Case {
    int levels;
    float value;
    std::string colour;
  };
  for (const Case& c : {Case{4, 1.0f, "RED"}, Case{4, 0.9f, "ORANGE"}, Case{4, 0.5f, "YELLOW"}, Case{4, 0.2f, "GREEN"},
                        Case{1, 0.2f, "RED"}, Case{1, 5.0f, "RED"}}) {
    int on = 0, levels = c.levels, show = 0, legend = 0;
    float width = 0.0f;
    YxColourName colour;
    YXCCOD("PUT", c.value, on, levels, show, legend, colours, limits, 1, width, colour.span());
    EXPECT_EQ(colour.trimmed(), c.colour) << c.levels << " " << c.value;
    EXPECT_EQ(ColourOf("LINE"), c.colour) << "the colour becomes the colour of lines";
  }
  // Without the settings colour coding is off and nothing else is read.
  int on = 7, levels = 4, show = 5, legend = 5;
  float width = 2.0f;
  YxColourName colour;
  YXCCOD("GET", 0.0f, on, levels, show, legend, colours, limits, 0, width, colour.span());
  EXPECT_EQ(on, 0);
  EXPECT_EQ(levels, 4);
  EXPECT_EQ(show, 5);
  EXPECT_TRUE(IssuedMessages().empty());
  int ierr = 0;
  HBDFIC("COLOR CODING", 1, "RESET", ierr);
  HBDFTC("COLOR TWO", "CYAN", "RESET", ierr);
  HBDFRC("CCLIM ONE", 0.75f, "RESET", ierr);
  YXCCOD("GET", 0.0f, on, levels, show, legend, colours, limits, 0, width, colour.span());
  EXPECT_EQ(on, 1);
  EXPECT_EQ(levels, 9);
  EXPECT_EQ(show, 1);
  EXPECT_EQ(width, 3.0f);
  EXPECT_EQ(colours[1].trimmed(), "CYAN");
  EXPECT_EQ(colours[0].trimmed(), "RED") << "an absent colour stays";
  EXPECT_EQ(limits[0], 0.75f);
}

TEST_F(DrawingDataTest, SweptSurfacesTakeTheFewestCutsAtResolutionZero) {
  const std::vector<float> yl{-1, 1}, zl{0, 0};
  const YxSweepLayout pipe = YxSweepCounts(0.5f, 0.0f, 0, {}, {}, 4.0f, 0.0f);
  EXPECT_EQ(pipe.npx, 8);
  EXPECT_EQ(pipe.nsphi, 12);
  const YxSweepLayout beam = YxSweepCounts(-1.0f, -1.0f, 1, yl, zl, 4.0f, 0.0f);
  EXPECT_EQ(beam.npx, 8);
  EXPECT_EQ(beam.nsphi, 1);
  // A pipe drawn at resolution 0: 8 stations by 12 lines, four-cornered.
  Record();
  const std::array<float, 2> x{1, 5}, y{5, 5}, z{5, 5};
  const std::array<float, 3> guide{0, 0, 1};
  const std::array<float, 12> none{};
  int status = 9;
  YXDBED(3, x, y, z, guide, 0.5f, 0.0f, 0, {}, {}, {}, "TOTAL", std::array<float, 2>{-1, 1}, none, 0.0f, status);
  EXPECT_EQ(status, 0);
  const std::vector<Drawn> polygons = Calls("polygon");
  EXPECT_EQ(polygons.size(), 96u);
  for (const Drawn& p : polygons) EXPECT_EQ(p.count, 4);
}

// L/S = 10: the first and the last 45 % of the stations lie in the 20 %
// of the length at each end, and only the station at L/2 between them.
TEST_F(DrawingDataTest, ALongBeamHasEightStationsInEachEndZone) {
  const std::vector<float> yl{-0.6f, 0.6f}, zl{0.8f, 0.8f};  // S = 1
  const YxSweepLayout layout = YxSweepCounts(-1.0f, -1.0f, 1, yl, zl, 10.0f, 0.64f);
  ASSERT_FLOAT_EQ(layout.size, 1.0f);
  ASSERT_EQ(layout.npx, 16);
  const std::vector<float> x = YxSweepStations(10.0f, layout.size, layout.npx);
  ASSERT_EQ(x.size(), 17u);
  int low = 0, high = 0, middle = 0;
  for (float v : x) {
    if (v <= 2.0f + 1e-5f) {
      ++low;
    } else if (v >= 8.0f - 1e-5f) {
      ++high;
    } else {
      ++middle;
      EXPECT_NEAR(v, 5.0f, 1e-5f);
    }
  }
  EXPECT_EQ(low, 8);
  EXPECT_EQ(high, 8);
  EXPECT_EQ(middle, 1);
}

// An outline whose largest coordinates are all 0 (it lies left of and
// below the axis) has no size by that measure: its extent is taken, and
// the count of stations stays within bounds.
TEST_F(DrawingDataTest, ABeamWithoutPositiveCoordinatesStillHasAFiniteCut) {
  const std::vector<float> yl{-2, 0}, zl{0, 0};
  const YxSweepLayout layout = YxSweepCounts(-1.0f, -1.0f, 1, yl, zl, 10.0f, 1.0f);
  EXPECT_EQ(layout.size, 2.0f);
  EXPECT_EQ(layout.npx, 10);
  Record();
  const std::array<float, 2> x{0, 10}, y{5, 5}, z{5, 5};
  const std::array<float, 12> none{};
  int status = 9;
  YXDBED(3, x, y, z, std::array<float, 3>{0, 0, 1}, -1.0f, -1.0f, 1, yl, zl, {}, "TOTAL", std::array<float, 2>{-1, 1},
         none, 1.0f, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Calls("polygon").size(), 10u);
  // The same outline lying on one point sweeps nothing.
  DrawnCalls().clear();
  const std::vector<float> dot{0, 0};
  YXDBED(3, x, y, z, std::array<float, 3>{0, 0, 1}, -1.0f, -1.0f, 1, dot, dot, {}, "TOTAL", std::array<float, 2>{-1, 1},
         none, 1.0f, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Calls("polygon").empty());
}

// A face of a cube [2, 3]^3 turned towards its centre: the plane is turned
// with its offset, so the viewer on the outer side sees it and one on the
// inner side does not.
TEST(BackFace, TheFaceIsSeenFromItsOuterSideOnly) {
  using V = std::array<float, 3>;
  const V centre{2.5f, 2.5f, 2.5f};
  struct Case {
    V a, b, d;
    float viewerZ;
    bool seen;
  };
  // Bottom face z = 2, corners ordered so that the normal points inwards.
  const V a{2, 2, 2}, b{3, 2, 2}, d{2, 3, 2};
  // Top face z = 3, normal outwards.
  const V ta{2, 2, 3}, tb{3, 2, 3}, td{2, 3, 3};
  for (const Case& c :
       {Case{a, b, d, 0.0f, true}, Case{a, b, d, 1000.0f, false}, Case{a, d, b, 0.0f, true},
        Case{ta, tb, td, 1000.0f, true}, Case{ta, tb, td, 0.0f, false}, Case{ta, td, tb, 1000.0f, true}}) {
    EXPECT_EQ(YxFaceTowardsViewer(c.a, c.b, c.d, centre, V{2.5f, 2.5f, c.viewerZ}), c.seen)
        << c.a[2] << " seen from z " << c.viewerZ;
  }
  // A face that spans no plane is drawn.
  EXPECT_TRUE(YxFaceTowardsViewer(a, a, a, centre, V{0, 0, 0}));
}

// Only the identifiers that were given are handed on with a face.
TEST_F(DrawingDataTest, AnElementHandsOnOnlyTheNodeIdentifiersGiven) {
  Record();
  std::array<float, 12> xyz{1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 2, 1};
  const std::array<int32_t, 2> ids{7, 8};
  int32_t status = 9;
  YXDELE(5, 2, ids, xyz, 24, 1.0f, status);
  EXPECT_EQ(status, 0);
  const std::vector<Drawn> faces = Calls("face");
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].count, 4);
  EXPECT_EQ(faces[0].ids, 2);
  // A line element of three nodes: one open line of two edges.
  DrawnCalls().clear();
  std::array<float, 9> line{1, 1, 1, 3, 1, 1, 2, 1, 1};
  YXDELE(5, 0, {}, line, 23, 2.0f, status);
  const std::vector<Drawn> lines = Calls("polygon");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].count, 2);
  EXPECT_EQ(lines[0].ids, 0);
  // Outside a 3D display nothing is drawn, under the element primitive's name.
  drawing::State().drawingType = 0;
  DrawnCalls().clear();
  YXDELE(5, 2, ids, xyz, 24, 1.0f, status);
  EXPECT_EQ(status, -2);
  EXPECT_TRUE(DrawnCalls().empty());
  ASSERT_FALSE(IssuedMessages().empty());
  EXPECT_EQ(IssuedMessages().back().lines[0].find("Programming error using Sketra"), 0u);
}

}  // namespace
}  // namespace korvel::framedisplaytest
