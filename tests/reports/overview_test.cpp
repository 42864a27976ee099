// PRINT RUN and the run overview of a scratch model: the run blocks in name
// order with their counts, every overview section with its layout rules
// (grid of names, CSV separators, portrait cuts), the hot-spot frames, the
// "Show" form and the long-term data of runs whose settings are read
// without touching the engine's current settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatigue/userec.h"
#include "reports/overview.h"
#include "reports/printcb.h"
#include "reports/runprint.h"
#include "modeldir/records.h"
#include "session/run_positions.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

using frametest::Id;
using frametest::SelectDirectory;
using reporttest::ReportTest;

std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

class OverviewTest : public ReportTest {
 protected:
  // The run NAME with one USE record per element (usage factors USAGE) of
  // check-point kind POINTS.
  int ElementRun(std::string_view name, const std::vector<std::pair<std::string_view, float>>& usage,
                 std::string_view points = "STRS-PNT") {
    const int run = NewRun(name);
    UseAccumulators acc;
    for (const auto& [element, u] : usage) {
      UseRecordInput in;
      in.element = element;
      in.usage = u;
      in.cycles = 1.0e6f;
      in.checkPoints = points;
      in.runRecord = run;
      in.snCurve = "USER-C";
      in.kFactors = {1.5f, 2.0f, 2.5f};
      KVUSEW(in, acc);
    }
    float maxu = acc.maxUsage, maxsu = acc.maxSeaUsage;
    KVRWST(points == "HOTSPOTS" ? "HOTSPOTS" : "MEMBER", run, acc.failures, acc.worstRecord, maxu, maxsu, true);
    SelectDirectory(2);
    return run;
  }

  // A hot-spot run: the three points of hot spot HOT with their usage
  // factors.
  int HotRun(std::string_view name, int hot, int number, std::array<float, 3> usage) {
    const int run = NewRun(name, "HOTSPOT");
    UseAccumulators acc;
    for (int p = 1; p <= 3; ++p) {
      UseRecordInput in;
      in.element = "S1";
      in.usage = usage[static_cast<std::size_t>(p - 1)];
      in.checkPoints = "HOTSPOTS";
      in.runRecord = run;
      in.hotRecord = hot;
      in.hotNumber = number;
      in.point = p;
      in.kFactors = {1.1f, 1.2f, 1.3f};
      KVUSEW(in, acc);
    }
    float maxu = acc.maxUsage, maxsu = acc.maxSeaUsage;
    KVRWST("HOTSPOTS", run, acc.failures, acc.worstRecord, maxu, maxsu, true);
    SelectDirectory(2);
    return run;
  }

  static std::vector<std::string> Overview(int entry, std::string_view action = "Pri+OvA+Acc") {
    std::array<int, 11> flags{};
    flags[static_cast<std::size_t>(entry - 1)] = -1;
    KVPROW(action, "MWL", flags);
    for (int f : flags) EXPECT_EQ(f, 0);
    return {};
  }
  std::vector<std::string> PrintOverview(int entry, int orient, int dest = 2) {
    return Printed([&] { Overview(entry); }, orient, dest);
  }
};

