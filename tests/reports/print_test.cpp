// The results print of a fixture run (three four-node shells and two
// 20-node bricks) in every layout, priority and format, compared with the
// golden print files; the usage-factor filters at their bounds, the status
// at the failure limit and the reports of a run without results.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "fatigue/userec.h"
#include "foundation/print/print.h"
#include "qb/src/store.h"
#include "reports/printcb.h"
#include "reports/results.h"
#include "modeldir/records.h"
#include "session/run_positions.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/golden.h"

namespace korvel {
namespace {

using frametest::Id;
using frametest::SelectDirectory;

class ResultsPrintTest : public reporttest::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ResetResultsPrint();
    int ierr = 0;
    HBDFRC("DAMAGE FAILURE CRITERION", 1.0f, "KEEP", ierr);
    HBCHRC("DAMAGE FAILURE CRITERION", 1.0f);
    HBDFRC("MAX FACTOR", 0.0f, "KEEP", ierr);
    HBCHRC("MAX FACTOR", 0.0f);
    HBDFRC("MAX SEA USAGE FACTOR", 0.0f, "KEEP", ierr);
    HBCHRC("MAX SEA USAGE FACTOR", 0.0f);
    HBDFTC("DEFAULT SN CURVE", "USER-C", "KEEP", ierr);
    HBCHTC("DEFAULT SN CURVE", "USER-C");
  }
  void TearDown() override {
    ResetResultsPrint();
    ReportTest::TearDown();
  }

  struct Use {
    std::string_view element;
    float usage, seaUsage;
    int position;
    std::string_view points;
  };

  // The run R1 with one USE record per row, its keys computed as at the
  // end of a run.
  int Run(const std::vector<Use>& rows) {
    const int run = NewRun("R1");
    RunAreas& a = FatigueState().areas;
    a.I(runint::kRunRecord) = run;
    a.SetText(runtxt::kRunName, "      R1");
    UseAccumulators acc;
    for (const Use& u : rows) {
      UseRecordInput in;
      in.element = u.element;
      in.usage = u.usage;
      in.cycles = 1.0e6f * u.usage;
      in.position = u.position;
      in.weibull = {12.5f, 0.9f, 80.0f};
      in.checkPoints = u.points;
      in.runRecord = run;
      in.snCurve = "USER-C";
      in.kFactors = {1.1f, 1.2f, 1.3f};
      in.seaUsage = u.seaUsage;
      in.seaCycles = 2.0e5f;
      in.seaState = 2;
      KVUSEW(in, acc);
    }
    float maxu = acc.maxUsage, maxsu = acc.maxSeaUsage;
    KVRWST("MEMBER", run, acc.failures, acc.worstRecord, maxu, maxsu, true);
    SelectDirectory(2);
    return run;
  }

  void Fixture() {
    Element("S1", 24, 1, 4);
    Element("S2", 24, 2, 4);
    Element("S3", 24, 3, 4);
    Element("B1", 20, 4, 8);
    Element("B2", 20, 5, 8);
    Run({{"S1", 0.5f, 0.2f, 1, "STRS-PNT"},
         {"S2", 1.0f, 0.9f, 4, "STRS-PNT"},
         {"S3", 1.7f, 0.1f, 2, "STRS-PNT"},
         {"B1", 0.0f, 0.0f, 3, "STRS-PNT"},
         {"B2", 0.25f, 1.2f, 8, "STRS-PNT"}});
  }

  static ResultsPrintRequest Request(std::string_view prior, std::string_view format) {
    ResultsPrintRequest r;
    r.format = format;
    r.objkind = "ELM";
    r.prior = prior;
    r.range = "NONE";
    r.runName = "      R1";
    r.chkmth = "STOCHASTIC";
    r.calmth = "Spectral moments";
    r.wavspc[0] = "PIERSON-MOSKOWITZ";
    r.deslif = 20.0f;
    r.crdsys = "CURRENT-SUPERELEMENT";
    r.uflim = 1.0f;
    return r;
  }

  // Prints R with ORIENT to a print file and returns its lines after the
  // banner page (from the first heading line on).
  std::vector<std::string> Print(ResultsPrintRequest r, int orient, int weibull = 0) {
    int ierr = 0;
    HBDFIC("PRINT ORIENT", orient, "KEEP", ierr);
    HBCHIC("PRINT ORIENT", orient);
    FatigueState().areas.I(runint::kWeibullPrint) = weibull;
    static int count = 0;
    const std::string name = "print" + std::to_string(++count);
    int st = 0;
    PTDFIL("FILE", Short(), name, st);
    EXPECT_EQ(st, 0);
    int device = 0;
    PTSDEV("FILE", device, st);
    int istat = 0;
    KVPRTB(r, istat);
    EXPECT_EQ(istat, 0);
    PTCLOS(1, 0, st);
    std::ifstream in(Short() + name + ".LIS");
    std::vector<std::string> lines;
    bool started = false;
    for (std::string l; std::getline(in, l);) {
      if (l.find("fatigue check results") != std::string::npos) started = true;
      // The page lines carry the date and time of the run.
      if (started && l.rfind(" DATE:", 0) != 0) lines.push_back(l);
    }
    return lines;
  }

