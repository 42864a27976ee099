// Run definitions, their result columns and the deletion of runs, on a
// model whose superelement directory also holds the check-result tables
// that the program itself never defines (CTB, CHK, PCH).
#include <sstream>
#include <string>
#include <vector>

#include "frame/resultcolumns.h"
#include "frame/rundefs.h"
#include "frame/rundelete.h"
#include "qb/src/dynarray.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/golden.h"
#include "ui/xs.h"

namespace korvel::frametest {
namespace {

// One field of a test table. The kind is one of the QB field kinds, and a chars of 0 means the
// field has no character length, as with integer and real fields.
struct Def {
  const char* name;
  int kind;
  int chars;
};

// Creates the table first and then its fields in the order listed. The field calls take no table
// number, so the table has to exist before them.
void DefineTable(const char* table, std::vector<Def> fields) {
  int idtab = 0;
  QBTAB(idtab, table, JINIT, "test table");
  for (const Def& f : fields) {
    int idfld = 0;
    // Dynamic integer arrays such as RUN.RES go through their own call, which takes neither key
    // arguments nor a length, so the rest of the loop body is skipped for them.
    if (f.kind == JIARD) {
      QBFLDY(idfld, f.name, f.kind, "dynamic");
      continue;
    }
    const bool key = f.kind == JCKEY;
    // A key field passes 0 and 1000 here and other fields pass JNONE for both. A zero length is
    // likewise turned into JNONE: RUN.NAM passes 8, RUN.STR passes JNONE.
    int iktab = key ? 0 : JNONE;
    QBFLD(idfld, f.name, f.kind, iktab, key ? 1000 : JNONE, JNONE, f.chars > 0 ? f.chars : JNONE, "field");
  }
}

// Builds the run tables by hand, stores runs through YXPRUN and reads the resulting column
// definitions straight from the CTB fields, so what is stored is checked without the code that
// uses it.
class RunDefsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The session index is state shared between tests. Several of them change it, so each starts
    // from 0.
    YxSessionIndex() = 0;
  }

  // The superelement directory with the run table; CTB, CHK and PCH only
  // when WITHTABLES.
  void Model(bool withTables) {
    TwoDirectories();
    DefineTable("RUN", {{"RUN.NAM", JCKEY, 8},
                        {"RUN.TXT", JCVAF, 72},
                        {"RUN.COD", JCVAF, 16},
                        {"RUN.TYP", JCVAF, 16},
                        {"RUN.LSN", JCVAF, 16},
                        {"RUN.STR", JRVAR, 0},
                        {"RUN.KEY", JIVAR, 0},
                        {"RUN.RES", JIARD, 0},
                        {"RUN.MEM", JIARD, 0},
                        {"RUN.LCS", JIARD, 0}});
    // Without CTB a run can still be stored but its column definition cannot, which is the case
    // WithoutTheColumnTableTheStoreSaysSo relies on.
    if (withTables) {
      DefineTable("CTB", {{"CTB.NAM", JCKEY, 8},
                          {"CTB.HDG", JCAVF, 72},
                          {"CTB.FFR", JCAVF, 1},
                          {"CTB.FNM", JCAVF, 10},
                          {"CTB.FTX", JCAVF, 72},
                          {"CTB.MFL", JIVAR, 0},
                          {"CTB.FUL", JIARV, 0},
                          {"CTB.SUM", JIARV, 0},
                          {"CTB.MED", JIARV, 0},
                          {"CTB.BRF", JIARV, 0}});
      DefineTable("CHK", {{"CHK.NAM", JCKEY, 8}});
      DefineTable("PCH", {{"PCH.NAM", JCKEY, 8}});
    }
    // These two constants supply the names in the third heading line. STORM differs on purpose
    // from the load set LS01 that Put stores in the run, so the heading test shows which of the
    // two is printed.
    int ierr = 0;
    DEDCID(ierr);
    HBDFTC("SUPERELEMENT", "JACKET-TOP-2024X", "RESET", ierr);
    HBDFTC("LOADSET", "STORM", "RESET", ierr);
  }