// The blocks of PRINT RUN in name order: type from the run's own USE
// records or, without any, from the current check-point setting; counts
// in columns 55 to 62; the run text cut at 61 characters.
TEST_F(OverviewTest, PrintRunBlocks) {
  for (std::string_view e : {"S1", "S2", "S3"}) Element(e, 24, 1, 4);
  const int zed = ElementRun("RUNZ", {{"S1", 0.5f}, {"S2", 1.5f}, {"S3", 2.0f}});
  PutDynamic("RUN.RWS", zed, {1, 2, 3});
  std::vector<int32_t> logicals(100, 0);
  logicals[9] = 1;  // part results not saved
  PutArray("RUN.LRS", zed, logicals);
  const int hot = HotSpot("H1", "weld toe", "CURRENT-SUPERELEMENT", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}});
  const int alpha = HotRun("RUNA", hot, 1, {0.2f, 1.4f, 0.3f});
  PutText("RUN.TXT", alpha, std::string(60, 'a') + "BCDEFGHIJ", 72);
  NewRun("RUNM");
  PutInt("RUN.NFL", zed, 2);
  PutInt("RUN.NFL", alpha, 1);
  SetText("FATIGUE CHECK POINTS", "HOTSPOTS");
  int status = -1;
  const std::vector<std::string> lines = Printed([&] { KVPRRN(status); }, 2, 2, "Current selection of executed Runs");
  EXPECT_EQ(status, 0);
  // Names of one length: the key order of right-adjusted names.
  const int a = Find(lines, "Run Name : RUNA"), m = Find(lines, "Run Name : RUNM"), z = Find(lines, "Run Name : RUNZ");
  ASSERT_GE(a, 0);
  EXPECT_LT(a, m);
  EXPECT_LT(m, z);
  EXPECT_EQ(lines[static_cast<std::size_t>(a + 1)], "Run Text : " + std::string(60, 'a') + "B");
  EXPECT_EQ(lines[static_cast<std::size_t>(a + 2)], "Run Type : HOTSPOT FATIGUE CHECK");
  EXPECT_EQ(lines[static_cast<std::size_t>(m + 2)], "Run Type : HOTSPOT FATIGUE CHECK");
  EXPECT_EQ(lines[static_cast<std::size_t>(z + 2)], "Run Type : ELEMENT FATIGUE CHECK");
  EXPECT_EQ(lines[static_cast<std::size_t>(z + 3)], "Part results saved : NO");
  EXPECT_EQ(lines[static_cast<std::size_t>(a + 3)], "Part results saved : YES");
  const std::string checked = lines[static_cast<std::size_t>(z + 5)], failed = lines[static_cast<std::size_t>(z + 6)];
  EXPECT_EQ(checked.substr(0, 54), "Number of elements checked ........................ : ");
  EXPECT_EQ(checked.substr(54), "3");
  EXPECT_EQ(failed.substr(54), "2");
  EXPECT_EQ(lines[static_cast<std::size_t>(a + 5)].substr(0, 54),
            "Number of hotspots and interpolation points checked : ");
  EXPECT_EQ(lines[static_cast<std::size_t>(a + 5)].substr(54), "3");  // the hot spot and its two points
  EXPECT_EQ(lines[static_cast<std::size_t>(a + 6)].substr(54), "1");
  EXPECT_EQ(lines[static_cast<std::size_t>(z + 7)], std::string(53, '-'));
}

TEST_F(OverviewTest, PrintRunWithoutRuns) {
  int status = -1;
  const std::vector<std::string> lines = Printed([&] { KVPRRN(status); }, 2, 2, "No runs");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Has(lines, "* No runs are executed or all runs are deleted."));
  EXPECT_NE(Said().find("No Runs exist. To perform a fatigue check, use command: RUN FATIGUE-CHECK and then select "
                        "the type of check to be executed."),
            std::string::npos)
      << Said();
  // Through the callback: its closing message.
  KVPRIU("Pri+Run+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(Said().find("Print Run finished"), std::string::npos);
}

// "OvA" prints all nine sections, also wave directions and materials that
// its heading lines do not name, then its closing message.
TEST_F(OverviewTest, AllSections) {
  Element("S1", 24, 1, 4);
  ElementRun("R1", {{"S1", 0.5f}});
  SetInt("ELEMENTS SO FAR", 1);
  const std::vector<std::string> lines = PrintOverview(ovflag::kAll, 2);
  const char* titles[] = {"Current selection of executed Runs",
                          "Current selection of Hotspots",
                          "Current selection of elements",
                          "Current selection of named element sets",
                          "Current selection of Weld Normal (WN) lines:",
                          "K-factors (SCFs) of the elements",
                          "Current setting of wave direction data",
                          "Long Term Probability Data of Executed Runs:",
                          "Material Data of current selection of elements"};
  int at = 0;
  for (const char* t : titles) {
    SCOPED_TRACE(t);
    const int k = Find(lines, t, at);
    ASSERT_GE(k, at);
    EXPECT_EQ(lines[static_cast<std::size_t>(k + 1)], std::string(std::string_view(t).size(), '*'));
    at = k;
  }
  EXPECT_TRUE(Has(lines, "-  Hotspots, Elements and Element Sets"));
  EXPECT_TRUE(Has(lines, "* No hotspots have been created"));
  EXPECT_TRUE(Has(lines, "* No lines have been created"));
  EXPECT_TRUE(Has(lines, "R1        ELEMENTS  Yes"));
  EXPECT_NE(Said().find("Print Run Overview All finished"), std::string::npos) << Said();
  int dir = 0;
  RSCURD(dir);
  EXPECT_EQ(dir, 2);
}

