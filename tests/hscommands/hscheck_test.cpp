// Checking a hot-spot point given in the dialog against a model of two
// bricks sharing a face: element coordinates in and out of range, element
// number 0, points in one, two or no elements, nodes of the wrong element,
// unknown nodes and elements, and the auxiliary point.
#include "hscommands/hscheck.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hotspot/search.h"
#include "tests/hotspot/search_fixture.h"
#include "ui/xs.h"

namespace korvel::hotspottest {
namespace {

struct Point {
  // Status and element start at -99, which no expected result equals, so a value that KVHPNT fails
  // to set shows up. The coordinates start at zero, the value the last test expects back when
  // nothing is evaluated.
  int status = -99, element = -99, ielno = 0, node = 0;
  Chars<12> eltext;
  std::array<double, 3> xyz{};
  std::array<double, 4> xn{};
};

class HotPointTest : public ResultsFileTest {
 protected:
  void SetUp() override {
    ResultsFileTest::SetUp();
    ResetSearchState();
    ResetHotSpotPointState();
    SetSearchHooks({&NextOfSelection, &NoSuperelement});
    Selection() = {1, 2};
    Cursor() = 0;
    // XSRSET empties the store of dialog values, so a key that a test does not Put is missing when
    // it is read, and nothing carries over from the test before.
    XSRSET();
    Open(TwoBricks(false), "bricks.rf");
  }
  void TearDown() override {
    ResetSearchState();
    ResetHotSpotPointState();
    ResultsFileTest::TearDown();
  }
  // The overload picks the stored type: an int goes in with XSPINT and a double with XSPDBL. So 0
  // and 0.0 are stored differently, and the tests write element and node numbers without a decimal
  // point and coordinates with one.
  static void Put(std::string_view key, int v) {
    int st = 0;
    XSPINT(key, v, st);
  }
  static void Put(std::string_view key, double v) {
    int st = 0;
    XSPDBL(key, v, st);
  }
  static void Coordinates(std::string_view suffix, double x, double y, double z) {
    Put(std::string("X-") + std::string(suffix), x);
    Put(std::string("Y-") + std::string(suffix), y);
    Put(std::string("Z-") + std::string(suffix), z);
  }
  Point Run(std::string_view id, std::string_view input, int surface = 0, std::string_view kind = "Quadri") {
    // Each run starts with no captured messages and the cursor back at 0, so Lines and Says speak
    // of the latest run only and a search begins again at the first selected element. A test that
    // needs the text of an earlier run must take it before the next Run.
    Captured().clear();
    Cursor() = 0;
    Point p;
    p.ielno = 0;
    KVHPNT(id, input, p.node, surface, kind, p.eltext, p.element, p.ielno, p.xyz, p.xn, p.status);
    return p;
  }
  // The message lines from the point's own first one (the empty line before
  // its title), without their six columns of severity stars and trailing
  // blanks. (The settings store of these tests has no keys: its report of
  // the missing reporting system comes first.)
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const std::string& l : Captured()) {
      std::string t = l.size() > 6 ? l.substr(6) : std::string();
      // For an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
      // text is erased. Such an empty line is what starts the collection in the next statement;
      // everything before it is dropped.
      t.erase(t.find_last_not_of(' ') + 1);
      if (!lines.empty() || t.empty()) lines.push_back(t);
    }
    return lines;
  }
  static std::string Dump() {
    std::string d;
    for (const std::string& l : Lines()) d += "[" + l + "]\n";
    return d;
  }
  // Compares whole lines after the cut of six columns, so the indentation that is left counts: "
  // Element: 101 102" matches only with its four blanks.
  static bool Says(const std::string& line) {
    for (const std::string& l : Lines())
      if (l == line) return true;
    return false;
  }
};

TEST_F(HotPointTest, ElementCoordinatesJustOutsideTheRangeAreAcceptedAndFurtherOutRefused) {
  Put("EleN-hot", 101);
  // The limit lies between 1.0005 and 1.002. Brick 101 has x = xi + 1, so the accepted value gives
  // x = 2.0005: the point is not pulled back onto the face at x = 2.
  Put("Xi-hot", 1.0005);
  Put("Eta-hot", 0.0);
  Put("Zeta-hot", 0.5);
  const Point ok = Run("Id-hot", "Element Coordinates");
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.element, 101);
  EXPECT_EQ(ok.ielno, 1);
  EXPECT_NEAR(ok.xyz[0], 2.0005, 1e-9);
  EXPECT_NEAR(ok.xyz[2], 0.5, 1e-9);
  EXPECT_EQ(ok.eltext, "     101");

  Put("Xi-hot", 1.002);
  const Point bad = Run("Id-hot", "Element Coordinates");
  EXPECT_EQ(bad.status, 1);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "HOTSPOT");
  EXPECT_EQ(lines[2], "!!! Input error for hotspot:");
  EXPECT_EQ(lines[3], "    Element coordinates out of range. Xi, Eta, Zeta must be >= -1, <= 1.");
  EXPECT_EQ(lines[4], "    Input data:   1.00200000000E+00  0.00000000000E+00  5.00000000000E-01");
  EXPECT_EQ(bad.eltext, "EleN-hot") << "a refused point keeps the key";
}

TEST_F(HotPointTest, TriangleCoordinatesWhoseSumPassesOneAreRefusedForTheReadOutPoint) {
  Put("EleN-t/2", 101);
  Put("A1-t/2", 0.5);
  // Each coordinate is within 0..1 on its own; only the sum 0.5 + 0.502 = 1.002 is too large.
  Put("A2-t/2", 0.502);
  Put("Zeta -t/2", 0.0);
  const Point p = Run("Id-t/2", "Element Coordinates", 0, "Triang");
  EXPECT_EQ(p.status, 1);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "!!! Input error for interpolation point t/2:");
  EXPECT_EQ(lines[3].substr(0, 37), "Element coordinates are out of range.");
}

