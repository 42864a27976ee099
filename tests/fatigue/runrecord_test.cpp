// The run record: identification written and read back, the element list
// in blocks of 5000, the element-family summary; the deletion of a run
// among others, in all its tables and result directories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatigue/deleterun.h"
#include "fatigue/engine.h"
#include "fatigue/resultdirs.h"
#include "fatigue/runcmd.h"
#include "fatigue/runrecord.h"
#include "qb/src/dynarray.h"
#include "qb/src/objset.h"
#include "session/run_positions.h"
#include "tests/fatigue/fatigue_fixture.h"

namespace korvel::fatiguetest {
namespace {

// Helpers for the tests of the run record, shared with the deletion tests that derive from this
// class. AddElements and MemList both leave directory 2 current, so a test that checks the
// caller's directory has to select it after using them.
class RunRecordTest : public FatigueTest {
 protected:
  // COUNT elements of TYPE in MEM, named from FIRST on.
  static std::vector<int> AddElements(int count, int type, int first = 1) {
    SelectDirectory(2);
    const frametest::Field nam = Id("MEM.NAM"), typ = Id("MEM.TYP");
    std::vector<int> records;
    // Sorting on MEM.NAM is off while the records go in and is switched on again after the loop.
    // An early return between the two calls would leave it off for whatever runs next.
    QBSORT(nam.tab, nam.fld, JNONE, JSTOFF);
    std::vector<int32_t> lengths, fields;
    // Gives each of the five variable-length fields one value. The literal 5 passed to QBNEWV has
    // to match the length of this list.
    for (const char* v : {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"}) {
      lengths.push_back(1);
      fields.push_back(Id(v).fld);
    }
    for (int i = 0; i < count; ++i) {
      int iarec = JNOADR, st = 0;
      QBNEWV(nam.tab, 5, lengths, fields, iarec, st);
      EXPECT_EQ(st, 0);
      Chars<8> name(std::to_string(first + i));
      int n = 8;
      QBFC1(JPUT, nam.tab, iarec, nam.fld, name.span(), n);
      int32_t t = type;
      QBFI1(JPUT, typ.tab, iarec, typ.fld, t);
      records.push_back(iarec);
    }
    QBSORT(nam.tab, nam.fld, JNONE, JSTON);
    return records;
  }
  static std::vector<int32_t> MemList(int run) {
    SelectDirectory(2);
    const frametest::Field mem = Id("RUN.MEM");
    // The count is fetched first to size the vector; DEDYIA then reads positions 1 to n. A run
    // with no elements gives an empty list without the array being read.
    int n = 0;
    KVNREC(mem.tab, run, mem.fld, n);
    std::vector<int32_t> list(static_cast<std::size_t>(n));
    if (n > 0) DEDYIA(JGET, mem.tab, run, mem.fld, 1, n, list);
    return list;
  }
  static RunIdentification Identification(std::string_view name) {
    RunIdentification r;
    // Right-justifies the name in eight characters: "R1" becomes six blanks and "R1", the form in
    // which the tests look a run up again. The name may have at most eight characters, because the
    // number of blanks is an unsigned difference.
    r.name = std::string(8 - name.size(), ' ') + std::string(name);
    r.text = "A run of the test";
    r.chkpos = "SURF-PNT";
    r.code = "STOCHASTIC";
    r.ctype = "FATIGUE";
    r.lset = "";
    // 0.125 is exact in binary, as are the other real values here, so the round trip can be
    // compared for equality without a tolerance.
    r.strmin = 0.125f;
    r.method = "Spectral moments";
    r.wspec[0] = "Jonswap";
    r.wspec[1] = "ISSC";
    r.dlife = 25.0f;
    r.crsys = "CURRENT-SUPERELEMENT";
    r.faillv = 1.0f;
    return r;
  }
};

TEST_F(RunRecordTest, PutThenGetRoundTripsAndTheElementListComesBackWhole) {
  const std::vector<int> shells = AddElements(12000, 24);
  // Numbered from 20001 to stay clear of the names 1 to 12000. These three records must show up
  // neither in the family counts nor in the element list.
  AddElements(3, 22, 20001);  // no family
  RunAreas& a = FatigueState().areas;
  a.SetText(runtxt::kRunKind, "ELEMENT");
  a.SetText(runtxt::kShellSide, "TOP");
  RunIdentification put = Identification("R1");
  // AddElements left directory 2 current, so 1 is chosen here to show that KVRREC puts the
  // caller's directory back.
  SelectDirectory(1);
  KVRREC("PUT", put);
  EXPECT_EQ(frametest::CurrentDirectory(), 1);
  const int run = a.I(runint::kRunRecord);
  ASSERT_GT(run, 0);
  EXPECT_EQ(a.I(runint::kFamilyCount), 1);
  EXPECT_EQ(a.I(runint::kFamiliesPresentTypes), 24);
  EXPECT_EQ(a.I(runint::kFamilyCounts), 12000);
  EXPECT_EQ(a.T(runtxt::kFamilyNames), "%QUADS");
  EXPECT_TRUE(a.L(runlog::kShells));
  // Compares order as well as content: the list holds record numbers in the order AddElements made
  // them.
  EXPECT_EQ(MemList(run), std::vector<int32_t>(shells.begin(), shells.end()));

  // A read restores the identification and the family part, and counts
  // the blocks of the list.
  a = RunAreas{};
  RunIdentification got;
  // The name is the only input of the read. As the areas were emptied just before, through a
  // reference to the live state, the values checked below must have come from the stored record.
  got.name = "      R1";
  KVRREC("GET", got);
  EXPECT_EQ(a.I(runint::kRunRecord), run);
  EXPECT_EQ(got.text.str(), "A run of the test");
  EXPECT_EQ(got.chkpos.str(), "SURF-PNT");
  EXPECT_EQ(got.code.str(), "STOCHASTIC");
  EXPECT_EQ(got.ctype.str(), "FATIGUE");
  EXPECT_EQ(got.strmin, 0.125f);
  EXPECT_EQ(got.method.str(), "Spectral moments");
  EXPECT_EQ(got.wspec[0].str(), "Jonswap");
  EXPECT_EQ(got.wspec[1].str(), "ISSC");
  EXPECT_EQ(got.dlife, 25.0f);
  EXPECT_EQ(got.crsys.str(), "CURRENT-SUPERELEMENT");
  EXPECT_EQ(a.T(runtxt::kRunKind), "ELEMENT");
  EXPECT_EQ(a.T(runtxt::kShellSide), "TOP");
  EXPECT_EQ(a.I(runint::kFamilyCounts), 12000);
  EXPECT_EQ(a.T(runtxt::kFamilyNames), "%QUADS");
  EXPECT_EQ(a.I(runint::kElementsInRun), 12000);
  // 12000 elements make blocks of 5000, 5000 and 2000.
  EXPECT_EQ(a.I(runint::kBlocks), 3);

  // A name RUN does not hold: nothing read, no current run.
  RunIdentification none;
  none.name = "  NOSUCH";
  // Filled in beforehand so that an overwrite by the failed read would show. The record number
  // still holds R1's from the read above, so JNOADR has to be set by this call.
  none.text = "kept";
  KVRREC("GET", none);
  EXPECT_EQ(none.text.str(), "kept");
  EXPECT_EQ(a.I(runint::kRunRecord), JNOADR);
}

// The boundary case: a full block must not be followed by an empty second one, which a count of n
// / 5000 + 1 would give.
TEST_F(RunRecordTest, ExactlyOneBlockForFiveThousandElements) {
  AddElements(5000, 28);
  RunIdentification put = Identification("R5");
  KVRREC("PUT", put);
  const int run = FatigueState().areas.I(runint::kRunRecord);
  EXPECT_EQ(MemList(run).size(), 5000u);
  RunIdentification got;
  got.name = "      R5";
  KVRREC("GET", got);
  EXPECT_EQ(FatigueState().areas.I(runint::kBlocks), 1);
}

// Three runs with every kind of record a run leaves; deleting the middle
// one removes exactly its records.
class DeleteRunTest : public RunRecordTest {
 protected:
  void SetUp() override {
    // The base class prepares the model first. A failed ASSERT here keeps the test body from
    // running, so no test stores runs after a failed set-up.
    RunRecordTest::SetUp();
    int st = 0;
    KVDSRS("NEW", 2, st);
    ASSERT_EQ(st, 0);
    KVDMXX("NEW", st);
    ASSERT_EQ(st, 0);
    SelectDirectory(2);
  }
  // The tables of the 29 result directories: directory and name.
  static std::vector<std::pair<int, std::string>> ResultTables() {
    std::vector<std::pair<int, std::string>> t{{3, "FS1"}, {4, "FS2"}, {5, "PCS"},  {6, "PDS"}, {7, "MM0"},
                                               {8, "MM1"}, {9, "MM2"}, {10, "MM4"}, {11, "STA"}};
    // Each component takes two neighbouring directories, M0 then M2: component 1 has 12 and 13,
    // component 10 has 30 and 31. With the nine above that makes 29.
    for (int c = 1; c <= 10; ++c) {
      t.push_back({11 + 2 * c - 1, kComponentM0Tables[static_cast<std::size_t>(c - 1)]});
      t.push_back({11 + 2 * c, kComponentM2Tables[static_cast<std::size_t>(c - 1)]});
    }
    return t;
  }
  // A run NAME with two USE records, its named set, its ENV record and one
  // record in each result table.
  int StoreRun(std::string_view name, int element) {
    RunAreas& a = FatigueState().areas;
    a.L(runlog::kSaveResults) = true;
    RunIdentification r = Identification(name);
    KVRREC("PUT", r);
    // KVRREC leaves the new record's number in the areas. The run name is set separately on the
    // next line, so the run stored last is the current one by both number and name.
    const int run = a.I(runint::kRunRecord);
    a.SetText(runtxt::kRunName, r.name.view());
    SelectDirectory(2);
    const frametest::Field use = Id("USE.RUN");
    for (int i = 0; i < 2; ++i) {
      int iarec = JNOADR, st = 0;
      QBRECN(use.tab, iarec, st);
      int32_t owner = run;
      QBFI1(JPUT, use.tab, iarec, use.fld, owner);
    }
    const frametest::Field set = Id("SET.NAM"), mem = Id("MEM.NAM");
    int iset = JNOADR;
    DMNEWS(iset);
    DMADDT(iset, 2, 0, mem.tab);
    // The set and the ENV record carry the run's full eight-character name, leading blanks
    // included. That name is their only link to the run here, whereas USE and result records hold
    // its record number.
    Chars<8> setName = r.name;
    int n = 8;
    QBFC1(JPUT, set.tab, iset, set.fld, setName.span(), n);
    // ENV lies in directory 1, unlike RUN, USE, SET and MEM, which is why the test counts it with
    // a directory of its own.
    SelectDirectory(1);
    const frametest::Field env = Id("ENV.NAM");
    int erec = NewRecord(env.tab, {"ENV.PRD", "ENV.ANG", "ENV.SPR", "ENV.SPC", "ENV.TZC", "ENV.HSC", "ENV.KTZ",
                                   "ENV.KDI", "ENV.KMW", "ENV.HSS", "ENV.PRS", "ENV.WDS"});
    Chars<8> envName = r.name;
    n = 8;
    QBFC1(JPUT, env.tab, erec, env.fld, envName.span(), n);
    for (const auto& [dir, table] : ResultTables()) {
      SelectDirectory(dir);
      const frametest::Field idt = Id(table + ".IDT");
      std::vector<std::string> variable;
      if (table == "FS1") {
        variable = {"FS1.SP1", "FS1.SP2", "FS1.SMX"};
      } else if (table == "FS2") {
        variable = {"FS2.SP3", "FS2.SPM", "FS2.WBP", "FS2.STA"};
      } else if (table == "STA") {
        variable = {"STA.STR", "STA.SMX"};
      } else {
        // The remaining tables have a single variable-length field named after the table, such as
        // PCS.PCS.
        variable = {table + "." + table};
      }
      const int iarec = NewRecord(idt.tab, variable);
      EXPECT_GT(iarec, 0) << table;
      // The run's record number leads the key. Directories up to 10 store three key words, those
      // from 11 on four; n is set afresh on each pass because it held other lengths before.
      std::array<int32_t, 4> key{run, element, 1, 1};
      n = dir <= 10 ? 3 : 4;
      QBFIA1(JPUT, idt.tab, iarec, idt.fld, key, n, n);
    }
    SelectDirectory(2);
    return run;
  }
  // A new record of table TAB whose variable-length fields are VARIABLE,
  // each with one value.
  static int NewRecord(int tab, const std::vector<std::string>& variable) {
    // Lengths and fields run in parallel, one entry per name. The caller selects the table's
    // directory beforehand, as StoreRun does.
    std::vector<int32_t> lengths, fields;
    for (const std::string& v : variable) {
      lengths.push_back(1);
      fields.push_back(Id(v).fld);
    }
    int iarec = JNOADR, st = 0;
    QBNEWV(tab, static_cast<int>(fields.size()), lengths, fields, iarec, st);
    EXPECT_EQ(st, 0);
    return iarec;
  }
  static int Count(std::string_view field, int dir = 2) {
    // Leaves the counted directory current, so a test must select its own again before checking
    // that a call preserves it.
    SelectDirectory(dir);
    const frametest::Field f = Id(field);
    int n = 0;
    QBNREC(f.tab, n);
    return n;
  }
  static int CountOwned(int run) {
    SelectDirectory(2);
    const frametest::Field use = Id("USE.RUN");
    int owned = 0;
    // Walks the table from JNOADR, which serves both as the starting value and as the end mark; an
    // empty table therefore ends the loop on its first step with a count of 0.
    for (int iarec = JNOADR;;) {
      QBADAD(use.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      int32_t owner = 0;
      QBFI1(JGET, use.tab, iarec, use.fld, owner);
      owned += owner == run ? 1 : 0;
    }
    return owned;
  }
};

TEST_F(DeleteRunTest, DeletingTheMiddleRunRemovesExactlyItsRecords) {
  const std::vector<int> elements = AddElements(4, 24);
  const int r1 = StoreRun("R1", elements[0]);
  const int r2 = StoreRun("R2", elements[1]);
  const int r3 = StoreRun("R3", elements[2]);
  ASSERT_EQ(Count("RUN.NAM"), 3);
  // The current run is R3, the last stored.
  SelectDirectory(1);
  // Preset to a value other than the expected 0, so the check passes only if KVDRUN really writes
  // the status.
  int status = -9;
  KVDRUN("      R2", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(frametest::CurrentDirectory(), 1);
  EXPECT_EQ(Count("RUN.NAM"), 2);
  // Three runs with two USE records each gave six. Four left, two for each neighbour, shows that
  // the right pair went and not just the right number.
  EXPECT_EQ(Count("USE.RUN"), 4);
  EXPECT_EQ(CountOwned(r2), 0);
  EXPECT_EQ(CountOwned(r1), 2);
  EXPECT_EQ(CountOwned(r3), 2);
  EXPECT_EQ(Count("SET.NAM"), 2);
  EXPECT_EQ(Count("ENV.NAM", 1), 2);
  for (const auto& [dir, table] : ResultTables()) EXPECT_EQ(Count(table + ".IDT", dir), 2) << table;
  const RunAreas& a = FatigueState().areas;
  // Deleting a run that is not current leaves the current one as it was.
  EXPECT_EQ(a.ints[runint::kRunRecord], r3);

  // Deleting the current run makes the last remaining one current.
  KVDRUN("      R3", status);
  EXPECT_EQ(FatigueState().areas.T(runtxt::kRunName), "      R1");
  EXPECT_EQ(a.ints[runint::kRunRecord], r1);
  for (const auto& [dir, table] : ResultTables()) EXPECT_EQ(Count(table + ".IDT", dir), 1) << table;
  KVDRUN("      R1", status);
  EXPECT_EQ(Count("RUN.NAM"), 0);
  EXPECT_EQ(FatigueState().areas.T(runtxt::kRunName), "");
}

TEST_F(DeleteRunTest, UnknownRunsAndOtherCheckTypesAreLeftAlone) {
  AddElements(2, 24);
  // R1 is a fatigue run that has to survive both calls below: one names no run at all, which still
  // counts as success, the other a run of another check type. The final count of 2 is R1 and C1.
  StoreRun("R1", 1);
  int status = -9;
  KVDRUN("  NOSUCH", status);
  EXPECT_EQ(status, 0);
  RunIdentification code = Identification("C1");
  code.ctype = "CODE-CHECK";
  KVRREC("PUT", code);
  KVDRUN("      C1", status);
  EXPECT_EQ(Count("RUN.NAM"), 2);
}

// A run whose driver step is missing leaves nothing behind: its RUN record,
// made on the way, is deleted again.
TEST_F(DeleteRunTest, ARunStoppedByAMissingCheckLeavesNoRunRecord) {
  AddElements(3, 24);
  // The steps before the element check are replaced by ones that succeed, so the run gets as far
  // as the check, which then reports itself as not available.
  FatigueState().testSteps.waveEnvironment = [] { return 0; };
  FatigueState().testSteps.capacity = [] { return 0; };
  FatigueState().testSteps.elementCheck = [] { return kStepNotAvailable; };
  int st = 0;
  HBDFTC("FATIGUE CHECK", "STOCHASTIC", "KEEP", st);
  HBDFTC("CHECK TYPE", "FATIGUE", "KEEP", st);
  HBDFTC("RUN NAME", "      R7", "KEEP", st);
  for (const char* key : {"RUN TEXT", "COORD REF SYSTEM"}) HBDFTC(key, "X", "KEEP", st);
  HBDFTC("FATIGUE CHECK POINTS", "STRS-PNT", "KEEP", st);
  for (const char* key : {"THRESHOLD", "FATIGUE LIFE", "DAMAGE FAILURE CRITERION"}) HBDFRC(key, 1.0f, "KEEP", st);
  // Agrees with the three elements added above.
  HBDFIC("ELEMENTS SO FAR", 3, "KEEP", st);
  HBDFIC("RAINFLOW OPTION", 0, "KEEP", st);
  envfattest::IssuedMessages().clear();
  int status = 0;
  KVRUNF(status);
  EXPECT_EQ(status, 1);
  // Shows that the run got as far as announcing the check. Without this, a RUN count of 0 could
  // merely mean that the run was refused before any record was made.
  EXPECT_NE(Flat(Issued()).find("Performing fatigue check"), std::string::npos) << Issued();
  EXPECT_EQ(Count("RUN.NAM"), 0);
}

}  // namespace
}  // namespace korvel::fatiguetest