  // Stores a run; returns its record.
  static int Put(std::string_view name, std::string_view code, std::string_view type, float str = 0.5f,
                 std::string_view loadset = "    LS01") {
    // Names are eight characters, right-adjusted by the caller: "    RUN1" is found again, whereas
    // "RUN1    " is a different key.
    Chars<8> nam(name), lsn(loadset);
    Chars<72> txt("A run");
    Chars<16> cod(code), typ(type);
    // Starts at a value that is no record number, so a store that never sets it fails the callers'
    // greater-than-zero checks.
    int iarec = -9;
    YXPRUN("PUT", nam.span(), txt.span(), cod.span(), typ.span(), lsn.span(), str, iarec);
    return iarec;
  }

  // The CTB record of NAME printed: heading lines, MFL, then one line a
  // column (name, format, FUL SUM MED BRF, description).
  static std::string Columns(std::string_view name) {
    const Field nam = Id("CTB.NAM");
    int pos = 0, iarec = JNOADR;
    // Looks the run up by its key. The name has to be padded exactly as it was given to Put, or
    // the result is "none", the same text as for a run without columns.
    QBKCH1(nam.tab, nam.fld, Chars<8>(name).view(), pos, iarec);
    if (iarec == JNOADR) return "none\n";
    std::ostringstream out;
    // Reads a character array as one packed buffer, entry k starting at k * width, and cuts it
    // into strings with their trailing blanks kept. There is room for 60 entries; the largest
    // column set has 27.
    auto texts = [&](const char* field, int width) {
      const Field f = Id(field);
      std::vector<char> buf(static_cast<std::size_t>(60 * width), ' ');
      int n = 0, nch = 0;
      QBFCA1(JGET, f.tab, iarec, f.fld, buf, 60, n, nch, width);
      std::vector<std::string> v;
      for (int k = 0; k < n; ++k) v.emplace_back(buf.data() + k * width, static_cast<std::size_t>(width));
      return v;
    };
    // The integer counterpart: reads up to 60 values and shrinks the buffer to the number stored.
    auto ints = [&](const char* field) {
      const Field f = Id(field);
      std::vector<int32_t> buf(60);
      int n = 0;
      QBFIA1(JGET, f.tab, iarec, f.fld, buf, 60, n);
      buf.resize(static_cast<std::size_t>(n));
      return buf;
    };
    for (const std::string& h : texts("CTB.HDG", 72)) out << "[" << h << "]\n";
    const Field mfl = Id("CTB.MFL");
    int32_t perLine = 0;
    QBFI1(JGET, mfl.tab, iarec, mfl.fld, perLine);
    const auto ffr = texts("CTB.FFR", 1), fnm = texts("CTB.FNM", 10), ftx = texts("CTB.FTX", 72);
    const auto ful = ints("CTB.FUL"), sum = ints("CTB.SUM"), med = ints("CTB.MED"), brf = ints("CTB.BRF");
    out << "MFL " << perLine << " NC " << fnm.size() << "\n";
    // The number of column names sets the number of rows. The other arrays are read with at(), so
    // one that is shorter than CTB.FNM throws instead of being read past its end.
    for (std::size_t k = 0; k < fnm.size(); ++k) {
      out << (k + 1) << " [" << fnm[k] << "] " << ffr.at(k) << " " << ful.at(k) << sum.at(k) << med.at(k) << brf.at(k)
          << " [" << std::string(PaddedTrim(ftx.at(k))) << "]\n";
    }
    return out.str();
  }
};

