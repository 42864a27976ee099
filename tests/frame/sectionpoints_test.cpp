// The section points the section dispatcher delivers for each computed
// shape, held against coordinates worked out by hand for simple sections.
#include <array>
#include <string>
#include <vector>

#include "frame/sectionpoints.h"
#include "frame/sections.h"
#include "tests/frame/frame_fixture.h"

namespace korvel::frametest {
namespace {

// Checks the coordinates, count and names of the section points that SCTPRO returns when its third
// argument is 1. Compute runs one section with buffers of the largest size and unpacks the flat
// output arrays into a Points, which Expect compares with a table of y and z measured from the
// centroid. Later tests change the shared "EXTREME FIBRE" setting, which moves the box points, and
// call SCTPRO directly with too little room.
struct Points {
  int ierr = -9, npts = -1;
  std::vector<std::string> names;
  std::vector<std::array<float, 2>> yz;
};

Points Compute(std::string_view styp, std::vector<float> geo, int nameLen = 4) {
  std::array<float, 17> pro{};
  std::vector<char> names(static_cast<std::size_t>(kSectionPointsMax * nameLen), '?');
  // The array holds y and z in turn: point i, counted from 0, has y at 2i and z at 2i + 1.
  std::vector<float> pts(2 * kSectionPointsMax, -99.0f);
  Points out;
  SCTPRO(styp, geo, 1, pro, out.npts, names, pts, out.ierr, nameLen);
  for (int i = 0; i < out.npts; ++i) {
    // Names are fixed-width fields without a terminator, so each is cut out by offset: with width
    // 4, point 10 starts at character 36.
    out.names.emplace_back(names.data() + i * nameLen, static_cast<std::size_t>(nameLen));
    out.yz.push_back({pts[2 * static_cast<std::size_t>(i)], pts[2 * static_cast<std::size_t>(i) + 1]});
  }
  return out;
}

class SectionPointsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    CommonData();
  }
  static void Expect(const Points& p, const std::vector<std::array<float, 2>>& yz, const std::string& what) {
    ASSERT_EQ(p.ierr, 0) << what;
    // The count must match before the loop indexes p.yz. A failed ASSERT leaves only this
    // function, so a caller's loop goes on to its next case.
    ASSERT_EQ(p.npts, static_cast<int>(yz.size())) << what;
    for (std::size_t i = 0; i < yz.size(); ++i) {
      EXPECT_NEAR(p.yz[i][0], yz[i][0], 2e-5f) << what << " point " << i + 1 << " y";
      EXPECT_NEAR(p.yz[i][1], yz[i][1], 2e-5f) << what << " point " << i + 1 << " z";
    }
  }
  static std::vector<std::array<float, 2>> Mirrored(std::vector<std::array<float, 2>> yz) {
    // Only y changes sign and the order stays, so point n of a mirrored section is the mirror
    // image of point n.
    for (auto& p : yz) p[0] = -p[0];
    return yz;
  }
};

