// Displaced-shape options of the display and extreme values of load cases.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frame/fields.h"
#include "frame/shapeoptions.h"
#include "qb/src/dynarray.h"
#include "tests/frame/beam_fixture.h"

namespace korvel::frametest {
namespace {

// Three nodes; result case 1 moves node 1 by (0.3, -0.4, 0), node 2 by
// (0.1, 0.2, 0.2), and node 3 has no displacements.
ResultsFileSpec Displacements() {
  ResultsFileSpec spec;
  // Node 3 has no RVNODDIS record, so a minimum over the nodes shows whether it is skipped or
  // counted as zero. The last six numbers of a record are the components; the sixth is 1 for node
  // 1 and -2 for node 2.
  spec.groups = {
      {"GNODE", 31, {{1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}}},
      {"RDRESREF", 21, {{1, 0, 0, 0, 0}}},
      {"RDNODRES", 21, {{1, 6, 1, 2, 3, 4, 5, 6}}},
      {"RVNODDIS", 22, {{1, 1, 1, 0, 0.3f, -0.4f, 0, 0, 0, 1}, {1, 2, 1, 0, 0.1f, 0.2f, 0.2f, 0, 0, -2}}},
  };
  return spec;
}

class ShapeOptionTest : public BeamFileTest {
 protected:
  void SetUp() override {
    BeamFileTest::SetUp();
    TwoDirectories();
    SelectDirectory(1);
    // The result case is added while directory 1 is selected. The file is then opened with
    // directory 2 current, and GTCSHP is expected to leave it current.
    lc = AddResultCase("     LC1", 1, 1, 1, 0);
    SelectDirectory(2);
    Open(Displacements());
  }
  struct Options {
    std::array<int, 2> iopt{9, 9};
    std::array<float, 2> ropt{9, 9};
    int ierr = 9;
  };
  static Options Get(std::string_view shape, std::string_view name, std::string_view relabs = "ABSOLUTE",
                     std::string_view interp = "LINEAR") {
    Options o;
    // Size 20 and scale 1 enter the relative scaling; 0.25 comes back as the second value of ropt.
    GTCSHP(shape, name, relabs, 20.0f, 1.0f, 0.25f, interp, o.iopt, o.ropt, o.ierr);
    return o;
  }
  int lc = 0;
};

TEST_F(ShapeOptionTest, ShapeCodesFromTheOptions) {
  // The display's own call: no load case is looked at.
  Options o = Get("NONE", "        ");
  EXPECT_EQ(o.ierr, 0);
  EXPECT_EQ(o.iopt, (std::array<int, 2>{0, -1}));
  EXPECT_EQ(o.ropt, (std::array<float, 2>{1.0f, 0.25f}));
  struct Case {
    const char* shape;
    const char* interp;
    int code;
  };
  for (const Case& c : {Case{"DISPLACED", "LINEAR", 1}, Case{"DISPLACED", "CUBIC", 3}, Case{"ORIGINAL", "LINEAR", 2},
                        Case{"ORIGINAL", "CUBIC", 4}}) {
    // The blanks around the name differ from its stored, right-justified form, so the lookup must
    // not depend on padding. CUBIC adds 2 to the code of LINEAR: 1 becomes 3 for DISPLACED and 2
    // becomes 4 for ORIGINAL.
    o = Get(c.shape, "  LC1  ", "ABSOLUTE", c.interp);
    EXPECT_EQ(o.ierr, 0) << c.shape << " " << c.interp;
    EXPECT_EQ(o.iopt, (std::array<int, 2>{c.code, lc})) << c.shape << " " << c.interp;
  }
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(ShapeOptionTest, RefusedOptionsFallBackToTheUndisplacedShape) {
  struct Case {
    const char* shape;
    const char* name;
    int ierr;
    const char* message;
  };
  for (const Case& c : {Case{"XRAY", "LC1", -1, "GTCSHP: Illegal DISSHP = XRAY, assuming original shape display."},
                        Case{"DISPLACED", "   ", -2, "Blank loadcase name specified."},
                        Case{"DISPLACED", "LC9", -2, "Loadcase      LC9 does not exist."},
                        Case{"DISPLACED", "LONGERTHAN8", -2, "does not exist."}}) {
    IssuedMessages().clear();
    const Options o = Get(c.shape, c.name);
    EXPECT_EQ(o.ierr, c.ierr) << c.shape << " " << c.name;
    // A refusal gives the same pair as the shape NONE, code 0 and load case -1; ierr tells a bad
    // shape (-1) from a bad name (-2).
    EXPECT_EQ(o.iopt, (std::array<int, 2>{0, -1})) << c.shape << " " << c.name;
    EXPECT_EQ(o.ropt[0], 1.0f);
    ASSERT_FALSE(IssuedMessages().empty());
    EXPECT_NE(IssuedMessages().back().lines[0].find(c.message), std::string::npos) << IssuedMessages().back().lines[0];
  }
}

TEST_F(ShapeOptionTest, RelativeScalingByTheLargestTranslation) {
  // Largest translation 0.5, size 20, scale 1: 1 * 0.1 * 20 / 0.5.
  const Options o = Get("DISPLACED", "LC1", "RELATIVE");
  EXPECT_EQ(o.ierr, 0);
  // Node 1 moves by sqrt(0.09 + 0.16) = 0.5 and node 2 by sqrt(0.01 + 0.04 + 0.04) = 0.3, so the
  // factor is 2 / 0.5 = 4.
  EXPECT_NEAR(o.ropt[0], 4.0f, 1e-5f);
  std::array<float, 14> mn{}, mx{};
  int nval = 0, ierr = 9;
  XTRDIS(lc, 14, mn, mx, nval, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nval, 14);
  EXPECT_FLOAT_EQ(mn[1], -0.4f);
  EXPECT_FLOAT_EQ(mx[1], 0.2f);
  EXPECT_FLOAT_EQ(mn[5], -2.0f);
  EXPECT_FLOAT_EQ(mx[12], 0.5f);
  // Index 12 holds the length of the translation. Its minimum is node 2's 0.3 and not 0, so node 3
  // takes no part.
  EXPECT_FLOAT_EQ(mn[12], 0.3f);
  // Ten values asked for: ten delivered, with the warning status.
  std::array<float, 10> ten{};
  GETXTR(lc, "N-DISP", "MAX-ABS", 10, ten, nval, ierr);
  EXPECT_EQ(nval, 10);
  EXPECT_EQ(ierr, 1);
  // MAX-ABS compares magnitudes: -0.4 outweighs 0.2 and is given without its sign.
  EXPECT_FLOAT_EQ(ten[1], 0.4f);
}

TEST_F(ShapeOptionTest, ExtremesAreKeptPerLoadCaseWhenTheTableExists) {
  DefineAbsentTables();
  std::array<float, 14> v{};
  int nval = 0, ierr = 9;
  GETXTR(lc, "N-DISP", "MAX", 14, v, nval, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(v[12], 0.5f);
  const int rec = YxFindKey(YxResolve("XTR.NAM"), "     LC1", 8);
  ASSERT_GT(rec, 0);
  EXPECT_EQ(YxGetInt(YxResolve("XTR.DIS.FLG"), rec), 1);
  EXPECT_EQ(YxGetInt(YxResolve("XTR.FRC.FLG"), rec), 0);
  // The stored maxima answer the next call, whatever the file holds.
  std::array<float, 14> fake{};
  // No displacement in the file is 7, so reading 7 back proves that the answer comes from the
  // table.
  fake.fill(7.0f);
  int n = 14;
  QBFRA1(JPUT, Id("XTR.DIS.MAX").tab, rec, Id("XTR.DIS.MAX").fld, fake, n, n);
  GETXTR(lc, "N-DISP", "MAX", 14, v, nval, ierr);
  EXPECT_EQ(v[0], 7.0f);
}

}  // namespace
}  // namespace korvel::frametest