// Names per line of the grid: 73, 131 (element selection) or 132 (other
// grids) div (L+1), and 100 in the wide layout on a file.
TEST_F(OverviewTest, GridOfNames) {
  std::vector<std::string> names;
  const int line = [&] {
    const frametest::Field f = Id("WNL.NME");
    int iarec = JNOADR, ierr = 0;
    QBNEWR(f.tab, iarec, ierr);
    PutText("WNL.NME", iarec, "        WN1", 12);
    return iarec;
  }();
  for (int k = 0; k < 130; ++k) {
    const std::string n = std::string(1, static_cast<char>('A' + k / 100)) + std::to_string(100 + k % 100).substr(1);
    PutInt("MEM.WNL", Element(n, 24, k + 1, 4), line);
  }
  SetInt("ELEMENTS SO FAR", 130);
  auto gridLines = [&](int entry, int orient, std::string_view after, std::string_view before) {
    const std::vector<std::string> l = PrintOverview(entry, orient);
    const int a = Find(l, after), b = Find(l, before, a + 1);
    EXPECT_GE(a, 0);
    EXPECT_GT(b, a);
    int n = 0;
    for (int k = a + 1; k < b; ++k)
      if (l[static_cast<std::size_t>(k)].find("A00") != std::string::npos ||
          l[static_cast<std::size_t>(k)].rfind("  ", 0) != 0)
        ++n;
    return std::pair<int, std::string>(n, l[static_cast<std::size_t>(a + 1)]);
  };
  const struct {
    int entry, orient, lines;
    std::size_t first;  // characters of the first grid line
  } cases[] = {
      {ovflag::kElements, 2, 8, 18 * 4 - 1},   // 73 div 4 = 18 a line
      {ovflag::kElements, 1, 5, 32 * 4 - 1},   // 131 div 4 = 32
      {ovflag::kWeldLines, 1, 4, 33 * 4 - 1},  // 132 div 4 = 33
      {ovflag::kElements, 3, 2, 131},          // 100 a line, cut to the file's width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entry) + " " + std::to_string(c.orient));
    const bool weld = c.entry == ovflag::kWeldLines;
    const auto [n, first] =
        gridLines(c.entry, c.orient, weld ? "Assigned elements of set" : "*****************************",
                  weld ? "Number of elements in set = 130" : "Number of elements in selection = 130");
    EXPECT_EQ(n, c.lines);
    EXPECT_EQ(first.size(), c.first) << first;
    EXPECT_EQ(first.substr(0, 8), "A00 A01 ");
  }
}