TEST_F(SectionPointsTest, EachShapeGivesItsTabledPoints) {
  // Box 10 high, 6 wide, walls 1, bottom flange 2: centroid 146/32 above
  // the bottom.
  const float zc = 146.0f / 32.0f;
  // The outer 6 by 10 less the hole of 4 by 7 has area 32 and first moment 60 * 5 - 28 * 5.5 =
  // 146. Points follow the plate mid-lines, so y is 3 - 0.5 = 2.5 on the walls.
  const std::vector<std::array<float, 2>> box{{2.5f, 0},      {2.5f, 9 - zc},  {2.5f, 9.5f - zc},  {2, 9.5f - zc},
                                              {0, 9.5f - zc}, {-2, 9.5f - zc}, {-2.5f, 9.5f - zc}, {-2.5f, 9 - zc},
                                              {-2.5f, 0},     {-2.5f, 2 - zc}, {-2.5f, 1 - zc},    {-2, 1 - zc},
                                              {0, 1 - zc},    {2, 1 - zc},     {2.5f, 1 - zc},     {2.5f, 2 - zc}};
  // Channel 10 high, flanges 4 by 1, web 1: centroid 1.25 from the back.
  const std::vector<std::array<float, 2>> channel{{2.75f, -4.5f}, {0, -4.5f},  {-0.25f, -4.5f}, {-0.75f, -4.5f},
                                                  {-0.75f, -4},   {-0.75f, 0}, {-0.75f, 4},     {-0.75f, 4.5f},
                                                  {-0.25f, 4.5f}, {0, 4.5f},   {2.75f, 4.5f}};
  // I section 10 high, top flange 4, bottom flange 6, all plates 1:
  // centroid 4.5 above the bottom.
  const std::vector<std::array<float, 2>> ior{{2, 5},  {0, 5},   {-2, 5},   {0, 4.5f},  {0, 0},     {0, -3.5f}, {3, -4},
                                              {0, -4}, {-3, -4}, {2, 5.5f}, {-2, 5.5f}, {3, -4.5f}, {-3, -4.5f}};
  // L 6 high, 4 wide, plates 1: centroid without the fillet at 7/6, 13/6.
  const float y0 = 7.0f / 6.0f, z0 = 13.0f / 6.0f, yw = -(y0 - 0.5f), zf = -(z0 - 0.5f);
  // The 4 by 1 leg and the 5 by 1 rest of the upright have area 9 and first moments 10.5 and 19.5,
  // hence 7/6 and 13/6. The point at 3.5 - z0 is halfway between heights 1 and 6.
  const std::vector<std::array<float, 2>> lsec{{4 - y0, zf},    {(4 - y0) / 2, zf}, {0, zf},
                                               {-(y0 - 1), zf}, {yw, zf},           {yw, -(z0 - 1)},
                                               {yw, 0},         {yw, 3.5f - z0},    {yw, 6 - z0}};
  // Bar 6 high, 2 wide on top, 4 at the bottom: centroid 8/3 up, 28/9
  // wide there.
  const float zb = 8.0f / 3.0f, bc = 28.0f / 9.0f;
  // Width falls from 4 to 2 over the height of 6, so at 8/3 it is 4 - 8/9 = 28/9; points 1 and 5
  // sit on the sloping sides there.
  const std::vector<std::array<float, 2>> bar{{bc / 2, 0}, {1, 6 - zb}, {0, 6 - zb}, {-1, 6 - zb}, {-bc / 2, 0},
                                              {-2, -zb},   {0, -zb},    {2, -zb},    {0, 0}};
  struct Case {
    const char* styp;
    std::vector<float> geo;
    std::vector<std::array<float, 2>> yz;
  };
  const Case cases[] = {
      {"GBOX", {10, 1, 2, 1, 6, 1, 1}, box},
      {"GCHAN", {10, 1, 4, 1, 1, 1, 0, 0}, channel},
      {"GCHANR", {10, 1, 4, 1, 1, 1, 0, 0.6f}, Mirrored(channel)},  // 0.6 rounds to 1
      {"GCHAN", {10, 1, 4, 1, 1, 1, 0, 1.6f}, channel},             // 1.6 rounds to 2
      {"GIORH", {10, 1, 4, 1, 6, 1, 1, 1}, ior},
      // With flanges centred on the web the unsymmetrical I gives the I's
      // first nine points.
      {"GUSYI", {10, 1, 4, 2, 1, 6, 3, 1, 1, 1}, std::vector<std::array<float, 2>>(ior.begin(), ior.begin() + 9)},
      {"GLSEC", {6, 1, 4, 1, 1, 1, 0.9f, 0.5f}, lsec},  // integer part 0: not mirrored
      {"GLSECR", {6, 1, 4, 1, 1, 1, 1.0f, 0.5f}, Mirrored(lsec)},
      {"GBARM", {6, 2, 4, 1, 1}, bar},
  };
  for (const Case& c : cases) Expect(Compute(c.styp, c.geo), c.yz, c.styp + std::to_string(c.geo.back()));
}

