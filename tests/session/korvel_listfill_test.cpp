// The filled dialog lists through the real program in line mode, on the
// bundled example (360 four-node shells: the 200 plate shells 0.014 thick,
// the 160 web shells 0.012): SELECT ELEMENTS by element type and by
// thickness, and ASSIGN through the plain S-N curve dialog with its check
// positions; a typed value is checked against the filled list, and each
// run's journal replays to the same model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "qb/src/checks.h"
#include "tests/respstat/access_counts.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR
const std::string kTransfer = std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                              "/' 'PANEL' VKB\n"
                              "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n";

std::vector<std::string> CountLines(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = out.find("Number of Elements in "); at != std::string::npos;
       at = out.find("Number of Elements in ", at + 1)) {
    lines.push_back(out.substr(at, out.find('\n', at) - at));
  }
  return lines;
}

std::string Count(int n) { return "Number of Elements in DEFAULT selection..............: " + std::to_string(n); }

int Field(std::string_view name, int& idtab) {
  int fld = 0, kind = 0, ierr = 0;
  QBGTID(name, idtab, fld, kind, ierr);
  return ierr == 0 ? fld : 0;
}

// The S-N curves of each element's check positions, by element name.
std::map<std::string, std::vector<std::string>> CurvesByElement(const std::string& path) {
  std::map<std::string, std::vector<std::string>> out;
  OpenedModel model(path);
  EXPECT_EQ(model.status(), 0);
  if (model.status() != 0) return out;
  const int ierr = model.OpenDirectory(2);
  EXPECT_EQ(ierr, 0);
  if (ierr != 0) return out;
  int mem = 0, pos = 0;
  const int nam = Field("MEM.NAM", mem), fck = Field("MEM.FCK", mem), snc = Field("POS.SNC", pos);
  for (int iarec = JNOADR;;) {
    QBADAD(mem, JALLNX, iarec);
    if (iarec == JNOADR) break;
    Chars<8> name;
    int n = 8;
    QBFC1(JGET, mem, iarec, nam, name.span(), n);
    int32_t record = 0;
    QBFI1(JGET, mem, iarec, fck, record);
    std::vector<std::string> curves;
    if (record > 0) {
      int na = 0, namax = 0, ns = 0, nsmax = 0;
      QBFLDL(pos, record, snc, na, namax, ns, nsmax);
      std::string all(static_cast<std::size_t>(16 * std::max(na, 0)), ' ');
      int nv = na, nc = 16;
      if (na > 0) QBFCA1(JGET, pos, record, snc, std::span<char>(all), nv, nv, nc, 16);
      for (int k = 0; k < na; ++k) curves.emplace_back(PaddedTrim(std::string_view(all).substr(16 * k, 16)));
    }
    std::string key(name.trimmed());
    key.erase(0, key.find_first_not_of(' '));
    out[key] = curves;
  }
  return out;
}

class KorvelLists : public KorvelRun {
 protected:
  // The journal of FOLDER's model M, given to a new model R in a folder of
  // its own.
  KorvelResult Replay(const std::string& folder, const std::string& name) {
    const std::string replay = Folder(name);
    WriteFile(In(replay, "first.jnl"), ReadFile(In(folder, "M.JNL")));
    return Run(replay, "R", "NEW", "", "/COMMAND-FILE=first.jnl /FORCED-EXIT=ON");
  }
};