TEST_F(RunDefsTest, PutAndGetCarryTheSevenFields) {
  Model(false);
  YxSessionIndex() = 4;
  // The run is stored while the session index is 4. Setting it to 9 afterwards lets the first read
  // prove that 4 came back from the record.
  const int iarec = Put("    RUN1", "NORSOK", "MEMBER", 0.75f, "    LS01");
  ASSERT_GT(iarec, 0);
  YxSessionIndex() = 9;
  // Any OP but "PUT" reads; the outputs come back blank-padded to the
  // caller's lengths, the 8-character load set whole from its 16.
  for (const char* op : {"GET", "put", " ", "PUTS"}) {
    // The load set starts as eight x characters, so anything the read does not overwrite shows up
    // in the comparison below.
    Chars<8> nam("    RUN1"), lsn("xxxxxxxx");
    Chars<72> txt;
    Chars<16> cod, typ;
    float str = -1;
    int rec = 0;
    YXPRUN(op, nam.span(), txt.span(), cod.span(), typ.span(), lsn.span(), str, rec);
    EXPECT_EQ(rec, iarec) << op;
    EXPECT_EQ(nam.view(), "    RUN1");
    EXPECT_EQ(txt.str(), "A run");
    EXPECT_EQ(cod.view(), "NORSOK          ");
    EXPECT_EQ(typ.view(), "MEMBER          ");
    EXPECT_EQ(lsn.view(), "    LS01");
    EXPECT_FLOAT_EQ(str, 0.75f);
    EXPECT_EQ(YxSessionIndex(), 4) << "the session index comes from the run read";
  }
  int runs = 0;
  QBNREC(Id("RUN.NAM").tab, runs);
  EXPECT_EQ(runs, 1) << "reads store nothing";
  // An unknown name reads nothing and leaves the outputs.
  YxSessionIndex() = 7;
  Chars<8> nam("   OTHER"), lsn("keep");
  Chars<72> txt("keep");
  Chars<16> cod("keep"), typ("keep");
  float str = 3;
  int rec = 0;
  YXPRUN("GET", nam.span(), txt.span(), cod.span(), typ.span(), lsn.span(), str, rec);
  // A failed search is reported through the record number alone; the texts, the strength value and
  // the session index keep what the caller had in them.
  EXPECT_EQ(rec, JNOADR);
  EXPECT_EQ(cod.str(), "keep");
  EXPECT_EQ(str, 3.0f);
  EXPECT_EQ(YxSessionIndex(), 7);
}

TEST_F(RunDefsTest, EveryColumnSetIsStoredAsWritten) {
  Model(true);
  std::string all;
  int k = 0;
  for (const CtbSet& s : CtbSets()) {
    // Five blanks, R and two digits make a full eight-character key, R10 to R32 for the 23 sets,
    // so no run overwrites another.
    const std::string name = "     R" + std::to_string(10 + k++);
    IssuedMessages().clear();
    ASSERT_GT(Put(name, s.code, s.type), 0);
    EXPECT_TRUE(IssuedMessages().empty()) << s.code << " " << s.type;
    const int nc = static_cast<int>(s.columns.size());
    EXPECT_TRUE(nc == 16 || nc == 24 || nc == 27) << s.code << " " << s.type;
    // Columns have to fill whole printed lines: 27 columns at 9 a line give 3 lines, 16 at 8 give
    // 2.
    EXPECT_EQ(nc % s.perLine, 0);
    // The name field holds 10 characters, so a limit of 9 leaves at least one blank between
    // neighbouring columns.
    for (const CtbColumn& c : s.columns) EXPECT_LE(std::string(c.name).size(), 9u) << c.name;
    all += "== " + std::string(s.code) + " / " + s.type + "\n" + Columns(name);
  }
  EXPECT_EQ(k, 23) << "20 code-check sets and the fatigue set under its three methods";
  // The sets are joined in the order of CtbSets, so moving a set changes this text just as editing
  // one does, and the data file then has to be updated with it.
  korvel::testing::ExpectGolden(all, std::string(KORVEL_FRAME_DATA) + "/result_columns.txt");
}

