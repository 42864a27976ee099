// The CREATE and CHANGE callbacks: name checks, lists, dialog defaults,
// refused codes and computations not in this program.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "qb/src/qbint.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/dirs.h"
#include "respstat/matrices.h"
#include "tests/respstat/access_counts.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/aivalue.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

// These tests play the part of the CREATE and CHANGE dialogs. A test puts values under the
// dialog's keys with the XSP routines, calls KCCREF or KCCHAF with an action code, and then reads
// the status, the values put back under the keys and the messages issued. The order matters,
// because an update action can overwrite what was entered before it. The dialog values and the
// table of computations are shared by the whole program, so the fixture clears them before each
// test.
class CallbackTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    XSRSET();
    KvResponseComputations() = {};
  }
  // The computations are cleared here as well, so that a lambda registered by one test cannot be
  // called by tests of another fixture.
  void TearDown() override {
    KvResponseComputations() = {};
    RsTest::TearDown();
  }
  // A missing value counts as 0, so the tests need not tell a callback that never set the key from
  // one that set it to 0.
  static int NewTry() {
    int32_t v = 0;
    int st = 0;
    XSGINT("XS New Try", v, st);
    return st == 0 ? v : 0;
  }
  // The list comes as one block of fixed-width texts without separators: entry i starts at i * len
  // and is padded with blanks. There is room for 100 entries. A key that leaves n at 0 gives an
  // empty list.
  static std::vector<std::string> Texts(std::string_view key, int len = 72) {
    std::vector<char> buf(static_cast<std::size_t>(100 * len), ' ');
    int32_t n = 0;
    int st = 0;
    XSGTVC(key, buf, 100, n, st, len);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(PaddedTrim(std::string_view(buf.data() + i * len, len)));
    return out;
  }
  // A key without a choice gives a text of its own, so a failed comparison shows that nothing was
  // set.
  static std::string Alt(std::string_view key) {
    Chars<40> t;
    int st = 0;
    XSGALT(key, t, st);
    return st == 0 ? t.str() : "<none>";
  }
  static int Valid(std::string_view key) { return WxAiGetValidate(std::string(key)); }
};

// Makes a control row without data rows, which is enough for name checks and lists. The status is
// not checked, so a failed store shows only in what the test expects later.
void Transfer(std::string_view name, std::string_view type) {
  Chars<16> t(type);
  Chars<216> text;
  int32_t cpx = 1;
  float dep = 0.0f;
  int st = 0;
  ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
}

