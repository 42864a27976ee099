// Displacements at positions along the elements of a member.
#include <array>
#include <vector>

#include "frame/shapes.h"
#include "qb/src/dynarray.h"
#include "tests/frame/beam_fixture.h"

namespace korvel::frametest {
namespace {

// Element 1 from node 1 to node 2; result case 1 moves node 1 by (1, 2, 3)
// and turns it by (0.1, 0.2, 0.3), node 2 by (5, 6, 7) and (0.4, 0.5, 0.6).
ResultsFileSpec TwoNodes() {
  ResultsFileSpec spec;
  spec.groups = {
      {"GELMNT1", 31, {{101, 1, 15, 0, 1, 2}}},
      {"RDRESREF", 21, {{1, 0, 0, 0, 0}}},
      {"RDNODRES", 21, {{1, 6, 1, 2, 3, 4, 5, 6}}},
      {"RVNODDIS", 22, {{1, 1, 1, 0, 1, 2, 3, 0.1f, 0.2f, 0.3f}, {1, 2, 1, 0, 5, 6, 7, 0.4f, 0.5f, 0.6f}}},
  };
  return spec;
}

class MemberDisplacementTest : public BeamFileTest {
 protected:
  void SetUp() override {
    BeamFileTest::SetUp();
    TwoDirectories();
    SelectDirectory(1);
    lc = AddResultCase("     LC1", 1, 1, 1, 0);
    SelectDirectory(2);
    Open(TwoNodes());
  }
  struct Out {
    int status = 9;
    std::vector<float> dr, dc;
  };
  Out Get(std::vector<int> elem, std::vector<float> xi, std::string_view mode, int lcrec = 0) const {
    const std::array<float, 9> tr{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::vector<float> len(elem.size(), 4.0f);
    Out o;
    o.dr.assign(6 * elem.size(), 9.0f);
    o.dc.assign(12 * elem.size(), 9.0f);
    int cal = 0, cpx = 0;
    Chars<8> name;
    YXMDSP(static_cast<int>(elem.size()), elem, len, xi, lcrec == 0 ? lc : lcrec, 1, "GLOBAL", mode, tr, cal, cpx,
           name.span(), o.dr, o.dc, o.status);
    return o;
  }
  static std::vector<float> At(const Out& o, int i) { return {o.dr.begin() + 6 * i, o.dr.begin() + 6 * i + 6}; }
  int lc = 0;
};

TEST_F(MemberDisplacementTest, EndsTakeTheNodeResultsAndTheMiddleIsInterpolated) {
  const std::vector<float> a{1, 2, 3, 0.1f, 0.2f, 0.3f}, b{5, 6, 7, 0.4f, 0.5f, 0.6f};
  Out o = Get({1, 1, -1, 1}, {-1.0f, 0.9995f, -1.0f, 0.0f}, "RIGID");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(At(o, 0), a);
  EXPECT_EQ(At(o, 1), b);
  // Reversed: end A is the element's second node.
  EXPECT_EQ(At(o, 2), b);
  // Rigid in the middle: the mean translation and twist, no bending turn.
  const std::vector<float> mid = At(o, 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(mid[i], 0.5f * (a[i] + b[i]), 1e-5f) << i;
  EXPECT_NEAR(mid[3], 0.25f, 1e-6f);
  EXPECT_EQ(mid[4], 0.0f);
  EXPECT_EQ(mid[5], 0.0f);
  // Relative: zero at the ends.
  o = Get({1, 1}, {-1.0f, 1.0f}, "REL");
  EXPECT_EQ(o.status, 0);
  for (float v : o.dr) EXPECT_EQ(v, 0.0f);
}

TEST_F(MemberDisplacementTest, FailuresGiveANegativeStatus) {
  IssuedMessages().clear();
  Out o = Get({1, 9, 1}, {-1.0f, 0.0f, 1.0f}, "TOTAL");
  EXPECT_LT(o.status, 0);
  EXPECT_EQ(At(o, 0), (std::vector<float>{1, 2, 3, 0.1f, 0.2f, 0.3f}));
  for (int i = 6; i < 18; ++i) EXPECT_EQ(o.dr[static_cast<std::size_t>(i)], 0.0f);
  ASSERT_GE(IssuedMessages().size(), 2u);
  EXPECT_EQ(IssuedMessages().back().lines[0].rfind("Element", 0), 0u);
  // No load case.
  o = Get({1}, {0.0f}, "TOTAL", -1);
  EXPECT_EQ(o.status, -1);
  for (float v : o.dr) EXPECT_EQ(v, 0.0f);
  // A good call after a failure reports success.
  EXPECT_EQ(Get({1}, {0.5f}, "TOTAL").status, 0);
}

}  // namespace
}  // namespace korvel::frametest