TEST_F(KorvelLists, SelectionByElementTypeAndThicknessAndItsJournalReplay) {
  const std::string folder = Folder("select");
  const KorvelResult r = Run(folder, "M", "NEW",
                             kTransfer +
                                 "SELECT ELEMENTS DEFAULT ONLY ELEMENT-TYPE FQUS24\n"
                                 "SELECT ELEMENTS DEFAULT ONLY WITH-THICKNESS 0.014\n"
                                 "SELECT ELEMENTS DEFAULT INCLUDE WITH-THICKNESS 0.012\n"
                                 "SELECT ELEMENTS DEFAULT EXCLUDE WITH-THICKNESS 0.014\n"
                                 "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::string> counts{Count(360), Count(200), Count(360), Count(160)};
  EXPECT_EQ(CountLines(r.out), counts) << r.out;
  // The lists have their routine now: nothing is said to be missing.
  EXPECT_EQ(r.out.find("Unknown: KVCLST("), std::string::npos) << r.out;
  const std::string journal = ReadFile(In(folder, "M.JNL"));
  EXPECT_NE(journal.find("SELECT ELEMENTS DEFAULT ONLY WITH-THICKNESS 0.014"), std::string::npos) << journal;

  const KorvelResult p = Replay(folder, "replay");
  ASSERT_EQ(p.code, 0) << p.out << p.err;
  EXPECT_EQ(CountLines(p.out), counts) << p.out;
}

// The element lists keep what they read from the element and check-position
// records between commands: a curve assigned after the S-N curve list was
// first filled is offered (and selects its elements) in the next dialog.
TEST_F(KorvelLists, CurveListFollowsAnAssignmentMadeAfterItsFirstFill) {
  const KorvelResult r = Run(Folder("refill"), "M", "NEW",
                             kTransfer +
                                 "SELECT ELEMENTS DEFAULT ONLY WITH-SN-CURVE YTXC-I\n"
                                 "ASSIGN SN-CURVE WEBS CHORD-SIDE-1.0000 YTXC-III\n"
                                 "SELECT ELEMENTS DEFAULT ONLY WITH-SN-CURVE YTXC-III\n"
                                 "SELECT ELEMENTS DEFAULT ONLY ELEMENT-TYPE FQUS24\n"
                                 "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(CountLines(r.out), (std::vector<std::string>{Count(360), Count(160), Count(360)})) << r.out;
}

TEST_F(KorvelLists, ValuesOutsideTheFilledListAreRefused) {
  struct Case {
    std::string line, said;
  } cases[] = {
      // The example has no eight-node shells, and no shell 0.02 thick.
      {"SELECT ELEMENTS DEFAULT ONLY ELEMENT-TYPE SCQS28\n", "Input: SCQS28 does not match alternative list"},
      {"SELECT ELEMENTS DEFAULT ONLY WITH-THICKNESS 0.02\n", "Input: 0.02 does not match alternative list"},
      {"ASSIGN SN-CURVE 5001 MIDDLE YTXC-II\n", "Input: MIDDLE does not match alternative list"},
      // The curve comes from the model's curves.
      {"ASSIGN SN-CURVE 5001 CHORD-SIDE-0.0000 NO-SUCH\n", "Input: NO-SUCH does not match alternative list"},
  };
  int k = 0;
  for (const Case& c : cases) {
    const KorvelResult r = Run(Folder("refused" + std::to_string(++k)), "M", "NEW", kTransfer + c.line + "FILE EXIT\n");
    EXPECT_NE(r.code, 0) << c.line;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << c.line << r.out << r.err;
    EXPECT_EQ(CountLines(r.out), std::vector<std::string>{}) << c.line;
  }
}

TEST_F(KorvelLists, CurveThroughThePlainDialogWithItsCheckPositionsAndItsJournalReplay) {
  const std::string folder = Folder("assign");
  const KorvelResult r = Run(folder, "M", "NEW",
                             kTransfer +
                                 "ASSIGN SN-CURVE 5001 BRACE-SIDE-1.0000 YTXC-II\n"
                                 "ASSIGN SN-CURVE WEBS CHORD-SIDE-1.0000 YTXC-III\n"
                                 "CREATE SN-CURVE 'U1' USER 'Own' 3 100 7 DEFAULT-TAIL\n"
                                 "ASSIGN SN-CURVE 5002 CHORD-SIDE-0.0000 U1\n"
                                 "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // Each assignment is made and reported once, although the curve's own
  // accept and the dialog's both reach the callback.
  EXPECT_TRUE(InOrder(r.out, {"SN curve YTXC-II assigned to element. 5001.", "SN curve YTXC-III assigned to",
                              "SN curve U1 assigned to element. 5002."}))
      << r.out;
  for (const char* said : {"assigned to element. 5001.", "SN curve YTXC-III assigned to"}) {
    EXPECT_EQ(r.out.find(said, r.out.find(said) + 1), std::string::npos) << said << r.out;
  }
  const auto curves = CurvesByElement(In(folder, "M.MOD"));
  ASSERT_EQ(curves.size(), 360u);
  // Element 5001 carries YTXC-II at every position; every web element
  // YTXC-III; another plate element keeps the default.
  ASSERT_FALSE(curves.at("5001").empty());
  for (const std::string& c : curves.at("5001")) EXPECT_EQ(c, "YTXC-II");
  int webs = 0, others = 0;
  for (const auto& [name, list] : curves) {
    if (list.empty() || name == "5001") continue;
    if (list.front() == "YTXC-III") ++webs;
    else if (list.front() == "YTXC-I") ++others;
  }
  EXPECT_EQ(webs, 160);
  EXPECT_EQ(others, 198);
  for (const std::string& c : curves.at("5002")) EXPECT_EQ(c, "U1");

  const KorvelResult p = Replay(folder, "replay");
  ASSERT_EQ(p.code, 0) << p.out << p.err;
  EXPECT_EQ(CurvesByElement(In(Folder("replay"), "R.MOD")), curves);
}

// The element type, material and S-N curve lists of the element selection
// wait in line mode until a command matches a value in them, and what
// their first fill reads is counted as the dialog opens all the same: the
// access counts of the element and check-position tables are those of a
// build that filled every list of the dialog as it opened (its model file
// the same as these, byte for byte apart from the dates), whether a list
// is first needed by the first command, by a later one, after a write, by
// a "?" or never; and each command sees its list filled.
TEST_F(KorvelLists, ListsWaitingForTheirFirstUseCountAsIfFilledAtOnce) {
  struct Case {
    const char* what;
    std::string commands;
    std::vector<std::string> counts;  // the selections' element counts said
    std::string listed;               // entries a "?" lists ("" for none)
    long mem, pos, mat;               // the access counts of the element, check-position and material tables
  };
  const std::string group = "SELECT ELEMENTS DEFAULT ONLY GROUP 5001 5004 1\n";
  const std::vector<Case> cases{
      {"no list needed", group + group, {Count(4), Count(4)}, "", 6840, 370, 16},
      {"type first",
       "SELECT ELEMENTS DEFAULT ONLY ELEMENT-TYPE FQUS24\n" + group,
       {Count(360), Count(4)},
       "",
       7200,
       370,
       16},
      {"type later",
       group + "SELECT ELEMENTS DEFAULT ONLY ELEMENT-TYPE FQUS24\n",
       {Count(4), Count(360)},
       "",
       7200,
       370,
       16},
      {"material later",
       group + "SELECT ELEMENTS DEFAULT ONLY WITH-MATERIAL 2\n" + group,
       {Count(4), Count(160), Count(4)},
       "",
       7560,
       370,
       17},
      {"curve later",
       group + "SELECT ELEMENTS DEFAULT ONLY WITH-SN-CURVE YTXC-I\n",
       {Count(4), Count(360)},
       "",
       7200,
       730,
       16},
      {"curve after a write",
       group + "ASSIGN SN-CURVE WEBS CHORD-SIDE-1.0000 YTXC-III\n" + group +
           "SELECT ELEMENTS DEFAULT ONLY WITH-SN-CURVE YTXC-III\nSELECT ELEMENTS DEFAULT ONLY ELEMENT-TYPE FQUS24\n",
       {Count(4), Count(4), Count(160), Count(360)},
       "",
       8927,
       751,
       16},
      {"listed", group + "SELECT ELEMENTS DEFAULT ONLY WITH-MATERIAL ?\n", {Count(4)}, "     1   2   ", 6480, 370, 16},
      // The thickness list reads the results file: its reading cursors
      // are left as the walk leaves them.
      {"thickness first",
       "SELECT ELEMENTS DEFAULT ONLY WITH-THICKNESS 0.014\n" + group,
       {Count(200), Count(4)},
       "",
       6680,
       370,
       16},
      {"thickness later",
       group + "SELECT ELEMENTS DEFAULT ONLY WITH-THICKNESS 0.012\n" + group,
       {Count(4), Count(160), Count(4)},
       "",
       7000,
       370,
       16},
      {"thickness listed",
       group + "SELECT ELEMENTS DEFAULT ONLY WITH-THICKNESS ?\n",
       {Count(4)},
       "     0.012   0.014   ",
       6480,
       370,
       16},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder("wait" + std::to_string(++n));
    const bool asks = !c.listed.empty();
    const KorvelResult r = Run(folder, "M", "NEW", kTransfer + c.commands + (asks ? "" : "FILE EXIT\n"));
    if (!asks) {
      ASSERT_EQ(r.code, 0) << r.out << r.err;
    }
    EXPECT_EQ(CountLines(r.out), c.counts) << r.out;
    EXPECT_EQ(r.out.find("does not match alternative list"), std::string::npos) << r.out;
    if (asks) {
      const std::size_t at = r.out.find("?\n  or\n");
      ASSERT_NE(at, std::string::npos) << r.out;
      const std::size_t from = at + 7;
      EXPECT_EQ(r.out.substr(from, r.out.find('\n', from) - from), c.listed) << r.out;
    }
    // The counts of the superelement's directory, where the elements are.
    OpenedModel model(In(folder, "M.MOD"));
    ASSERT_EQ(model.status(), 0);
    ASSERT_EQ(model.OpenDirectory(2), 0);
    const std::map<std::string, long> counts = respstat::AccessCounts();
    EXPECT_EQ(counts.count("MEM") != 0 ? counts.at("MEM") : -1, c.mem);
    EXPECT_EQ(counts.count("POS") != 0 ? counts.at("POS") : -1, c.pos);
    EXPECT_EQ(counts.count("MAT") != 0 ? counts.at("MAT") : -1, c.mat);
  }
}

#ifdef KORVEL_RESGEN
// The S-N curve list of a model of more elements than the list reads check
// positions at a time (800 shells of a generated grid): a curve assigned to
// a band of every row, so that both names occur in every batch of records,
// is offered beside the default once each, with no other entry.
TEST_F(KorvelLists, CurveListOfALargeModelOffersEachNameOnce) {
  const std::string folder = Folder("large");
  ASSERT_EQ(
      std::system(("cd \"" + folder + "\" && \"" KORVEL_RESGEN "\" --grid 40 20 GRID.VKB > gen.txt 2>&1").c_str()), 0);
  const KorvelResult r = Run(folder, "M", "NEW",
                             "FILE OPEN ' ' 'GRID' VKB\n"
                             "FILE TRANSFER 1 'GRID' 'LOADS' 'Grid'\n"
                             "SELECT ELEMENTS DEFAULT ONLY VOLUME 0 1 0 2 -1 1\n"
                             "ASSIGN SN-CURVE CURRENT CHORD-SIDE-1.0000 YTXC-III\n"
                             "SELECT ELEMENTS DEFAULT ONLY WITH-SN-CURVE YTXC-III\n"
                             "SELECT ELEMENTS DEFAULT ONLY WITH-SN-CURVE ?\n");
  EXPECT_EQ(CountLines(r.out), (std::vector<std::string>{Count(200), Count(200)})) << r.out;
  // The entries are written 11 characters each after the line's indent.
  const std::size_t asked = r.out.find("WITH-SN-CURVE ?\n  or\n");
  ASSERT_NE(asked, std::string::npos) << r.out;
  const std::size_t from = r.out.find("  or\n", asked) + 5;
  EXPECT_EQ(r.out.substr(from, r.out.find('\n', from) - from), "     YTXC-III   YTXC-I     ") << r.out;
}
#endif

#endif

}  // namespace
}  // namespace korvel::sessiontest