// Hot spots: a pure translation of the superelement moves the coordinates
// of a hot spot in the top level's frame, not its distances; the list row
// cut in portrait only; CSV separators at their columns.
TEST_F(OverviewTest, HotSpotFrames) {
  ResultsFileSpec spec;
  std::vector<float> t = {1};
  const std::array<float, 16> shift = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  t.insert(t.end(), shift.begin(), shift.end());
  spec.groups.push_back({"RSUPTRAN", 21, {t}});
  OpenResultsFile file;
  file.Open(spec, Path("SHIFT.VKB"), Path("shift.prt"));
  const std::string text = "Toe of the bracket weld on the inner bottom longitudinal at frame 12";
  HotSpot("HLOCAL", text, "CURRENT-SUPERELEMENT", {{{11, 2, 3}, {14, 6, 3}, {11, 2, 4}}});
  HotSpot("HTOP", "top", "HIGHEST-SUPERELEMENT", {{{11, 2, 3}, {14, 6, 3}, {11, 2, 4}}});
  const std::vector<std::string> lines = PrintOverview(ovflag::kHotSpots, 2);
  auto row = [&](std::string_view title, int offset) {
    const int k = Find(lines, title);
    EXPECT_GE(k, 0) << title;
    return k < 0 ? std::string() : lines[static_cast<std::size_t>(k + offset)];
  };
  EXPECT_EQ(row("Hotspot: HLOCAL", 0), "Hotspot: HLOCAL" + std::string(47, ' ') + "(ACTIVE  )");
  EXPECT_EQ(row("Hotspot: HLOCAL", 1), std::string(72, '-'));
  EXPECT_EQ(row("Hotspot: HLOCAL", 3), "HotS  1.10000E+01  2.00000E+00  3.00000E+00            S1       1.LevSup");
  EXPECT_EQ(row("Hotspot: HLOCAL", 4), "t1/2  1.40000E+01  6.00000E+00  3.00000E+00 5.0000E+00 S1       1.LevSup");
  EXPECT_EQ(row("Hotspot: HTOP", 3), "HotS  1.00000E+00  2.00000E+00  3.00000E+00            S1       HiLevSup");
  EXPECT_EQ(row("Hotspot: HTOP", 4), "t1/2  4.00000E+00  6.00000E+00  3.00000E+00 5.0000E+00 S1       HiLevSup");
  EXPECT_EQ(row("Hotspot: HTOP", 5), "t3/2  1.00000E+00  2.00000E+00  4.00000E+00 1.0000E+00 S1       HiLevSup");
  EXPECT_EQ(row("Name          Status    Description", 1), "HLOCAL        ACTIVE    " + text.substr(0, 55));
  const std::vector<std::string> wide = PrintOverview(ovflag::kHotSpots, 1);
  EXPECT_TRUE(Has(wide, "HLOCAL        ACTIVE    " + text));
  const std::vector<std::string> csv = PrintOverview(ovflag::kHotSpots, 2, 3);
  const int k = FindStart(csv, "HotS");
  ASSERT_GE(k, 0);
  for (std::size_t c : {5, 18, 31, 44, 55, 64}) {
    EXPECT_EQ(csv[static_cast<std::size_t>(k - 1)][c - 1], ';') << c;
    EXPECT_EQ(csv[static_cast<std::size_t>(k + 1)][c - 1], ';') << c;
  }
  EXPECT_TRUE(Has(csv, "HLOCAL      ; ACTIVE  ; " + text.substr(0, 55)));
}

