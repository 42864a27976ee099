// The database capacity of a run: the simulated placement of result
// records, the estimate before a run and its refusal, the check before each
// further element, the utilisation reports, and the progress report with
// its processor-time estimates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatigue/capacity.h"
#include "fatigue/deleterun.h"
#include "fatigue/engine.h"
#include "fatigue/resultdirs.h"
#include "fatigue/runcmd.h"
#include "fatigue/runrecord.h"
#include "fatigue/waveenv.h"
#include "qb/src/dynarray.h"
#include "resfile/records/timing.h"
#include "session/run_positions.h"
#include "tests/fatigue/fatigue_fixture.h"

namespace korvel::fatiguetest {
namespace {

// ---- the simulated placement ------------------------------------------------

class Placement : public ::testing::Test {
 protected:
  void SetUp() override { ResetCapacityState(); }
  void TearDown() override { ResetCapacityState(); }
  // Places a record of LEN after a header of H in directory 3 with
  // MINFREE; no key index.
  void Put(int len, int minfree = 6) {
    std::array<int, 5> mf{0, 0, minfree, 0, 0};
    std::array<int, 2> level{0, 0};
    int st = 0;
    KVRCPA(3, first_, len, mf, level, next_, end_, st);
    first_ = 0;
  }
  int first_ = 1, next_ = 0, end_ = 0;
};

TEST_F(Placement, LongRecordsTakeWholePagesFromAPageBoundaryAndShortOnesFillTheirPage) {
  KvSetPlacementRules(3, 2, 0, 6);
  next_ = end_ = 100;
  // 4095 + 2 = 4097 units: two whole pages from the next page boundary.
  Put(4095);
  EXPECT_EQ(end_, 4096 + 8192);
  // The rest of the first page (3996 units) is a fragment that a short
  // record takes without moving the end.
  Put(98);
  EXPECT_EQ(end_, 4096 + 8192);
  // A record that fills the rest of its page exactly: the next one starts on
  // the next page.
  next_ = end_ = 3 * 4096 + 4000;
  first_ = 1;
  Put(94);
  EXPECT_EQ(end_, 4 * 4096);
  Put(10);
  EXPECT_EQ(end_, 4 * 4096 + 12);
  // A rest of the page below the record's own length is given to the record.
  next_ = end_ = 5 * 4096 + 4000;
  first_ = 1;
  Put(40);  // 42 units leave 54 in the page: they stay free
  EXPECT_EQ(end_, 5 * 4096 + 4042);
  Put(30);  // 32 units leave 22, fewer than the record's own length
  EXPECT_EQ(end_, 6 * 4096);
}

TEST_F(Placement, TheKeyIndexGrowsALevelWhenTheItemsPassFanOutPowers) {
  // H = 0, index records of K + 6 = 9 units (10 once rounded), far from any
  // page end; each data record is 100 units.
  KvSetPlacementRules(3, 0, 9, 0);
  std::array<int, 5> mf{0, 0, 10000, 0, 0};
  std::array<int, 2> level{3, 0};
  int next = 0, end = 0, st = 0, first = 1;
  std::vector<int> indexRecords;
  for (int q = 1; q <= 10; ++q) {
    KvPlacedItems() = q;
    const int before = end;
    KVRCPA(3, first, 100, mf, level, next, end, st);
    first = 0;
    indexRecords.push_back((end - before - 100) / 10);
  }
  // Item 1 starts the index, 4 and 10 begin new levels (two records each
  // for 4; 10 passes 3^2), 7 opens a block on its level.
  EXPECT_EQ(indexRecords, (std::vector<int>{1, 0, 0, 2, 0, 0, 1, 0, 0, 2}));
  EXPECT_EQ(level[1], 3);
}

TEST(CapacityMark, FitMinusOneUpToAFewThousandThenALittleEarlier) {
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4999, 4998}, {5000, 4998}, {10000, 9997}};
  for (const auto& [fit, mark] : cases) EXPECT_EQ(KvCapacityMark(fit), mark) << fit;
}

