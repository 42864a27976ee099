// The hot-spot rows of a fixture run with two hot spots: golden print files
// in every layout and priority, the two ways of listing hot spots with the
// filters at their bounds, the fail counters and the frame texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fatigue/userec.h"
#include "reports/results.h"
#include "session/run_positions.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/results_open.h"

namespace korvel {
namespace {

using frametest::SelectDirectory;
using reporttest::ReportTest;

class HotRowsTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ResetHotRows();
    int ierr = 0;
    HBDFRC("DAMAGE FAILURE CRITERION", 1.0f, "KEEP", ierr);
    HBCHRC("DAMAGE FAILURE CRITERION", 1.0f);
    for (std::string_view key : {"MAX FACTOR", "MAX SEA USAGE FACTOR"}) {
      HBDFRC(key, 0.0f, "KEEP", ierr);
      HBCHRC(key, 0.0f);
    }
    SetText("DEFAULT SN CURVE", "USER-C");
  }

  // H1 in the current superelement's frame, H2 in the top level's; their
  // points' usage factors: H1 0.5, 1.7, 0.3 and H2 0.9, 0.4, 1.6.
  void Fixture() {
    // The superelement lies 10 along x from the top level.
    ResultsFileSpec spec;
    std::vector<float> t = {1};
    const std::array<float, 16> shift = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    t.insert(t.end(), shift.begin(), shift.end());
    spec.groups.push_back({"RSUPTRAN", 21, {t}});
    file_.Open(spec, Path("SHIFT.VKB"), Path("shift.prt"));
    Element("S1", 24, 1, 4);
    Element("B1", 20, 2, 8);
    const int h1 = HotSpot("H1", "Bracket toe at the inner bottom, frame 12, port side girder", "CURRENT-SUPERELEMENT",
                           {{{1, 2, 3}, {1, 2, 3.5}, {1, 2, 4.5}}}, "S1");
    const int h2 = HotSpot("H2", "Hatch corner", "HIGHEST-SUPERELEMENT", {{{0, 0, 0}, {3, 4, 0}, {6, 8, 0}}}, "B1");
    const int run = NewRun("HR");
    RunAreas& a = FatigueState().areas;
    a.I(runint::kRunRecord) = run;
    a.SetText(runtxt::kRunName, "      HR");
    UseAccumulators acc;
    const struct {
      int hot, number;
      std::string_view element;
      std::array<float, 3> usage;
    } hots[] = {{h1, 1, "S1", {0.5f, 1.7f, 0.3f}}, {h2, 2, "B1", {0.9f, 0.4f, 1.6f}}};
    for (const auto& h : hots) {
      for (int p = 1; p <= 3; ++p) {
        UseRecordInput in;
        in.element = h.element;
        in.usage = h.usage[static_cast<std::size_t>(p - 1)];
        in.cycles = 1.0e6f * in.usage;
        in.seaUsage = in.usage / 2;
        in.seaCycles = 2.0e5f;
        in.seaState = 2;
        in.checkPoints = "HOTSPOTS";
        in.runRecord = run;
        in.snCurve = "USER-D";
        in.kFactors = {1.1f, 1.2f, 1.3f};
        in.weibull = {12.5f, 0.9f, 80.0f};
        in.hotRecord = h.hot;
        in.hotNumber = h.number;
        in.point = p;
        KVUSEW(in, acc);
      }
    }
    float maxu = acc.maxUsage, maxsu = acc.maxSeaUsage;
    KVRWST("HOTSPOTS", run, acc.failures, acc.worstRecord, maxu, maxsu, true);
    SelectDirectory(2);
  }