// A weld-line text of 97 to 132 characters takes three lines in portrait
// and two in the wide layouts; a line given by coordinates shows the node
// placeholders; a line assigned to nothing says so twice.
TEST_F(OverviewTest, WeldNormalLines) {
  const frametest::Field f = Id("WNL.NME");
  int iarec = JNOADR, ierr = 0;
  QBNEWR(f.tab, iarec, ierr);
  PutText("WNL.NME", iarec, "W1", 12);
  PutText("WNL.STA", iarec, "ACTIVE", 12);
  std::string text;
  for (int k = 0; text.size() < 120; ++k) text += "word" + std::to_string(k) + " ";
  text.resize(120);
  PutText("WNL.TXT", iarec, text, 132);
  PutArray<int32_t>("WNL.NOD", iarec, {0, 0, 0, 0});
  PutArray<float>("WNL.CRD", iarec, {1, 2, 3, 4, 5, 6});
  PutReal("WNL.ANG", iarec, 45.0f);
  PutText("WNL.REF", iarec, "1.LevSup", 72);
  const struct {
    int orient;
    std::vector<std::string> rows;
  } cases[] = {
      {2,
       {Trim("W1            ACTIVE    " + text.substr(0, 48)), Trim(std::string(24, ' ') + text.substr(48, 48)),
        Trim(std::string(24, ' ') + text.substr(96))}},
      {1, {Trim("W1            ACTIVE    " + text.substr(0, 106)), Trim(std::string(24, ' ') + text.substr(106))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orient);
    const std::vector<std::string> lines = PrintOverview(ovflag::kWeldLines, c.orient);
    const int k = Find(lines, "Name          Status    Description");
    ASSERT_GE(k, 0);
    for (std::size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(lines[static_cast<std::size_t>(k + 1) + r], c.rows[r]);
    EXPECT_EQ(lines[static_cast<std::size_t>(k + 1) + c.rows.size()], "");
    const int d = Find(lines, "XYZ-CoordPnt1");
    ASSERT_GE(d, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(d + 1)],
              "W1                 ---   1.000000E+00   4.000000E+00  1.LevSup  45.0");
    EXPECT_EQ(lines[static_cast<std::size_t>(d + 2)].substr(0, 22), std::string(20, ' ') + "--");
    int none = 0;
    for (const std::string& l : lines) none += l == "!! No assignments." ? 1 : 0;
    EXPECT_EQ(none, 2);
  }
}

// "Show" prints on the screen in portrait whatever the settings say, writes
// no closing message and leaves the configured device selected.
TEST_F(OverviewTest, ShowPrintsOnScreenAndRestoresTheDevice) {
  int number = 0, st = 0;
  PTDDEV("SCREEN", 6, 1, number, st);
  const std::vector<std::string> lines = Printed(
      [&] {
        int status = -1;
        KVPRIU("Cre+Hot+Sho+Upd", status);
        EXPECT_EQ(status, 0);
        // The next print goes to the configured file again.
        KVPRRN(status);
      },
      1, 2, "");
  EXPECT_FALSE(Has(lines, "Current selection of Hotspots"));
  EXPECT_TRUE(Has(lines, "* No runs are executed or all runs are deleted."));
  EXPECT_EQ(Said().find("Print Run Overview"), std::string::npos) << Said();
}

// The long-term section reads each run's saved settings into a buffer of
// its own: the current settings (the engine's) stay as they were, and a
// size word beyond the stored array reads no further than it holds.
TEST_F(OverviewTest, LongTermDataLeavesTheCurrentSettings) {
  Element("S1", 24, 1, 4);
  const int run = ElementRun("LT1", {{"S1", 0.5f}});
  std::vector<int32_t> logicals(100, 1);
  logicals[81] = 0;  // long-term switch on
  logicals[14] = 0;  // Weibull fit
  PutArray("RUN.LRS", run, logicals);
  PutArray<int32_t>("RUN.IRZ", run, {450, 50, 5000, 100});
  PutArray<int32_t>("RUN.SPE", run, {2, 4, 1200, 0, 7});
  const int off = ElementRun("LT2", {{"S1", 0.4f}});
  PutArray("RUN.LRS", off, std::vector<int32_t>(100, 1));
  PutArray<int32_t>("RUN.IRZ", off, {450, 50, 100, 100});
  RunAreas& a = FatigueState().areas;
  a.L(82) = false;
  a.L(15) = false;
  const std::vector<std::string> lines = PrintOverview(ovflag::kLongTerm, 2);
  EXPECT_TRUE(Has(lines, "LT1          On      Weibull    2 4 ***        Yes"));
  EXPECT_TRUE(Has(lines, "LT2          Off                               No"));
  EXPECT_TRUE(Has(lines, "Status On/Off     : Off"));
  EXPECT_FALSE(a.L(82));
  EXPECT_FALSE(a.L(15));
  a.L(82) = true;
  for (int k = 0; k < 5; ++k) a.I(runint::kProbabilityExponents + k) = k < 2 ? 3 + k : 0;
  const std::vector<std::string> on = PrintOverview(ovflag::kLongTerm, 2);
  EXPECT_TRUE(Has(on, "Probability exponents: 3 4"));
  EXPECT_TRUE(Has(on, "Curve fit method     : Numerical"));
}

// K-factors: the defaults, the factors each run used (hot-spot points by
// their labels), the assigned factors of the selection.
TEST_F(OverviewTest, KFactors) {
  const int s1 = Element("S1", 24, 1, 4);
  PutArray<float>("MEM.KFC", s1, {1.25f, 1.5f, 1.75f});
  ElementRun("R1", {{"S1", 0.5f}});
  const int hot = HotSpot("H7", "toe", "CURRENT-SUPERELEMENT", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}});
  HotRun("R2", hot, 7, {0.1f, 0.2f, 0.3f});
  SetInt("ELEMENTS SO FAR", 1);
  const std::vector<std::string> lines = PrintOverview(ovflag::kKFactors, 2);
  EXPECT_TRUE(Has(lines, "R1           S1        1.5000E+00   2.0000E+00   2.5000E+00"));
  EXPECT_TRUE(Has(lines, "R2           S1        1.1000E+00   1.2000E+00   1.3000E+00   H7"));
  EXPECT_TRUE(Has(lines, "R2           S1        1.1000E+00   1.2000E+00   1.3000E+00   IntpPnt 1t/2"));
  EXPECT_TRUE(Has(lines, "R2           S1        1.1000E+00   1.2000E+00   1.3000E+00   IntpPnt 3t/2"));
  EXPECT_TRUE(Has(lines, "Current      S1        1.2500E+00   1.5000E+00   1.7500E+00"));
  EXPECT_NE(Said().find("Print Run Overview Assigned K-factors finished"), std::string::npos);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// A destination whose device the print module does not have: the reason,