// ---- the phases on a model -----------------------------------------------

class CapacityTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    ResetCapacityState();
    int st = 0;
    KVDSRS("NEW", 2, st);
    ASSERT_EQ(st, 0);
    KVDMXX("NEW", st);
    ASSERT_EQ(st, 0);
    SelectDirectory(2);
  }
  void TearDown() override {
    ResetCapacityState();
    ResetWaveEnvState();
    FatigueTest::TearDown();
  }
  // COUNT elements of TYPE with NSP result points.
  static std::vector<int> AddElements(int count, int type, int nsp) {
    SelectDirectory(2);
    const frametest::Field nam = Id("MEM.NAM"), typ = Id("MEM.TYP"), sp = Id("MEM.NSP");
    std::vector<int> records;
    std::vector<int32_t> lengths, fields;
    for (const char* v : {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"}) {
      lengths.push_back(1);
      fields.push_back(Id(v).fld);
    }
    for (int i = 0; i < count; ++i) {
      int iarec = JNOADR, st = 0;
      QBNEWV(nam.tab, 5, lengths, fields, iarec, st);
      Chars<8> name(std::to_string(i + 1));
      int n = 8;
      QBFC1(JPUT, nam.tab, iarec, nam.fld, name.span(), n);
      int32_t t = type, s = nsp;
      QBFI1(JPUT, typ.tab, iarec, typ.fld, t);
      QBFI1(JPUT, sp.tab, iarec, sp.fld, s);
      records.push_back(iarec);
    }
    return records;
  }
  // A run NAME listing ELEMENTS, with the wave counts of the estimate.
  static void Environment(int nfwdir, int nwadir, int nwfreq, int nseast) {
    FatigueEngineState& s = FatigueState();
    s.NFWDIR = nfwdir;
    s.NWADIR = nwadir;
    s.NSEAST = nseast;
    WaveEnv().NWFREQ = nwfreq;
  }
  static int Run(std::string_view name, const std::vector<int>& elements) {
    RunAreas& a = FatigueState().areas;
    a.L(runlog::kSaveResults) = true;
    a.SetText(runtxt::kRunKind, "ELEMENT");
    a.SetText(runtxt::kRunName, std::string(8 - name.size(), ' ') + std::string(name));
    const int run = NewRun(name);
    a.I(runint::kRunRecord) = run;
    std::vector<int32_t> list(elements.begin(), elements.end());
    KVRLST("MEM", run, list, static_cast<int>(list.size()));
    a.I(runint::kElementsInRun) = static_cast<int>(list.size());
    int st = 0;
    HBDFIC("ELEMENTS SO FAR", static_cast<int>(list.size()), "RESET", st);
    return run;
  }
  static int Count(std::string_view field, int dir) {
    SelectDirectory(dir);
    const frametest::Field f = Id(field);
    int n = 0;
    QBNREC(f.tab, n);
    return n;
  }
};

TEST_F(CapacityTest, ARunThatFitsSetsTheMarkAndReportsNothing) {
  const std::vector<int> elements = AddElements(3, 24, 10);
  Environment(2, 2, 20, 30);
  Run("R1", elements);
  envfattest::IssuedMessages().clear();
  int status = -1;
  KVRCAP("pre", status);
  EXPECT_EQ(status, 0);
  // All three fit: the mark is 3 - 1.
  EXPECT_EQ(FatigueState().areas.I(runint::kCapacityMark), 2);
  EXPECT_EQ(Issued().find("STOP OF EXECUTION"), std::string::npos) << Issued();
}