TEST_F(RunDefsTest, HeadingLinesHoldTheRunSuperelementAndLoadSet) {
  Model(true);
  Put("      R1", "STOCHASTIC", "FATIGUE");
  const std::string got = Columns("      R1");
  // Each heading line is 72 characters, hence the padding by 72 less the text's length. In the
  // third line the run name is left-adjusted although its key is right-adjusted, and the
  // 16-character superelement name fills its place from column 11 to 26.
  const std::string line1 = "[STOCHASTIC       fatigue check results" + std::string(72 - 38, ' ') + "]\n";
  const std::string line2 = "[Run:      Superelement:     Loadset:" + std::string(72 - 36, ' ') + "]\n";
  const std::string line3 = "[R1        JACKET-TOP-2024X  STORM" + std::string(72 - 33, ' ') + "]\n";
  EXPECT_EQ(got.substr(0, line1.size() + line2.size() + line3.size()), line1 + line2 + line3);
  EXPECT_NE(got.find("MFL 9 NC 27\n"), std::string::npos);
  // A 16-column set after a 24-column one keeps no leftovers.
  Put("      R2", "API-AISC-WSD", "CONE");
  Put("      R3", "API-AISC-WSD", "YIELD");
  const std::string yield = Columns("      R3");
  EXPECT_NE(yield.find("MFL 8 NC 16\n"), std::string::npos);
  // Rows begin with their number and a blank, so a row 17 would betray columns left over from the
  // 24-column set stored just before.
  EXPECT_EQ(yield.find("\n17 "), std::string::npos);
}

TEST_F(RunDefsTest, SetsThatDoNotExistAreReported) {
  Model(true);
  const std::vector<std::string> threeLines{"Cannot set up table definition for", "Check type PUNCH",
                                            "Practice   NOR-EURO"};
  struct Case {
    const char* code;
    const char* type;
    bool message;
  };
  // A known practice with a check type it lacks gives a message, while an unknown practice is
  // passed over silently. Case matters in both: "norsok" is an unknown practice and so silent,
  // "member" is an unknown type of a known one and so reported.
  const std::vector<Case> cases{
      {"NOR-EURO", "PUNCH", true},    {"NORSOK", "YIELD", true},      {"NORSOK", "HYDROSTATIC", true},
      {"NPD-NS3472", "MEMBER", true}, {"STOCHASTIC", "MEMBER", true}, {"API-AISC-WSD", "FATIGUE", true},
      {"norsok", "MEMBER", false},    {"EUROCODE", "MEMBER", false},  {"NORSOK", "member", true},
  };
  int k = 0;
  for (const Case& c : cases) {
    IssuedMessages().clear();
    const std::string name = "      C" + std::to_string(k++);
    EXPECT_GT(Put(name, c.code, c.type), 0) << "the run is stored in every case";
    EXPECT_EQ(Columns(name), "none\n") << c.code << " " << c.type;
    EXPECT_EQ(IssuedMessages().size(), c.message ? 1u : 0u) << c.code << " " << c.type;
    if (c.message && !IssuedMessages().empty()) {
      EXPECT_EQ(IssuedMessages()[0].severity, 2);
      EXPECT_EQ(IssuedMessages()[0].lines.size(), 3u);
    }
  }
  IssuedMessages().clear();
  Put("      C9", "NOR-EURO", "PUNCH");
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines, threeLines);
  // The status the store hands on.
  int st = 0;
  // The status separates the two outcomes: -1 goes with the message, while an unknown practice
  // leaves 0 and so looks like success to the caller.
  YXPCTB("      C9", "NOR-EURO", "PUNCH", st);
  EXPECT_EQ(st, -1);
  st = 0;
  YXPCTB("      C9", "norsok", "MEMBER", st);
  EXPECT_EQ(st, 0);
}

TEST_F(RunDefsTest, WithoutTheColumnTableTheStoreSaysSo) {
  Model(false);
  int st = 0;
  // A valid practice and type end in the same message and status as a missing set, so the text
  // alone does not tell that the table is absent.
  YXPCTB("      R1", "NORSOK", "MEMBER", st);
  EXPECT_EQ(st, -1);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines,
            (std::vector<std::string>{"Cannot set up table definition for", "Check type MEMBER", "Practice   NORSOK"}));
  // The run itself is stored.
  IssuedMessages().clear();
  EXPECT_GT(Put("      R1", "NORSOK", "MEMBER"), 0);
  EXPECT_EQ(IssuedMessages().size(), 1u);
}