TEST_F(CallbackTest, ATakenNameIsRefusedAndTheDialogKeptForANewTry) {
  Transfer("RAO1", "RIGID-MOTION");
  int st = -9;
  XSPTXT("Name", "RAO2", st);
  KCCREF("Cre+RVa+Nam+Acc", st);
  EXPECT_EQ(st, 0);
  // A free name leaves the flag at 0, so the 1 after the second call comes from the refusal.
  EXPECT_EQ(NewTry(), 0);
  XSPTXT("Name", "RAO1", st);
  KCCREF("Cre+RVa+Nam+Acc", st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(NewTry(), 1);
  EXPECT_TRUE(Issued("Response variable RAO1     already exists", 2));
  // In a body directory the common directory's points are found, and the
  // body's directory is current again afterwards.
  AddBody(3, "HULL");
  Select(3);
  XSPTXT("Name", "RAO1", st);
  // Names need to be unique only within one data set, so RAO1 is free in body 3 although the
  // common directory has it.
  KCCREF("Cre+RVa+Nam+Acc", st);
  EXPECT_EQ(st, 0) << "RAO1 is a variable of the common data set";
  EXPECT_EQ(CurrentDirectory(), 3);
}

// A kept directory is current again when it goes, whatever was selected
// meanwhile; the directory it was given is current while it lives. Where
// the directory is current already it is not selected again: a selection
// makes the database forget what it keeps of its look-ups.
TEST_F(CallbackTest, AKeptDirectoryIsCurrentAgainAndSelectsOnlyWhereAnotherIsCurrent) {
  AddBody(3, "HULL");
  struct Case {
    int start, given, selected, inside;  // given, selected: 0 for none
    bool selects;                        // whether any directory is selected
  };
  // In {3, 1, 3} the object selects 1, the test selects 3 again, and nothing is left to restore at
  // the end, yet the epoch has moved. In {1, 1, 3} the object selects nothing when made but has to
  // go back from 3 to 1 when it goes.
  const Case cases[] = {
      {3, 0, 0, 3, false}, {1, 1, 0, 1, false}, {3, 0, 1, 1, true},
      {3, 1, 0, 1, true},  {1, 1, 3, 3, true},  {3, 1, 3, 3, true},
  };
  for (const Case& c : cases) {
    Select(c.start);
    // Read after the starting directory is selected, so that this selection is not counted.
    const uint64_t epoch = qb::Area().epoch;
    {
      // The optional lets either constructor be chosen at run time while the object still lives to
      // the end of this block, where it restores the directory.
      std::optional<RsKeptDirectory> kept;
      if (c.given == 0) {
        kept.emplace();
      } else {
        kept.emplace(c.given);
      }
      EXPECT_TRUE(kept->ok());
      if (c.selected != 0) Select(c.selected);
      EXPECT_EQ(CurrentDirectory(), c.inside) << c.start << " " << c.given << " " << c.selected;
    }
    EXPECT_EQ(CurrentDirectory(), c.start) << c.start << " " << c.given << " " << c.selected;
    // The epoch moves with a selection, so an unchanged value proves that none took place, neither
    // when the object was made nor when it went.
    EXPECT_EQ(qb::Area().epoch != epoch, c.selects) << c.start << " " << c.given << " " << c.selected;
  }
}

TEST_F(CallbackTest, AnIllegalCodeIsReportedWithTheCodeItself) {
  // The codes are wrong in different places: an unknown field, an unknown object, and an unknown
  // field in a CHANGE code. Each must be caught by the routine it is given to.
  for (const char* code : {"Cre+RVa+XYZ+Fil", "Cre+Foo+Nam+Acc", "Cha+RVa+Foo+Fil"}) {
    IssuedMessages().clear();
    int st = -9;
    // The second letter tells the two commands apart: r in Cre, h in Cha.
    if (code[1] == 'r') {
      KCCREF(code, st);
    } else {
      KCCHAF(code, st);
    }
    EXPECT_EQ(st, 1) << code;
    ASSERT_EQ(IssuedMessages().size(), 1u) << code;
    const std::string routine = code[1] == 'r' ? "KCCREF" : "KCCHAF";
    EXPECT_EQ(IssuedMessages()[0].lines,
              (std::vector<std::string>{"Callback to S/R " + routine + " is illegal. Action code:", code}));
    EXPECT_GE(IssuedMessages()[0].severity, 2);
  }
}

// A list filled again while its table is not written gives the names it
// gave, and counts the accesses its reading counted; a row made since is
// listed, as a reading lists it.
TEST_F(CallbackTest, AListFilledAgainGivesAndCountsWhatItsReadingDidUntilARowIsMade) {
  Transfer("SEC2", "SECTIONAL-FORCE");
  Transfer("RAO1", "RIGID-MOTION");
  struct Fill {
    std::vector<std::string> names;
    std::map<std::string, long> rise;
  };
  // Fills the list once and gives the names together with the rise in access counts it caused.
  // Tables whose count did not change are left out, so two rises are equal only if the same tables
  // rose by the same amounts.
  const auto fill = [this] {
    const auto before = respstat::AccessCounts();
    int st = -9;
    KCCREF("Cre+RSp+RNm+Fil", st);
    EXPECT_EQ(st, 0);
    Fill f{Texts("ResNam"), {}};
    for (const auto& [table, n] : respstat::AccessCounts())
      if (n != before.at(table)) f.rise[table] = n - before.at(table);
    return f;
  };
  // The three calls run from left to right, so the first is the reading and the other two repeat
  // it with the table unchanged.
  const Fill read = fill(), kept = fill(), again = fill();
  EXPECT_EQ(read.names, (std::vector<std::string>{"RAO1", "SEC2"}));
  ASSERT_FALSE(read.rise.empty());
  EXPECT_EQ(kept.names, read.names);
  EXPECT_EQ(kept.rise, read.rise);
  EXPECT_EQ(again.rise, read.rise);
  Transfer("RAO3", "RIGID-MOTION");
  // The new row must make the kept list invalid. If it did not, RAO3 would be missing here;
  // keptAfter then shows that the new list is kept in its turn.
  const Fill made = fill(), keptAfter = fill();
  EXPECT_EQ(made.names, (std::vector<std::string>{"RAO1", "RAO3", "SEC2"}));
  EXPECT_EQ(keptAfter.names, made.names);
  EXPECT_EQ(keptAfter.rise, made.rise);
}

TEST_F(CallbackTest, ListsAreFilledAndASpreadingListIsNeverEmpty) {
  int st = -9;
  KCCREF("Cre+RSp+Spr+Fil", st);
  EXPECT_EQ(st, 0);
  // With no spreading function stored the list still gets one entry, NONE. An empty list of
  // response variables, by contrast, is refused below with a message and a new try.
  EXPECT_EQ(Texts("WavSpr"), (std::vector<std::string>{"NONE"}));
  KCCREF("Cre+RSp+RNm+Fil", st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(NewTry(), 1);
  EXPECT_TRUE(Issued("No response variables exist", 2));
  Transfer("SEC10", "SECTIONAL-FORCE");
  Transfer("SEC2", "SECTIONAL-FORCE");
  Transfer("RAO1", "RIGID-MOTION");
  KCCREF("Cre+RSp+RNm+Fil", st);
  EXPECT_EQ(st, 0);
  // Numbers in names are sorted by value: SEC2 comes before SEC10, where a comparison by character
  // would put SEC10 first. The order of creation plays no part.
  EXPECT_EQ(Texts("ResNam"), (std::vector<std::string>{"RAO1", "SEC2", "SEC10"}));
  // The wave directions of the common directory, in degrees.
  Chars<72> text("Head seas");
  Chars<8> sta("NONE");
  float prb = 0.5f;
  ACCFWD("PUT", 180.0f, text, prb, sta, st);
  KCCREF("Cre+LTR+Di2+Fil", st);
  EXPECT_EQ(st, 0);
  std::array<float, 4> dirs{};
  int32_t n = 0;
  XSGRVC("WavDi2", dirs, 4, n, st);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(dirs[0], 180.0f, 0.01f);
}

TEST_F(CallbackTest, ResponseVariableDefaultsFollowWhatTheDataSetHolds) {
  int st = -9;
  KCCREF("Cre+RVa+Upd", st);
  EXPECT_EQ(st, 0);
  // The default moves from User Specified to General Combination once a variable exists. A
  // rigid-body motion alone does not move it further.
  EXPECT_EQ(Alt("RType"), "User Specified");
  Transfer("GEN1", "GENERAL-RESPONSE");
  KCCREF("Cre+RVa+Upd", st);
  EXPECT_EQ(Alt("RType"), "General Combination");
  Transfer("RAO1", "RIGID-MOTION");
  KCCREF("Cre+RVa+Upd", st);
  EXPECT_EQ(Alt("RType"), "General Combination") << "no specific point yet";
  // The long-term dialog needs response variables or specific points.
  AddBody(3, "EMPTY");
  Select(3);
  KCCREF("Cre+LTR+Upd", st);
  // The two variables made above belong to the common directory and do not count for the empty
  // body 3. The specific point dialog needs neither and opens all the same.
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("Cannot create long term response.", 2));
  KCCREF("Cre+SPP+Upd", st);
  EXPECT_EQ(st, 0);
}

TEST_F(CallbackTest, AnAcceptedDialogGoesToItsComputationOrSaysItIsNotAvailable) {
  int st = -9;
  KCCREF("Cre+STR+Acc", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("(CRESTR)", 2));
  EXPECT_TRUE(Issued("not available", 2));
  // Static, so that the lambda can write to it without a capture; the same holds for mode below.
  static std::string seen;
  KvResponseComputations().CRESTR = [](std::string_view action, int& status) {
    seen = std::string(PaddedTrim(action));
    status = 0;
  };
  KCCREF("Cre+STR+Acc", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(seen, "Cre+STR+Acc");
  // A wave spectrum: the type and range choose the computation.
  static int mode = 0;
  KvResponseComputations().CREPMS = [](int m, int& status) {
    mode = m;
    status = 0;
  };
  XSPALT("SpcTyp", "Pierson", st);
  XSPALT("PSFR", "Scatter", st);
  KCCREF("Cre+WSP+Acc", st);
  EXPECT_EQ(st, 0);
  // Pierson together with a scatter range must reach CREPMS with mode 2.
  EXPECT_EQ(mode, 2);
  XSPALT("SpcTyp", "Bretschneider", st);
  KCCREF("Cre+WSP+Acc", st);
  // CREPMS is still registered and would have set the status to 0, so a status of 1 shows that it
  // is not used for another spectrum type.
  EXPECT_EQ(st, 1);
}

TEST_F(CallbackTest, TheResponseVariableDialogShowsTheFirstRowAndMarksTheFroudeNumber) {
  int st = -9;
  KCCHAF("Cha+RVa+Upd", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("The CHANGE command is terminated", 2));
  struct Case {
    float froude;
    int dialogMark, nameMark;
  };
  // The second pass adds AAA1 to the same model. It is made later but sorts before RAO1, so it is
  // the variable the dialog opens on.
  for (const Case& c : {Case{0.0f, 0, 0}, Case{0.2f, -1, 0}}) {
    // The dialog opens on the first variable: RAO1, then AAA1.
    const std::string name = c.froude == 0.0f ? "RAO1" : "AAA1";
    XSRSET();
    Transfer(name, "RIGID-MOTION");
    std::array<float, 2> frq{0.5f, 1.0f}, re{1.0f, 2.0f}, im{0.0f, 0.5f};
    int n = 2;
    PUTTRD(name, 30.0f, c.froude, n, frq, re, im, st);
    // The real and imaginary parts are swapped for the second direction, so the second real value
    // tells the rows apart: 2.0 at 30 degrees, 0.5 at 60.
    PUTTRD(name, 60.0f, c.froude, n, frq, im, re, st);
    KCCHAF("Cha+RVa+Upd", st);
    EXPECT_EQ(st, 0) << c.froude;
    EXPECT_EQ(Valid("Froud"), c.dialogMark) << c.froude;
    std::array<float, 4> got{};
    int32_t k = 0;
    XSGRVC("RPart", got, 4, k, st);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(got[1], 2.0f) << "the first direction's row";
    // The direction list holds both directions.
    KCCHAF("Cha+RVa+Dir+Fil", st);
    EXPECT_EQ(st, 0);
    std::array<float, 4> dirs{};
    XSGRVC("WavDir", dirs, 4, k, st);
    EXPECT_EQ(k, 2);
    EXPECT_NEAR(dirs[1], 60.0f, 1e-3);
    // Clears the mark that the dialog's opening may have left on Froud. Without this the check
    // after the name update could see the old -1 instead of what that update does.
    XSRSET();
    XSPTXT("Name", name, st);
    KCCHAF("Cha+RVa+Nam+Upd", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Valid("Froud"), c.nameMark) << c.froude;
    // A chosen direction shows its own row.
    XSPREA("WavDir", 60.0f, st);
    KCCHAF("Cha+RVa+Dir+Upd", st);
    EXPECT_EQ(st, 0);
    XSGRVC("RPart", got, 4, k, st);
    EXPECT_EQ(got[1], 0.5f);
  }
}

TEST_F(CallbackTest, AMatrixElementIsChangedInTheCurrentDataSet) {
  Chars<144> text;
  std::array<float, 8> par{};
  int npar = 0, st = -9;
  ACCMAC("PUT", "", "RESTORIN", text, 72, npar, par, st);
  std::array<float, 36> a{};
  // Each element holds its own index, with the rows running fastest: row r, column c is at (r - 1)
  // + 6 * (c - 1).
  for (int k = 0; k < 36; ++k) a[static_cast<std::size_t>(k)] = static_cast<float>(k);
  PUTMAD("", "RESTORIN", 0.0f, 6, 6, a, st);
  XSPALT("MatTyp", "Restoring", st);
  XSPINT("RElem", 23, st);
  XSPREA("RVal", -5.0f, st);
  KCCHAF("Cha+Mat+Upd", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Valid("Body"), 0);
  // Choosing element 23 shows its value and the restoring matrix.
  XSPINT("RElem", 23, st);
  KCCHAF("Cha+Mat+REl+Upd", st);
  EXPECT_EQ(st, 0);
  float shown = 0.0f;
  XSGREA("RVal", shown, st);
  // Element 23 is row 2, column 3, at index 1 + 2 * 6 = 13, and so holds 13. Choosing the element
  // replaced the -5 entered before it, which is why the new value is entered again before the
  // dialog is accepted.
  EXPECT_EQ(shown, 13.0f);
  EXPECT_EQ(Alt("MatTyp"), "Restoring");
  XSPREA("RVal", -5.0f, st);
  KCCHAF("Cha+Mat+Acc", st);
  EXPECT_EQ(st, 0);
  int nr = 6, nc = 6;
  GETMAD("", "RESTORIN", 0.0f, nr, nc, a, st);
  EXPECT_EQ(a[1 + 2 * 6], -5.0f) << "row 2, column 3";
  // Element 32, at index 2 + 1 * 6 = 8, is the one that would change if row and column were mixed
  // up. It also shows that the change is not mirrored across the diagonal.
  EXPECT_EQ(a[2 + 1 * 6], 8.0f) << "row 3, column 2 unchanged";
}

}  // namespace
}  // namespace korvel::rstest