TEST_F(CapacityTest, ARunThatDoesNotFitIsRefusedBeforeAnyResultIsStored) {
  // Types 24 count two result points fewer than MEM.NSP: 102 - 2 = 100 per
  // element, 2 000 000 sea states: 2e8 units of PCS per element, so the
  // first element fits directory 5 and the second does not.
  const std::vector<int> elements = AddElements(2, 24, 102);
  Environment(1, 1, 1, 2000000);
  int st = 0;
  HBDFTC("FATIGUE CHECK", "STOCHASTIC", "KEEP", st);
  HBDFTC("CHECK TYPE", "FATIGUE", "KEEP", st);
  HBDFTC("RUN NAME", "    BIG1", "KEEP", st);
  for (const char* key : {"RUN TEXT", "COORD REF SYSTEM"}) HBDFTC(key, "X", "KEEP", st);
  HBDFTC("FATIGUE CHECK POINTS", "STRS-PNT", "KEEP", st);
  for (const char* key : {"THRESHOLD", "FATIGUE LIFE", "DAMAGE FAILURE CRITERION"}) HBDFRC(key, 1.0f, "KEEP", st);
  HBDFIC("ELEMENTS SO FAR", 2, "KEEP", st);
  HBDFIC("RAINFLOW OPTION", 0, "KEEP", st);
  FatigueState().areas.L(runlog::kSaveResults) = true;
  FatigueState().areas.SetText(runtxt::kRunName, "    BIG1");
  FatigueState().testSteps.waveEnvironment = [] {
    Environment(1, 1, 1, 2000000);
    return 0;
  };
  // The used space of the result directories before the run.
  auto used = [] {
    std::vector<int> u;
    for (int dir = 3; dir <= 5; ++dir) {
      int total = 0, inUse = 0, free = 0, dirStatus = 0;
      KVDIRO(dir, total, inUse, free, dirStatus);
      u.push_back(inUse);
    }
    return u;
  };
  const std::vector<int> before = used();
  envfattest::IssuedMessages().clear();
  int status = 0;
  KVRUNF(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(used(), before);
  const std::string said = Flat(Issued()), raw = Issued();
  for (const char* t :
       {"STOP OF EXECUTION !!!! Run: BIG1", "Capacity of the data base is too small for saving results of all elements",
        "Dir. 5-10 exceed 100% ==> Reduce the number of elements or sea states.",
        "Available and required saving spaces:"}) {
    EXPECT_NE(said.find(t), std::string::npos) << t << "\n" << raw;
  }
  for (const std::string& t : {std::string("BIG1\n") + std::string(34, '=') + "\n",
                               std::string("Space       Space   Percent of  Elements  Elements\n"
                                           "Directory   available    required    available  capacity     total\n") +
                                   std::string(66, '-') + "\n",
                               std::string("Number of sea states            :2000000")}) {
    EXPECT_NE(raw.find(t), std::string::npos) << t << "\n" << raw;
  }
  // Directory 5 can take one element, directories 3 and 4 both: 5-10
  // needs all its free space and more.
  EXPECT_NE(raw.find("\n3:"), std::string::npos) << raw;
  EXPECT_NE(raw.find("      100.00%         1         2\n"), std::string::npos) << raw;
  EXPECT_NE(raw.find("%         2         2\n"), std::string::npos) << raw;
  EXPECT_EQ(said.find("Performing fatigue check"), std::string::npos);
  EXPECT_EQ(Count("RUN.NAM", 2), 0);
  for (const auto& [dir, table] : std::vector<std::pair<int, std::string>>{{3, "FS1"}, {4, "FS2"}, {5, "PCS"}}) {
    EXPECT_EQ(Count(table + ".IDT", dir), 0) << table;
  }
}

TEST_F(CapacityTest, TheProgressCheckScalesGrowthByWholeCheckPointRatios) {
  const std::vector<int> elements = AddElements(4, 24, 10);
  Environment(1, 1, 4, 6);
  Run("R1", elements);
  RunAreas& a = FatigueState().areas;
  a.I(runint::kCapacityMark) = 2;
  a.I(runint::kCompleted) = 2;
  a.I(runint::kCheckPoints) = 8;
  int status = -1;
  // At the mark the growth is 0: nothing is full while space is left.
  KVRCAP("run", status);
  EXPECT_EQ(status, 0);
  const int progress = runint::kProgress;
  EXPECT_EQ(a.I(progress + 4 * 2 + 1), 0);        // directory 3 requires nothing
  EXPECT_EQ(a.I(progress + 4 + 1), 1 + 2 + 543);  // directory 2: RUN records + completed + 543

  // Directory 3 grows by 1000 units; the next element has 7 check points
  // after 8: 7 / 8 = 0 in whole numbers, so nothing is required.
  a.I(runint::kPreviousUsed + 2) -= 1000;
  a.I(runint::kCompleted) = 3;
  a.I(runint::kCheckPoints) = 7;
  KVRCAP("run", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(a.I(progress + 4 * 2 + 1), 0);
  // The same growth with 14 after 7 points: twice the growth.
  a.I(runint::kPreviousUsed + 2) -= 1000;
  a.I(runint::kCompleted) = 4;
  a.I(runint::kCheckPoints) = 14;
  KVRCAP("run", status);
  EXPECT_EQ(a.I(progress + 4 * 2 + 1), 2000);

  // A growth beyond the free space of directory 3 stops the run.
  envfattest::IssuedMessages().clear();
  a.I(runint::kPreviousUsed + 2) -= 300000000;
  a.I(runint::kCompleted) = 5;
  KVRCAP("run", status);
  EXPECT_EQ(status, 1);
  const std::string said = Flat(Issued());
  for (const char* t :
       {"STOP OF EXECUTION !!!! Run: R1",
        "Capacity of the data base is too small for saving results of next element to be analysed.",
        "Utilization of database. Required saving space for Next Element:", "Directory available used free required"}) {
    EXPECT_NE(said.find(t), std::string::npos) << t << "\n" << Issued();
  }
  for (const char* t : {"Directory   available        used        free    required\n",
                        "Number of elements completed:      5\nNumber of elements in run   :      4"}) {
    EXPECT_NE(Issued().find(t), std::string::npos) << t << "\n" << Issued();
  }
}

TEST_F(CapacityTest, UtilisationListsResultDirectoriesOnlyWhenResultsAreSaved) {
  Environment(2, 2, 20, 30);
  RunAreas& a = FatigueState().areas;
  a.SetText(runtxt::kRunName, "      R5");
  a.SetText(runtxt::kRunKind, "ELEMENT");
  a.L(runlog::kSaveResults) = false;
  envfattest::IssuedMessages().clear();
  int status = -1;
  KVRCAP("pos", status);
  EXPECT_EQ(status, 0);
  std::string said = Issued();
  EXPECT_NE(said.find("Utilization of database directories: Run R5\n"), std::string::npos) << said;
  EXPECT_NE(said.find(std::string(36 + 2 + 5, '-')), std::string::npos);
  // (The message lines are compared without their leading blanks.)
  EXPECT_NE(said.find("\n2:"), std::string::npos);
  EXPECT_EQ(said.find("\n3:"), std::string::npos) << said;
  EXPECT_EQ(said.find("Number of elements completed"), std::string::npos);

  // Saved results: directories 1 to 5, the counts after directory 5; a
  // hot-spot run counts hot spots of three points each.
  a.L(runlog::kSaveResults) = true;
  a.SetText(runtxt::kRunKind, "HOTSPOT");
  a.I(runint::kCompleted) = 7;
  envfattest::IssuedMessages().clear();
  KVRCAP("del", status);
  said = Issued();
  EXPECT_NE(said.find("Utilization of database directories:\n" + std::string(36, '-') + "\n"), std::string::npos)
      << said;
  EXPECT_NE(said.find("\n5-10:     268435456"), std::string::npos) << said;
  EXPECT_NE(said.find("Number of hotspots completed:     2"), std::string::npos) << said;
  EXPECT_NE(said.find("Number of wave frequencies  :    20"), std::string::npos) << said;
  // Any other phase does nothing.
  envfattest::IssuedMessages().clear();
  KVRCAP("xyz", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Issued().empty());
}

// ---- the progress report ------------------------------------------------

double gCpu = 0.0;
double Cpu() { return gCpu; }
double Clock0() { return 0.0; }

class ProgressTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    SetTimerSources(&Clock0, &Cpu);
    FatigueState().areas.SetText(runtxt::kRunPhase, "ANA");
    FatigueState().areas.R(runreal::kCpuReference) = 0.0f;
  }
  void TearDown() override {
    ResetTimingState();
    FatigueTest::TearDown();
  }
  // The progress lines of a loop of ALL items taking one second each.
  static std::vector<std::string> Loop(int all) {
    envfattest::IssuedMessages().clear();
    for (int i = 1; i <= all; ++i) {
      gCpu = i;
      KVPTIM(1, i, all);
    }
    std::vector<std::string> lines;
    for (const auto& m : envfattest::IssuedMessages()) {
      for (const std::string& l : m.lines) {
        if (l.find("%)") != std::string::npos) lines.push_back(l);
      }
    }
    return lines;
  }
};