  // Three hot spots of equal usage factors at every point, stored in the
  // order H2, H3, H1, the points of each from the last.
  void EqualFixture() {
    ResultsFileSpec spec;
    file_.Open(spec, Path("EQUAL.VKB"), Path("equal.prt"));
    Element("S1", 24, 1, 4);
    const int run = NewRun("HR");
    RunAreas& a = FatigueState().areas;
    a.I(runint::kRunRecord) = run;
    a.SetText(runtxt::kRunName, "      HR");
    UseAccumulators acc;
    for (const int number : {2, 3, 1}) {
      const std::string name = "H" + std::to_string(number);
      const int hot = HotSpot(name, "Equal", "CURRENT-SUPERELEMENT", {{{1, 2, 3}, {1, 2, 3.5}, {1, 2, 4.5}}}, "S1");
      for (int p = 3; p >= 1; --p) {
        UseRecordInput in;
        in.element = "S1";
        in.usage = 0.5f;
        in.cycles = 1.0e6f;
        in.seaUsage = 0.25f;
        in.seaCycles = 2.0e5f;
        in.seaState = 2;
        in.checkPoints = "HOTSPOTS";
        in.runRecord = run;
        in.snCurve = "USER-D";
        in.hotRecord = hot;
        in.hotNumber = number;
        in.point = p;
        KVUSEW(in, acc);
      }
    }
    float maxu = acc.maxUsage, maxsu = acc.maxSeaUsage;
    KVRWST("HOTSPOTS", run, acc.failures, acc.worstRecord, maxu, maxsu, true);
    SelectDirectory(2);
  }

  OpenResultsFile file_;

  static ResultsPrintRequest Request(std::string_view prior, std::string_view format, int sorths = 1) {
    ResultsPrintRequest r;
    r.format = format;
    r.objkind = "HOT";
    r.prior = prior;
    r.range = "NONE";
    r.runName = "      HR";
    r.chkmth = "STOCHASTIC";
    r.calmth = "Spectral moments";
    r.wavspc[0] = "PIERSON-MOSKOWITZ";
    r.deslif = 20.0f;
    r.sorths = sorths;
    r.uflim = 1.0f;
    return r;
  }

  std::vector<std::string> Print(ResultsPrintRequest r, int orient) {
    return Printed(
        [&] {
          int istat = -1;
          KVPRTB(r, istat);
          EXPECT_EQ(istat, 0);
        },
        orient, 2, "fatigue check results");
  }