// nothing printed, and the closing steps all the same.
TEST_F(OverviewTest, MissingDeviceIsReported) {
  SetInt("PRINT DESTIN", 1);  // the fixture defines no screen device
  std::array<int, 11> flags{};
  flags[ovflag::kRuns - 1] = -1;
  KVPROW("Pri+OvR+Acc", "MWL", flags);
  for (int f : flags) EXPECT_EQ(f, 0);
  const std::string said = Said();
  EXPECT_NE(said.find("Error return from subroutine PTGOUN called in KVPROW. Failed to get print device unit number. "
                      "Input device name = SCREEN Error message:"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Print Run Overview Runs finished"), std::string::npos) << said;
  EXPECT_EQ(said.find("Current selection of executed Runs"), std::string::npos);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// Named sets: each with its elements in name order, an empty one with its
// notice, " DEFAULT" like any other, the special names never.
TEST_F(OverviewTest, NamedSets) {
  const int s3 = Element("S3", 24, 3, 4), s1 = Element("S1", 24, 1, 4), s2 = Element("S2", 24, 2, 4);
  AddSet("    PLAT", "MEM.NAM", {s3, s1, s2});
  AddSet("   EMPTY", "MEM.NAM", {});
  AddSet(" DEFAULT", "MEM.NAM", {s2});
  AddSet("     ALL", "MEM.NAM", {s1});
  AddSet(" CURRENT", "MEM.NAM", {s1});
  const std::vector<std::string> lines = PrintOverview(ovflag::kSets, 2);
  const int plat = Find(lines, "Elements of set PLAT:");
  ASSERT_GE(plat, 0);
  EXPECT_EQ(lines[static_cast<std::size_t>(plat + 1)], std::string(21, '-'));
  EXPECT_EQ(lines[static_cast<std::size_t>(plat + 2)], "S1 S2 S3");
  EXPECT_EQ(lines[static_cast<std::size_t>(plat + 3)], "Number of elements in set = 3");
  const int empty = Find(lines, "Elements of set EMPTY:");
  ASSERT_GE(empty, 0);
  EXPECT_EQ(lines[static_cast<std::size_t>(empty + 2)], "No elements in set");
  EXPECT_TRUE(Has(lines, "Elements of set DEFAULT:"));
  EXPECT_FALSE(Has(lines, "Elements of set ALL:"));
  EXPECT_FALSE(Has(lines, "Elements of set CURRENT:"));
}

}  // namespace
}  // namespace korvel