TEST_F(ProgressTest, LinesAtEvenlySpacedItemsWithAverageThenMovingEstimates) {
  const std::vector<std::string> lines = Loop(250);
  ASSERT_EQ(lines.size(), 10u) << Issued();
  for (int k = 1; k <= 10; ++k) {
    // (Lines are compared without their leading blanks.)
    const std::string head = std::to_string(25 * k) + "/ 250 (";
    EXPECT_EQ(lines[static_cast<std::size_t>(k - 1)].substr(0, head.size()), head);
  }
  // Line 1: 24 s since item 1, the average gives 250 x 24/25 s.
  EXPECT_EQ(lines[0], "25/ 250 ( 10%)   0:00:24.0/  00:04:00.0/  00:00:25.0");
  // Line 4: the last four increments (24 + 25 + 25 + 25 over 4 x 25 items)
  // for the six lines left, plus the time so far.
  EXPECT_EQ(lines[3], "100/ 250 ( 40%)   0:00:25.0/  00:04:08.5/  00:01:40.0");
  // The heading comes once, before the first line.
  const std::string said = Issued();
  EXPECT_NE(said.find(std::string("Fatigue analysis process:\n-------------------------\n") +
                      "CPU time measurements (hours:min:sec)\nElements:" + std::string(10, ' ') +
                      "Increment/  Estimate  /  Accumlated\nDone/ All" + std::string(10, ' ') +
                      "Done     /  All       /  Run\n" + std::string(54, '-')),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("Fatigue analysis process:"), said.rfind("Fatigue analysis process:"));

  EXPECT_EQ(Loop(10).size(), 1u);
  EXPECT_EQ(Loop(10)[0].substr(0, 7), "10/ 10 ");
}

