// The element search on shells: a four-node shell whose middle surface is
// moved by an eccentricity, and a layered shell, which the search does not
// handle, beside it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "hotspot/search.h"
#include "tests/hotspot/ckstress_fixture.h"
#include "tests/hotspot/search_fixture.h"

namespace korvel::hotspottest {
namespace {

// Element 201 (internal 1): a four-node shell, nodes in z = 0 over x 10..12,
// y 0..2, thickness 0.2, eccentricity (0, 0, 0.5), so its middle surface is
// z = 0.5. Element 202 (internal 2): a layered shell of type 35 over x
// 20..22.
ResultsFileSpec EccentricAndLayeredShells() {
  ResultsFileSpec spec;
  ResultsDataGroup nodes{"GNODE", 31, {}}, coords{"GCOORD", 21, {}};
  const std::array<std::array<float, 2>, 8> quad = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}}};
  for (int n = 1; n <= 12; ++n) {
    const bool layered = n > 4;
    const auto& c = quad[static_cast<std::size_t>(layered ? n - 5 : n - 1)];
    nodes.records.push_back({1000.0f + n, static_cast<float>(n), 6, 0});
    coords.records.push_back({static_cast<float>(n), (layered ? 20.0f : 10.0f) + c[0], c[1], 0});
  }
  std::vector<float> layered = {202, 2, 35, 0};
  for (int n = 5; n <= 12; ++n) layered.push_back(static_cast<float>(n));
  spec.groups = {nodes,
                 coords,
                 {"GELMNT1", 31, {{201, 1, 24, 0, 1, 2, 3, 4}, layered}},
                 {"GELREF1", 21, {{1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}, {2, 1, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}}},
                 {"GELTH", 21, {{1, 0.2f}}},
                 {"GECCEN", 21, {{1, 0, 0, 0.5f}}}};
  return spec;
}

class ShellSearchTest : public ResultsFileTest {
 protected:
  void SetUp() override {
    ResultsFileTest::SetUp();
    ResetSearchState();
    SetSearchHooks({&NextOfSelection, &NoSuperelement});
    Selection() = {1, 2};
    Cursor() = 0;
    Open(EccentricAndLayeredShells(), "shells.rf");
  }
  void TearDown() override {
    ResetSearchState();
    ResultsFileTest::TearDown();
  }
  struct Found {
    std::array<std::int32_t, 10> list{};
    std::array<double, 4> xn{}, xit{};
    std::array<double, 3> ep{};
    std::array<double, 8> w{};
    ClosestElement close{};
    bool outside = false, notconv = false;
    int status = 0, mode = 0;
  };
  Found Search(std::array<double, 3> p, int mode, int iel) {
    Found f;
    f.mode = mode;
    Cursor() = 0;
    KVSMEL("Id-hot", 0.001, p, iel, f.mode, 0, f.list, f.xn, f.xit, f.ep, f.w, f.close, f.outside, f.notconv, f.status);
    return f;
  }
};

TEST_F(ShellSearchTest, TheEccentricityMovesTheShellsMiddleSurface) {
  struct Case {
    double z;
    bool inside;
    double zeta;
  };
  // Middle surface z = 0.5, faces at 0.4 and 0.6: the node plane z = 0 is
  // outside the shell.
  for (const Case& c : {Case{0.5, true, 0.0}, Case{0.58, true, 0.8}, Case{0.0, false, 0.0}}) {
    SCOPED_TRACE(c.z);
    const Found f = Search({11, 1, c.z}, 0, 0);
    EXPECT_EQ(f.status, 0);
    if (!c.inside) {
      EXPECT_EQ(f.list[0], 0);
      continue;
    }
    ASSERT_EQ(f.list[0], 1);
    EXPECT_EQ(f.list[1], 201);
    EXPECT_NEAR(f.xn[0], 0.0, 1e-6);
    EXPECT_NEAR(f.xn[1], 0.0, 1e-6);
    EXPECT_NEAR(f.xn[2], c.zeta, 1e-5);
  }
}

TEST_F(ShellSearchTest, ALayeredShellIsNotSearchedAndAsTheGivenElementStartsASearchOfTheSelection) {
  Found f = Search({21, 1, 0}, 0, 0);
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.list[0], 0) << "a layered shell holds no point for the search";

  f = Search({11, 1, 0.5}, 1, 2);
  EXPECT_EQ(f.mode, 0);
  EXPECT_TRUE(Said("* Selected element is an element type not supported by KORVEL."));
  EXPECT_TRUE(Said("  Element number:   202,  Element type:  35"));
  ASSERT_EQ(f.list[0], 1);
  EXPECT_EQ(f.list[1], 201) << "the selection was searched instead";
}

}  // namespace
}  // namespace korvel::hotspottest