// Adds result records, links them to runs through the RUN arrays and drives YCDELU as the dialog
// does: the name goes into the text field RunNam and the action code is passed to the callback.
class RunDeleteTest : public RunDefsTest {
 protected:
  // A CHK or PCH record (TABLE "CHK.NAM" or "PCH.NAM").
  static int AddResult(const char* field) {
    const Field f = Id(field);
    int iarec = JNOADR, st = 0;
    // The record stays empty; its number is all that RUN.RES needs to refer to it.
    QBNEWR(f.tab, iarec, st);
    return iarec;
  }
  static void PutArray(int run, const char* field, std::vector<int32_t> values) {
    const Field f = Id(field);
    int n = static_cast<int>(values.size());
    // Writes the values from element 1 on. The tests fill RUN.MEM and RUN.LCS as well as RUN.RES
    // because the two counts decide how many result entries are deleted.
    DEDYIA(JPUT, f.tab, run, f.fld, 1, n, values);
  }
  static bool Exists(const char* field, int iarec) { return QBRECX(iarec, Id(field).tab); }
  static int Runs() {
    int n = 0;
    QBNREC(Id("RUN.NAM").tab, n);
    return n;
  }
  static std::string Proposed() {
    Chars<8> name;
    int st = 0;
    // Returns the field at its full eight characters, so the leading blanks of a proposed name are
    // part of the comparison.
    XSGTXT("RunNam", name.span(), st);
    return std::string(name.view());
  }
  static void Type(std::string_view name) {
    int st = 0;
    XSPTXT("RunNam", name, st);
  }
  // Members are counted from 1 here, and members_ has to be filled before the first use.
  int m(int k) { return members_[static_cast<std::size_t>(k - 1)]; }
  std::vector<int> members_;
  static int Callback(std::string_view action) {
    // Callers expect 0 when the action was carried out and 1 when it was refused; -9 would mean
    // that no status was set.
    int status = -9;
    YCDELU(action, status);
    return status;
  }
};

TEST_F(RunDeleteTest, TheDialogProposesARun) {
  Model(true);
  EXPECT_EQ(Callback("Del+Chk+Upd"), 1);
  EXPECT_EQ(AllLines(), std::vector<std::string>{"No Code Check Results exist."});
  IssuedMessages().clear();
  EXPECT_EQ(Callback("Del+Fcf+Upd"), 1);
  EXPECT_EQ(AllLines(), std::vector<std::string>{"No Fatigue Check Results exist."});

  Put("     R10", "NORSOK", "MEMBER");
  Put("     R20", "STOCHASTIC", "FATIGUE");
  // A second fatigue run makes the choice visible: the fatigue dialog has to skip R10 and then
  // stop at R20, not go on to R30.
  Put("     R30", "TIME HISTORY", "FATIGUE");
  IssuedMessages().clear();
  EXPECT_EQ(Callback("Del+Chk+Upd"), 0);
  EXPECT_EQ(Proposed(), "     R10") << "the first run, whatever its check type";
  EXPECT_EQ(Callback("Del+Fcf+Upd"), 0);
  EXPECT_EQ(Proposed(), "     R20");
  EXPECT_TRUE(IssuedMessages().empty());
}

TEST_F(RunDeleteTest, ACheckRunGoesWithItsResultsAndColumns) {
  Model(true);
  members_ = {AddMember("      M1", {1.0f}), AddMember("      M2", {1.0f})};
  const int yield = Put("      R1", "NPD-NS3472", "YIELD");
  const int punch = Put("      R2", "NPD-NS3472", "PUNCH");
  // YIELD: one CHK record per member and load case (2 by 2).
  std::vector<int32_t> chk;
  for (int k = 0; k < 4; ++k) chk.push_back(AddResult("CHK.NAM"));
  // Belongs to no run's results, so it has to survive the deletion of R1.
  const int other = AddResult("CHK.NAM");
  PutArray(yield, "RUN.MEM", {m(1), m(2)});
  PutArray(yield, "RUN.LCS", {7, 8});
  PutArray(yield, "RUN.RES", chk);
  // PUNCH: two PCH records per member and load case, -1 for none.
  const int p1 = AddResult("PCH.NAM"), p2 = AddResult("PCH.NAM"), keep = AddResult("PCH.NAM");
  PutArray(punch, "RUN.MEM", {m(1)});
  PutArray(punch, "RUN.LCS", {7});
  // One member and one load case give 2 * 1 * 1 = 2 entries to look at: p1 is deleted, -1 is
  // passed over and p2 is never reached.
  PutArray(punch, "RUN.RES", {p1, -1, p2});  // the third entry is beyond 2 * 1 * 1
  // Makes sure there are columns to lose; otherwise the "none" expected after the deletion would
  // prove nothing.
  ASSERT_NE(Columns("      R1"), "none\n");

  Type("R1");  // typed short: right-adjusted before the search
  EXPECT_EQ(Callback("Del+Chk+Acc"), 0);
  for (int32_t r : chk) EXPECT_FALSE(Exists("CHK.NAM", r));
  EXPECT_TRUE(Exists("CHK.NAM", other));
  EXPECT_EQ(Columns("      R1"), "none\n");
  EXPECT_EQ(Runs(), 1);

  Type("      R2");
  EXPECT_EQ(Callback("Del+Run+Acc"), 0);
  EXPECT_FALSE(Exists("PCH.NAM", p1));
  EXPECT_TRUE(Exists("PCH.NAM", p2)) << "beyond the run's own entries";
  EXPECT_TRUE(Exists("PCH.NAM", keep));
  EXPECT_EQ(Runs(), 0);
  EXPECT_TRUE(IssuedMessages().empty());
}