TEST_F(ProgressTest, WideCountsMoveTheHeadingsAndOtherPhasesUseTheirOwnTable) {
  FatigueState().areas.SetText(runtxt::kRunPhase, "POS");
  // 12345 items outside the analysis: 50 lines.
  EXPECT_EQ(Loop(12345).size(), 50u);
  const std::string said = Issued();
  EXPECT_NE(said.find("Printing case 1 to the VTF file:\n--------------------------------\nCPU time measurements"),
            std::string::npos)
      << said.substr(0, 600);
  EXPECT_NE(said.find("\nElements:" + std::string(11, ' ') + "Increment/"), std::string::npos);
  EXPECT_NE(said.find("\nDone/ All" + std::string(11, ' ') + "Done"), std::string::npos);
  EXPECT_NE(said.find("\n" + std::string(37 + 14 + 7, '-') + "\n"), std::string::npos);
}

TEST(ProgressClock, HoursMinutesSecondsAndTenths) {
  const struct {
    float seconds;
    bool wide;
    const char* shown;
  } cases[] = {{3725.26f, false, " 1:02:05.3"},
               {3725.26f, true, " 01:02:05.3"},
               {59.96f, false, " 0:01:00.0"},
               {0.04f, true, " 00:00:00.0"},
               {360000.0f, true, "100:00:00.0"}};
  for (const auto& c : cases) EXPECT_EQ(KvProgressClock(c.seconds, c.wide), c.shown) << c.seconds;
}

}  // namespace
}  // namespace korvel::fatiguetest
