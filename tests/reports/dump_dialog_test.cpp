// The dump print dialog: the element name it shows on updates, the states
// of the chosen run's check kind, a dump print that fails (the dialog then
// fails too and the dump option stays off), an illegal action, and the
// database directory it leaves current.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "reports/dump_print.h"
#include "modeldir/records.h"
#include "session/run_positions.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "ui/aivalue.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using fatiguetest::FatigueTest;

class DumpDialogTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    ResetDumpPrintDialog();
    XSRSET();
    envfattest::IssuedMessages().clear();
  }
  // A run whose results count as stored (RUN.LRS entry 10 is 0).
  static int SavedRun(std::string_view name, std::string_view kind = "ELEMENT") {
    const int run = NewRun(name, kind);
    const frametest::Field lrs = frametest::Id("RUN.LRS");
    std::array<int32_t, 100> l{};
    l.fill(1);
    l[9] = 0;
    int n = 100;
    QBFIA1(JPUT, lrs.tab, run, lrs.fld, l, 100, n);
    return run;
  }
  // Whether NAME is among the application states that the callback set
  // (PUT "SetAppState") or cleared ("ClrAppState").
  static bool Pending(std::string_view put, std::string_view name) {
    StrVec v;
    WxAiGetTvc(put, v);
    for (const std::string& s : v)
      if (PaddedTrim(s) == name) return true;
    return false;
  }
  static std::string MemNam() {
    Chars<8> v;
    int st = 0;
    XSGTXT("MemNam", v.span(), st);
    return std::string(v.view());
  }
  static std::string Said() {
    std::string all;
    for (const auto& m : envfattest::IssuedMessages())
      for (const std::string& l : m.lines) all += l + " ";
    return all;
  }
};

TEST_F(DumpDialogTest, UpdatesShowCurrentAndSelectShowsDefault) {
  SavedRun("R1");
  int status = -1;
  KVDUMR("Pri+Dmp+Upd", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(MemNam(), " Current");
  int st = 0;
  XSPTXT("MemNam", " ", st);
  KVDUMR("Pri+Dmp+Upd", status);
  EXPECT_EQ(MemNam(), " Current");
  KVDUMR("Pri+Dmp+Sel+Upd", status);
  EXPECT_EQ(MemNam(), " DEFAULT");
  EXPECT_TRUE(Pending("SetAppState", "ElementRun"));
}

TEST_F(DumpDialogTest, AHotSpotRunChosenInTheListSetsItsState) {
  SavedRun("R1");
  SavedRun("H1", "HOTSPOT");
  int st = 0;
  XSPTXT("PriDmpRunNam", "H1", st);
  int status = -1;
  KVDUMR("Pri+Dmp+Lst+Upd", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Pending("SetAppState", "HotspotRun"));
  EXPECT_TRUE(Pending("ClrAppState", "ElementRun"));
}

TEST_F(DumpDialogTest, AFailingDumpPrintFailsTheDialogAndTheDumpOptionStaysOff) {
  SavedRun("R1");
  RunAreas& a = FatigueState().areas;
  for (int l : {runlog::kDumpAny, runlog::kDumpMrs, runlog::kDumpRequested}) a.L(l) = true;
  int st = 0;
  XSPTXT("PriDmpRunNam", "R1", st);
  frametest::SelectDirectory(1);
  int status = 0;
  // The run has no elements and no wave data: the dump print fails.
  KVDUMR("Pri+Dmp+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(Said().find("Dump print of fatigue check results for run R1 failed."), std::string::npos) << Said();
  EXPECT_FALSE(a.L(runlog::kDumpRequested));
  EXPECT_FALSE(a.L(runlog::kDumpOutside));
  int dir = 0;
  RSCURD(dir);
  EXPECT_EQ(dir, 1) << "the caller's directory is current again";

  envfattest::IssuedMessages().clear();
  KVDUMR("Pri+Dmp+Xyz", status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(Said().find("Callback to KVDUMR is illegal. Action code:"), std::string::npos) << Said();
}

}  // namespace
}  // namespace korvel