  // The point rows of the wide-and-long layout: hot-spot name and point.
  static std::vector<std::string> Rows(const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    for (const std::string& l : lines) {
      std::istringstream in(l);
      std::string name, point;
      in >> name >> point;
      if (name.size() == 2 && name[0] == 'H' && (point == "HotS" || point == "t1/2" || point == "t3/2"))
        rows.push_back(name + " " + point);
    }
    return rows;
  }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Every layout x priority against its golden file.
TEST_F(HotRowsTest, GoldenFiles) {
  Fixture();
  for (int orient : {1, 2, 3}) {
    for (std::string_view prior : {"MWL", "FEL", "WSS"}) {
      const std::string file = std::string(KORVEL_REPORTS_GOLDEN) + "/hotspots_" + std::to_string(orient) + "_" +
                               std::string(prior) + ".txt";
      SCOPED_TRACE(file);
      korvel::testing::ExpectGolden(Joined(Print(Request(prior, "FULL"), orient)), file);
    }
  }
}

// The hot spots listed by their own point (1) or by the first of their
// three points (2), with the filters at their bounds: with "BELOW" and 2 a
// factor equal to the limit does not make a hot spot pass, with 1 it does.
TEST_F(HotRowsTest, ListingAndFilters) {
  Fixture();
  const struct {
    int sorths;
    std::string_view range;
    float lo, hi;
    std::vector<std::string> rows;
    int printed;
  } cases[] = {
      {1, "NONE", 0, 0, {"H2 HotS", "H2 t1/2", "H2 t3/2", "H1 HotS", "H1 t1/2", "H1 t3/2"}, 2},
      {2, "NONE", 0, 0, {"H1 HotS", "H1 t1/2", "H1 t3/2", "H2 HotS", "H2 t1/2", "H2 t3/2"}, 2},
      {2, "BELOW", 0.4f, 0, {"H1 HotS", "H1 t1/2", "H1 t3/2"}, 1},
      {1, "BELOW", 0.4f, 0, {"H2 t1/2", "H1 t3/2"}, 0},
      {2, "ABOVE", 1.6f, 0, {"H1 HotS", "H1 t1/2", "H1 t3/2", "H2 HotS", "H2 t1/2", "H2 t3/2"}, 2},
      {1, "ABOVE", 0.9f, 0, {"H2 HotS", "H2 t3/2", "H1 t1/2"}, 1},
      {2, "BETWEEN", 0.35f, 0.45f, {"H2 HotS", "H2 t1/2", "H2 t3/2"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sorths) + " " + std::string(c.range) + " " + std::to_string(c.lo));
    ResultsPrintRequest r = Request("MWL", "FULL", c.sorths);
    r.range = c.range;
    r.ufrang = {c.lo, c.hi};
    const std::vector<std::string> lines = Print(r, 3);
    EXPECT_EQ(Rows(lines), c.rows);
    if (c.printed == 0) {
      EXPECT_TRUE(Has(lines, "No hotspots have usage factor within defined range for print-out"));
    } else {
      EXPECT_TRUE(Has(lines, "Number of hotspots printed           : " + std::to_string(c.printed)));
    }
  }
}

// Equal usage factors are listed by hot-spot number, the points of a hot
// spot by their kind, whatever order the records were stored in: in both
// listings and by either usage factor; "FEL" keeps the stored order.
TEST_F(HotRowsTest, EqualUsageFactorsByHotSpotNumber) {
  EqualFixture();
  const std::vector<std::string> byNumber{"H1 HotS", "H1 t1/2", "H1 t3/2", "H2 HotS", "H2 t1/2",
                                          "H2 t3/2", "H3 HotS", "H3 t1/2", "H3 t3/2"};
  for (const std::string_view prior : {"MWL", "WSS"}) {
    for (const int sorths : {1, 2}) {
      SCOPED_TRACE(std::string(prior) + " " + std::to_string(sorths));
      const std::vector<std::string> rows = Rows(Print(Request(prior, "FULL", sorths), 3));
      EXPECT_EQ(rows, byNumber);
      EXPECT_EQ(Rows(Print(Request(prior, "FULL", sorths), 3)), rows) << "a second print differs";
    }
  }
  EXPECT_EQ(Rows(Print(Request("FEL", "FULL", 2), 3)),
            (std::vector<std::string>{"H2 HotS", "H2 t1/2", "H2 t3/2", "H3 HotS", "H3 t1/2", "H3 t3/2", "H1 HotS",
                                      "H1 t1/2", "H1 t3/2"}));
}

// The fail counters: an interpolation point above the limit counts even
// when its hot spot's own point passes; the frame texts of each hot spot.
TEST_F(HotRowsTest, CountersAndFrames) {
  Fixture();
  const std::vector<std::string> lines = Print(Request("MWL", "FULL"), 2);
  EXPECT_TRUE(Has(lines, "Number of hotspots failed            : 0"));
  EXPECT_TRUE(Has(lines, "Number of interpolation points failed: 2"));
  EXPECT_TRUE(Has(lines, "Description of hotspot       : Bracket toe at the inner bottom, frame 12, port"));
  EXPECT_FALSE(Has(lines, "frame 12, port side"));
  EXPECT_EQ(Find(lines, "Coordinate reference system  : Highest superelement"),
            Find(lines, "Hotspot name                 : H2") + 2);
  // The portrait slot shows the first eight characters.
  EXPECT_TRUE(Has(lines, " TopLevSu"));
  EXPECT_TRUE(Has(lines, " CurrSupE"));
  EXPECT_TRUE(Has(lines, "+zSide"));
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.rfind("H", 0) == 0 && l.find("*FAIL") != std::string::npos; }),
      2);
}

// A run whose USE records hold no hot-spot record gets the hot-spot form of
// the empty report.
TEST_F(HotRowsTest, NoHotSpotRecords) {
  Fixture();
  const int other = NewRun("H0", "HOTSPOT");
  FatigueState().areas.I(runint::kRunRecord) = other;
  ResultsPrintRequest r = Request("MWL", "FULL");
  r.runName = "      H0";
  SetInt("PRINT ORIENT", 2);
  int st = 0;
  ResultsPrintRequest copy = r;
  int istat = -1;
  KVPRTB(copy, istat);
  EXPECT_EQ(istat, 0);
  (void)st;
  EXPECT_NE(Said().find("No results exist since no"), std::string::npos) << Said();
}

}  // namespace
}  // namespace korvel