TEST_F(HotPointTest, ElementZeroSearchesTheSelectionAndAlwaysEndsForCorrection) {
  struct Case {
    std::array<double, 3> point;
    int element;
    std::vector<std::string> said;
  };
  // One, two and no containing elements. A single hit still gives status 1, because the element
  // has to be entered in the dialog; the element handed back is the first hit, 101 for the shared
  // face at x = 2, or 0 when there is none. For x = 4.5 the nearest brick is 102, which ends at x
  // = 4, hence the distance 0.5.
  const std::vector<Case> cases = {
      {{1.0, 0.0, 0.0}, 101, {"!!! Element 101 contains the point. Enter element and re-enter input."}},
      {{2.0, 0.25, -0.5},
       101,
       {"!!! 2 KORVEL elements contain the point.", "    Select one of the elements below and re-enter input.",
        "    Element: 101 102"}},
      {{4.5, 0.0, 0.0},
       0,
       {"!!! No KORVEL elements contain the input point. Input must be corrected.", "CE: Element no. = 102",
        "DP: Distance    = 5.00000000000E-01 (point IP - point EP in global units)."}},
  };
  for (const Case& c : cases) {
    Put("Elco-hot", 0);
    Coordinates("hot", c.point[0], c.point[1], c.point[2]);
    const Point p = Run("Id-hot", "Coordinates");
    EXPECT_EQ(p.status, 1) << c.point[0];
    EXPECT_EQ(p.element, c.element) << c.point[0];
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "!!! Zero is given as element number. Elements containing the point is");
    for (const std::string& s : c.said) EXPECT_TRUE(Says(s)) << s << "\n" << Dump();
  }
}

TEST_F(HotPointTest, APointInItsElementIsAcceptedAndEchoedInScientificNotation) {
  Put("Elco-hot", 102);
  Coordinates("hot", 3.5, 0.5, 0.25);
  const Point p = Run("Id-hot", "Coordinates", -1);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.element, 102);
  EXPECT_NEAR(p.xn[0], 0.5, 1e-6);
  EXPECT_NEAR(p.xn[2], 0.25, 1e-6);
  EXPECT_TRUE(Says("Input point: Coordinates (IP), element (IE)"));
  EXPECT_TRUE(Says("IP: X,Y,Z coord =  3.50000000000E+00  5.00000000000E-01  2.50000000000E-01")) << Dump();
  EXPECT_TRUE(Says("IE: Element no. =  102"));
  EXPECT_TRUE(Says("    Iterated values: Neutral element and XYZ coordinates:"));
}

TEST_F(HotPointTest, NodesAreCheckedAgainstTheModelAndTheGivenElement) {
  // Node 1001 is the first node of element 101 at (0, -1, -1).
  Put("Elno-hot", 101);
  Put("Nodn-hot", 1001);
  const Point own = Run("Id-hot", "Node");
  EXPECT_EQ(own.status, 0);
  EXPECT_EQ(own.node, 1001);
  EXPECT_EQ(own.xyz, (std::array<double, 3>{0, -1, -1}));

  // Node 1021 belongs to element 102 only.
  Put("Nodn-hot", 1021);
  const Point other = Run("Id-hot", "Node");
  // The point is refused, yet the element handed back is the one that does hold the node, so the
  // caller has a proposal for the correction.
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.element, 102);
  EXPECT_TRUE(Says("!!! Node 1021 is not a node of element 101."));
  EXPECT_TRUE(Says("!!! Element 102 contains node 1021. Enter element and re-enter input."));

  Put("Nodn-hot", 9999);
  EXPECT_EQ(Run("Id-hot", "Node").status, 1);
  EXPECT_TRUE(Says("!!! Node 9999 is not contained in the model."));
}

TEST_F(HotPointTest, AnElementOfAnotherTypeOrMissingIsReportedAndTheSelectionSearched) {
  Put("Elco-hot", 103);
  Coordinates("hot", 1.0, 0.0, 0.0);
  const Point p = Run("Id-hot", "Coordinates");
  EXPECT_EQ(p.status, 1);
  // The given element 103 is replaced by the one the search finds, since (1, 0, 0) is the centre
  // of brick 101; the status is 1 all the same.
  EXPECT_EQ(p.element, 101);
  EXPECT_TRUE(Says("!!! Element 103 is not in the model or is not a KORVEL element."));
  EXPECT_TRUE(Says("    Elements containing the point is searched for by KORVEL."));

  // A dialog value that is not there is a read failure with its report.
  XSRSET();
  const Point unread = Run("Id-hot", "Coordinates");
  EXPECT_NE(unread.status, 0);
  EXPECT_TRUE(Says("ERROR MESSAGE FROM XSGINT CALLED BY KVHPNT, Id = Element-hot:")) << Dump();
}

TEST_F(HotPointTest, TheAuxiliaryPointIsReadButNeverSearched) {
  Coordinates("aux", 9.0, 9.0, 9.0);  // outside every element
  const Point p = Run("Id-aux", "Coordinates");
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.eltext, "Elmn-aux");
  EXPECT_EQ(p.xyz, (std::array<double, 3>{9, 9, 9}));
  // The title is the whole output: a search would have reported that no element contains (9, 9,
  // 9), as it does for x = 4.5 with element 0.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "AUXILIARY POINT"}));
  // Element coordinates of the auxiliary point are not evaluated.
  const Point natural = Run("Id-aux", "Element Coordinates");
  EXPECT_EQ(natural.status, 0);
  EXPECT_EQ(natural.xyz, (std::array<double, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace korvel::hotspottest