TEST_F(RunDeleteTest, ResultsBeyondTenThousandMembersAreDeletedToo) {
  Model(true);
  const int run = Put("      R1", "API-AISC-WSD", "STABILITY");
  // 10002 members by one load case call for 10002 entries in RUN.RES. The same member number can
  // be repeated because the test depends on the count.
  std::vector<int32_t> members(10002, 1), chk;
  for (int k = 0; k < 10002; ++k) chk.push_back(AddResult("CHK.NAM"));
  PutArray(run, "RUN.MEM", members);
  PutArray(run, "RUN.LCS", {1});
  PutArray(run, "RUN.RES", chk);
  Type("      R1");
  EXPECT_EQ(Callback("Del+Ucf+Acc"), 0);
  int left = -1;
  QBNREC(Id("CHK.NAM").tab, left);
  // The run owned every CHK record in the table, so a single one left behind shows up as a count
  // above 0.
  EXPECT_EQ(left, 0);
}

TEST_F(RunDeleteTest, RefusalsKeepTheRunAndReturnOne) {
  Model(true);
  Put("      R1", "STOCHASTIC", "FATIGUE");
  Put("      R2", "API-AISC-WSD", "EARTHQUAKE");
  struct Case {
    const char* action;
    const char* typed;
    std::vector<std::string> lines;
  };
  // Covers a fatigue run, a check type without deletion, an unknown name and an unknown action
  // code. The loop expects both runs to remain after each, so a refusal must come before anything
  // of the run is removed.
  const std::vector<Case> cases{
      {"Del+Fcf+Acc",
       "R1",
       {"Run R1 holds fatigue check results and is not deleted here.",
        "Use command DELETE RUN to delete it with its results."}},
      {"Del+Chk+Acc", "R2", {"", "Delete of member EARTHQUAKE check results not implemented"}},
      {"Del+Chk+Acc",
       "NOSUCH",
       {"", "The Run Name you have given does not exist. Please try again",
        "If in doubt use command : PRINT RUN to see all existing runs", ""}},
      {"Del+Chk+Hlp", "R1", {"Callback to S/R YCDELU is illegal. Action code:", "Del+Chk+Hlp"}},
  };
  for (const Case& c : cases) {
    IssuedMessages().clear();
    Type(c.typed);
    EXPECT_EQ(Callback(c.action), 1) << c.action << " " << c.typed;
    EXPECT_EQ(AllLines(), c.lines) << c.action << " " << c.typed;
    EXPECT_EQ(Runs(), 2);
  }
  // Without a superelement nothing is looked at.
  SelectDirectory(1);
  IssuedMessages().clear();
  // With the common directory current the update fails before any run is searched for, and the
  // warning is the second line of the output.
  EXPECT_EQ(Callback("Del+Chk+Upd"), 1);
  ASSERT_FALSE(IssuedMessages().empty());
  EXPECT_EQ(AllLines()[1], "WARNING - This database does not contain any superelements.");
}

}  // namespace
}  // namespace korvel::frametest
