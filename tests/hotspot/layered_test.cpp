// Layer stacks of layered shell elements and the step reports.
#include "hotspot/layered.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "hotspot/geom.h"
#include "tests/hotspot/ckstress_fixture.h"

namespace korvel::hotspottest {
namespace {

// A flat 8-node quadrilateral in z = 0 (X of 27, then Y, then Z).
std::array<double, 81> FlatQuad8() {
  // The zero fill supplies the flat Z block and leaves the unused slots 8 to 26 of the X and Y
  // blocks at 0.
  std::array<double, 81> xyz{};
  for (std::size_t i = 0; i < 8; ++i) {
    xyz[i] = 2 * kQuad8Xi[i];
    xyz[27 + i] = kQuad8Et[i];
  }
  return xyz;
}

// Build has to come before Run: it opens the results file in which THILAY looks up stack 7.
class LayeredTest : public ResultsFileTest {
 protected:
  // Layer stack GSLAYER 7 of the given layers, two plates 11 and 12 with
  // thickness 2 and offsets kind KIND at -1 and +1, a stiffener 13.
  void Build(const std::vector<float>& layers, float kind = 1) {
    // The record is stack number, layer count, then the layers: {11, 12} gives 7, 2, 11, 12.
    std::vector<float> stack = {7, static_cast<float>(layers.size())};
    stack.insert(stack.end(), layers.begin(), layers.end());
    ResultsFileSpec spec;
    // The numbers have to agree across the groups: the plates name eccentricity 31 or 32 and
    // thickness 21, while the stiffener names GBARM 1 and has 0 where the plates name an
    // eccentricity.
    spec.groups = {{"GSLAYER", 21, {stack}},
                   {"GSLPLATE", 21, {{11, 0, 0, 1, 31, 1, 21}, {12, 0, 0, 1, 32, 1, 21}}},
                   {"GSLSTIFF", 21, {{13, 0, 0, 1, 0, 1, 1}}},
                   {"GELTH", 21, {{21, 2}}},
                   {"GBARM", 21, {{1, 0.5f}}},
                   {"GECC", 21, {{31, kind, -1}, {32, kind, 1}}}};
    Open(spec, "layered.rf");
  }
  // The 7 passed on has to match the stack number that Build writes.
  int Run(std::array<double, 8>& thk, std::array<double, 8>& off, std::array<double, 24>& ecc, int& necc) {
    const std::array<double, 81> xyz = FlatQuad8();
    int status = 0;
    THILAY(101, 1, 35, 7, 1, 8, xyz, necc, thk, off, ecc, status);
    return status;
  }
};

TEST_F(LayeredTest, TwoOffsetPlatesMakeOneStackAboutTheReferenceSurface) {
  Build({11, 12});
  std::array<double, 8> thk{}, off{};
  std::array<double, 24> ecc{};
  int necc = 0;
  ASSERT_EQ(Run(thk, off, ecc, necc), 0);
  EXPECT_EQ(necc, 8);
  for (std::size_t i = 0; i < 8; ++i) {
    // Plate 11 spans -2 to 0 and plate 12 spans 0 to 2, so the stack spans -2 to 2: thickness 4,
    // middle at 0.
    EXPECT_NEAR(thk[i], 4.0, 1e-12);
    EXPECT_NEAR(off[i], 0.0, 1e-12);
    // ecc holds x, y and z node by node, so 3 * i + 2 is the z part at node i.
    EXPECT_NEAR(ecc[3 * i + 2], 0.0, 1e-12);
  }
}

TEST_F(LayeredTest, OnePlateAndAStiffenerGiveTheOffsetAlongTheNormal) {
  Build({12, 13});  // plate 2 thick from 0 to 2, stiffener 0.5 about 0
  std::array<double, 8> thk{}, off{};
  std::array<double, 24> ecc{};
  int necc = 0;
  ASSERT_EQ(Run(thk, off, ecc, necc), 0) << ::testing::PrintToString(Captured());
  // The stiffener spans -0.25 to 0.25, half of it inside the plate, so the whole spans -0.25 to 2:
  // 2.25 thick, with its middle at (2 - 0.25) / 2 = 0.875.
  EXPECT_NEAR(thk[0], 2.25, 1e-6);
  EXPECT_NEAR(off[0], 0.875, 1e-6);
  EXPECT_NEAR(std::fabs(ecc[2]), 0.875, 1e-6);  // along the normal of the flat element
  EXPECT_NEAR(ecc[0], 0.0, 1e-12);
}

TEST_F(LayeredTest, RefusedStacksReportAndFail) {
  struct Case {
    std::vector<float> layers;
    float kind;
    const char* text;
  };
  const std::vector<Case> cases = {
      {{11, 12}, 2, "Eccentricities only in local Z-dir. impl. for layered"},
      {std::vector<float>(101, 11), 1, "is greater than max no. of layers in layered elements."},
      {{11, 99}, 1, "Could not find element record for layered shell element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Build opens the file anew for each case, so the previous one is closed first; clearing the
    // messages keeps Said from matching those of an earlier case.
    file_.Close();
    Captured().clear();
    Build(c.layers, c.kind);
    std::array<double, 8> thk{}, off{};
    std::array<double, 24> ecc{};
    int necc = 0;
    EXPECT_EQ(Run(thk, off, ecc, necc), -1);
    EXPECT_TRUE(Said(c.text));
    EXPECT_TRUE(Said("*** ERROR *** "));
    EXPECT_TRUE(Said("Error occured during layered elem. thickn./ecc:"));
  }
  // Captured still holds the messages of the last case, so the stack with layer 99 has to stay
  // last in the table.
  EXPECT_TRUE(Said("GSLSTIFF, WITH REFERENCE NO.:"));  // 99 is neither plate nor stiffener
}

TEST_F(LayeredTest, TheHundredAndFirstLayerNamesTheLimit) {
  // The limit counts entries, not different plates: one plate repeated 101 times is already too
  // many.
  Build(std::vector<float>(101, 11));
  std::array<double, 8> thk{}, off{};
  std::array<double, 24> ecc{};
  int necc = 0;
  EXPECT_EQ(Run(thk, off, ecc, necc), -1);
  EXPECT_TRUE(Said("MAX. NO. OF LAYERS:     100"));
  EXPECT_TRUE(Said("NO. OF LAYERS:     101"));
}

TEST_F(LayeredTest, StatusReportIsQuietOnSuccessAndShowsAtMostSixLabels) {
  const std::array<std::string_view, 7> labels = {"A:", "B:", "C:", "D:", "E:", "F:", "G:"};
  const std::array<std::int32_t, 7> values = {1, 2, 3, 4, 5, 6, 7};
  STAREP("GRES73", "KVSMEL", "first", "second", labels, values, 7, 0);
  EXPECT_TRUE(Captured().empty());
  EXPECT_EQ(CALERR(0, "GRES73", "KVSMEL", "x"), 0);
  EXPECT_TRUE(Captured().empty());
  // A positive status is reported as a warning; seven values are offered so that the cut after the
  // sixth shows.
  STAREP("GRES73", "KVSMEL", "first", "second", labels, values, 7, 5);
  bool sixth = false, seventh = false, warning = false, called = false;
  for (const std::string& l : Captured()) {
    sixth = sixth || l.find("F:       6") != std::string::npos;
    seventh = seventh || l.find("G:") != std::string::npos;
    warning = warning || l.find("** WARNING ** first") != std::string::npos;
    called = called || l.find("WARNING STATUS RETURNED FROM ROUTINE GRES73") != std::string::npos;
  }
  EXPECT_TRUE(sixth);
  EXPECT_FALSE(seventh);
  EXPECT_TRUE(warning);
  EXPECT_TRUE(called);
  // A negative status comes back as plain -1, so the caller does not see the -7306 itself.
  EXPECT_EQ(CALERR(-7306, "GRES73", "KVSMEL", "element search"), -1);
}

}  // namespace
}  // namespace korvel::hotspottest