  static int Count(const std::vector<std::string>& lines, std::string_view text) {
    int n = 0;
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Every layout x priority x format against its golden file (checked by hand
// against the column tables before they were kept).
TEST_F(ResultsPrintTest, GoldenFiles) {
  Fixture();
  for (int orient : {1, 2, 3}) {
    for (std::string_view prior : {"MWL", "FEL", "WSS"}) {
      for (std::string_view format : {"FULL", "SUMMARY"}) {
        const std::string file = std::string(KORVEL_REPORTS_GOLDEN) + "/elements_" + std::to_string(orient) + "_" +
                                 std::string(prior) + "_" + std::string(format) + ".txt";
        SCOPED_TRACE(file);
        korvel::testing::ExpectGolden(Joined(Print(Request(prior, format), orient)), file);
      }
    }
  }
}

// Worst first, stored order and worst sea state first; the counts and the
// status at the limit.
TEST_F(ResultsPrintTest, OrderStatusAndCounts) {
  Fixture();
  auto order = [&](std::string_view prior) {
    std::string names;
    for (const std::string& l : Print(Request(prior, "SUMMARY"), 3)) {
      for (std::string_view n : {"S1", "S2", "S3", "B1", "B2"})
        if (l.rfind(" " + std::string(n) + " ", 0) == 0) names += std::string(n) + " ";
    }
    return names;
  };
  EXPECT_EQ(order("MWL"), "S3 S2 S1 B2 B1 ");
  EXPECT_EQ(order("FEL"), "S1 S2 S3 B1 B2 ");
  EXPECT_EQ(order("WSS"), "B2 S2 S1 S3 B1 ");
  const std::vector<std::string> lines = Print(Request("MWL", "FULL"), 3);
  // A usage factor equal to the limit passes; only S3 fails.
  EXPECT_EQ(Count(lines, "  *FAIL  "), 1);
  EXPECT_EQ(Count(lines, "   PASS  "), 4);
  EXPECT_TRUE(Has(lines, "Number of elements printed : 5"));
  EXPECT_TRUE(Has(lines, "Number of elements failed  : 1"));
}

// The filters keep their bounds.
TEST_F(ResultsPrintTest, FilterBounds) {
  Fixture();
  const struct {
    std::string_view range;
    float lo, hi;
    int printed;
  } cases[] = {
      {"ABOVE", 1.0f, 0, 2},        // S2 (at the bound) and S3
      {"BELOW", 0.5f, 0, 3},        // S1 (at the bound), B2, B1
      {"BETWEEN", 0.25f, 1.0f, 3},  // B2 and S2 at the bounds, S1
      {"ABOVE", 2.0f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " " + std::to_string(c.lo));
    ResultsPrintRequest r = Request("MWL", "FULL");
    r.range = c.range;
    r.ufrang = {c.lo, c.hi};
    const std::vector<std::string> lines = Print(r, 3);
    if (c.printed == 0) {
      EXPECT_TRUE(Has(lines, "No elements have usage factor within defined range for print-out"));
    } else {
      EXPECT_TRUE(Has(lines, "Number of elements printed : " + std::to_string(c.printed)));
    }
  }
}

// A run without USE records of its own gets the element form of the
// no-results report.
TEST_F(ResultsPrintTest, RunWithoutResults) {
  Fixture();
  const int other = NewRun("R2");
  FatigueState().areas.I(runint::kRunRecord) = other;
  ResultsPrintRequest r = Request("MWL", "FULL");
  r.runName = "      R2";
  int istat = 0;
  KVPRTB(r, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_NE(Issued().find("Run R2: No results exist since no elements are available."), std::string::npos) << Issued();
  if (std::getenv("KORVEL_SHOW_PRINT") != nullptr)
    for (const auto& e : std::filesystem::directory_iterator(Path(""))) std::cerr << e.path() << "\n";
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// The callback selects the caller's directory again on every return, also
// on its refusals.
TEST_F(ResultsPrintTest, CallbackKeepsTheDirectoryOnEveryReturn) {
  const struct {
    std::string_view action;
    int status;
    std::string_view says;
  } cases[] = {
      {"Pri+Fcf+Acc", 1, "Run name list is empty"},
      {"Pri+Xyz+Sho+Upd", 1, "Callback to S/R KVPRIU is illegal. Action code: Pri+Xyz+Sho+Upd"},
      {"Pri+OvR+Acc", 0, "Print Run Overview Runs finished"},
      {"Pri+Run+Acc", 0, "Print Run finished"},
      {"Pri+Fcf+Upd", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action));
    SelectDirectory(1);
    int status = -5;
    KVPRIU(c.action, status);
    EXPECT_EQ(status, c.status);
    int dir = 0;
    RSCURD(dir);
    EXPECT_EQ(dir, 1);
    if (!c.says.empty()) {
      EXPECT_NE(Issued().find(c.says), std::string::npos) << Issued();
    }
  }
}

}  // namespace
}  // namespace korvel