TEST_F(SectionPointsTest, TubePointsGoRoundEveryFifteenDegreesWithTheirNames) {
  const Points p = Compute("GPIPE", {0, 2, 0.1f, 1, 1});
  ASSERT_EQ(p.npts, 24);
  // At 15 degrees a step, indices 0, 6, 12 and 18 are 0, 90, 180 and 270 degrees; on diameter 2
  // the points lie at radius 1, the outer surface.
  const std::array<int, 4> axes{0, 6, 12, 18};
  const float axis[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(p.yz[static_cast<std::size_t>(axes[k])][0], axis[k][0]) << "exact on the axes";
    EXPECT_EQ(p.yz[static_cast<std::size_t>(axes[k])][1], axis[k][1]);
  }
  EXPECT_NEAR(p.yz[1][0], 0.9659258f, 1e-6f);
  EXPECT_NEAR(p.yz[1][1], 0.2588190f, 1e-6f);
  EXPECT_NEAR(p.yz[23][1], -0.2588190f, 1e-6f);
  EXPECT_EQ(p.names[0], " 1  ");
  EXPECT_EQ(p.names[8], " 9  ");
  EXPECT_EQ(p.names[9], "10  ");
  EXPECT_EQ(p.names[23], "24  ");
}

TEST_F(SectionPointsTest, TheExtremeFibreSettingMovesBoxPointsOutward) {
  const std::vector<float> geo{10, 1, 2, 1, 6, 1, 1};
  const Points mid = Compute("GBOX", geo);
  int ierr = 0;
  HBDFIC("EXTREME FIBRE", 0, "RESET", ierr);
  // Each nonzero value here, negative included, has the same effect: outer faces replace
  // mid-lines, so the top moves from 9.5 - zc to 10 - zc and the right wall from 2.5 to 3.
  for (int32_t setting : {1, 2, -1}) {
    HBCHIC("EXTREME FIBRE", setting);
    const Points out = Compute("GBOX", geo);
    ASSERT_EQ(out.npts, 16);
    const float zc = 146.0f / 32.0f;
    for (int i : {3, 4, 5, 6, 7}) EXPECT_FLOAT_EQ(out.yz[static_cast<std::size_t>(i - 1)][1], 10 - zc) << i;
    for (int i : {11, 12, 13, 14, 15}) EXPECT_FLOAT_EQ(out.yz[static_cast<std::size_t>(i - 1)][1], -zc) << i;
    for (int i : {1, 2, 3, 15, 16}) EXPECT_FLOAT_EQ(out.yz[static_cast<std::size_t>(i - 1)][0], 3) << i;
    // Points next to a corner move in one direction only: 2, 8, 10 and 16 go sideways, 4, 6, 12
    // and 14 up or down.
    for (int i : {4, 6, 12, 14, 2, 8, 10, 16}) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      if (i == 2 || i == 8 || i == 10 || i == 16) {
        EXPECT_EQ(out.yz[k][1], mid.yz[k][1]) << "flange-to-wall height kept at " << i;
      } else {
        EXPECT_EQ(out.yz[k][0], mid.yz[k][0]) << "inner wall face kept at " << i;
      }
    }
  }
  HBCHIC("EXTREME FIBRE", 0);
  const Points back = Compute("GBOX", geo);
  EXPECT_EQ(back.yz, mid.yz);
}

TEST_F(SectionPointsTest, PointsThatDoNotFitAreRefusedWithTheProperties) {
  std::array<float, 17> pro{};
  // Room for 16 points with names of two characters; SCTPRO is called directly because Compute
  // offers room for kSectionPointsMax.
  std::array<char, 16 * 2> names{};
  std::array<float, 2 * 16> pts{};
  int npts = -1, ierr = 0;
  std::vector<float> tube{0, 2, 0.1f, 1, 1}, box{10, 1, 2, 1, 6, 1, 1};
  // A tube has 24 points: room for 16 is refused, the properties stay.
  SCTPRO("GPIPE", tube, 1, pro, npts, names, pts, ierr, 2);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(npts, 0);
  EXPECT_GT(pro[1], 0.0f);
  ASSERT_FALSE(IssuedMessages().empty());
  // Names of one character cannot hold " 1".
  SCTPRO("GBOX", box, 1, pro, npts, names, pts, ierr, 1);
  EXPECT_EQ(ierr, 1);
  // The same box in room enough.
  SCTPRO("GBOX", box, 1, pro, npts, names, pts, ierr, 2);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(npts, 16);
  // Point 16 starts at 15 * 2 = 30, the last two characters of the buffer.
  EXPECT_EQ(std::string(names.data() + 30, 2), "16");
}

}  // namespace
}  // namespace korvel::frametest
