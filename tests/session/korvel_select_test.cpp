// SELECT ELEMENTS through the real program in line mode, on the strip
// fixture, the nine-node fixture and the bundled example: the count lines
// of group, box and plane selections, the selection kept in the model file
// over Exit and a reopening, a complement set's count, and the replay of a
// run's journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qb/src/btree.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/objset.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"
#include "tests/session/strip_fixture.h"
#include "tests/session/transfer_fixture.h"

namespace korvel::sessiontest {
namespace {

constexpr const char* kOpen = "FILE OPEN ' ' 'PLATE' VKB\n";
constexpr const char* kTransfer = "FILE TRANSFER 1 'PANEL' 'LOADS' 'Selection'\n";

// "Number of Elements in NAME selection", the dots up to the colon, the
// count.
std::string CountLine(const std::string& name, int count) {
  return "Number of Elements in " + name + " selection" + std::string(8 - name.size() + 13, '.') + ": " +
         std::to_string(count);
}

// The count lines of a run's output, in order.
std::vector<std::string> CountLines(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = out.find("Number of Elements in "); at != std::string::npos;
       at = out.find("Number of Elements in ", at + 1)) {
    lines.push_back(out.substr(at, out.find('\n', at) - at));
  }
  return lines;
}

class Select : public KorvelRun {
 protected:
  std::string FixtureFolder(const std::string& name, const ResultsFileSpec& spec) {
    const std::string folder = Folder(name);
    EXPECT_TRUE(BuildResultsFile(spec, In(folder, "PLATE.VKB")));
    return folder;
  }
  KorvelResult NewModel(const std::string& folder, const std::string& commands) {
    return Run(folder, "SEL", "NEW", std::string(kOpen) + kTransfer + commands + "FILE EXIT\n");
  }
};

TEST_F(Select, GroupBoxAndPlaneOnTheStripFixture) {
  const std::string folder = FixtureFolder("strip", selecttest::StripFixture());
  const KorvelResult r = NewModel(folder,
                                  "SELECT ELEMENTS DEFAULT INCLUDE GROUP 1 4 1\n"
                                  // x 0..3 holds shells 1 to 3 with nodes on the bounds.
                                  "SELECT ELEMENTS DEFAULT ONLY VOLUME 0 3 0 1 0 0\n"
                                  "SELECT ELEMENTS DEFAULT ONLY VOLUME 0 2.999 0 1 0 0\n"
                                  "SELECT ELEMENTS DEFAULT ONLY PLANE 1 2 3 0.01\n"
                                  "SELECT ELEMENTS DEFAULT ( ONLY ALL EXCLUDE GROUP 1 5 1 )\n");
  // The plane of three nodes on one line is refused: the run ends in error.
  ASSERT_EQ(r.code, 2) << r.out << r.err;
  EXPECT_EQ(CountLines(r.out),
            (std::vector<std::string>{CountLine("DEFAULT", 4), CountLine("DEFAULT", 3), CountLine("DEFAULT", 2),
                                      CountLine("DEFAULT", 0), CountLine("DEFAULT", 100), CountLine("DEFAULT", 95)}))
      << r.out;
  EXPECT_TRUE(InOrder(r.out, {CountLine("DEFAULT", 2), "Nodes does Not define a Plane.", CountLine("DEFAULT", 0)}));
  EXPECT_NE(r.out.find("Number of Elements in DEFAULT selection..............: 4"), std::string::npos);
}

TEST_F(Select, GroupOnTheNineNodeFixtureAndTheExample) {
  const std::string folder = FixtureFolder("nine", transfertest::NineNodeFixture());
  // A group up to the largest number walks the model's five elements 11
  // to 15, not the number range, and keeps the step from its first number.
  const KorvelResult r = NewModel(folder,
                                  "SELECT ELEMENTS DEFAULT INCLUDE GROUP 11 14 1\n"
                                  "SELECT ELEMENTS DEFAULT ONLY GROUP 1 2147483647 1\n"
                                  "SELECT ELEMENTS DEFAULT ONLY GROUP 12 2147483647 3\n"
                                  // Boxes over elements of four and eight nodes: the last
                                  // element's nodes are kept past the room the run first
                                  // made (four an element).
                                  "SELECT ELEMENTS DEFAULT ONLY VOLUME 1 2 1 2 -1 1\n"
                                  "SELECT ELEMENTS DEFAULT ONLY VOLUME 0 2 0 2 -1 1\n"
                                  "SELECT ELEMENTS DEFAULT ONLY VOLUME 0 1 0 1 -1 1\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(CountLines(r.out),
            (std::vector<std::string>{CountLine("DEFAULT", 4), CountLine("DEFAULT", 5), CountLine("DEFAULT", 2),
                                      CountLine("DEFAULT", 1), CountLine("DEFAULT", 5), CountLine("DEFAULT", 1)}))
      << r.out;
  // The dialog's lists have their fill routine: none is said to be missing.
  EXPECT_EQ(r.out.find("Unknown: KVCLST("), std::string::npos) << r.out;

#ifdef KORVEL_EXAMPLE_DIR
  // The example's elements are numbered from 5001; nodes 1001..1003 lie on
  // one line.
  const std::string example = Folder("example");
  const std::string commands = std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                               "/' 'PANEL' VKB\n"
                               "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
                               "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n"
                               "SELECT ELEMENTS DEFAULT ONLY PLANE 1001 1002 1003 0.01\n"
                               "SELECT ELEMENTS DEFAULT ONLY GROUP 1 2147483647 1\n"
                               "FILE EXIT\n";
  const KorvelResult e = Run(example, "EXA", "NEW", commands);
  ASSERT_EQ(e.code, 2) << e.out << e.err;  // the refused plane
  EXPECT_TRUE(InOrder(e.out, {CountLine("DEFAULT", 4), "Nodes does Not define a Plane.", CountLine("DEFAULT", 0),
                              CountLine("DEFAULT", 360)}))
      << e.out;
#endif
}

// The set edited last is kept in the model file: reopened, the current
// selection is that set again, and its journal replays to the same counts.
TEST_F(Select, SelectionSurvivesExitAndReopeningAndTheJournalReplays) {
  const std::string folder = FixtureFolder("keep", selecttest::StripFixture());
  const KorvelResult r = NewModel(folder,
                                  "SELECT ELEMENTS DEFAULT INCLUDE GROUP 1 4 1\n"
                                  "SELECT SET ELEMENTS 'MINE' ( ONLY GROUP 20 29 1 EXCLUDE ELEMENT 25 )\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::string> counts{CountLine("DEFAULT", 4), CountLine("MINE", 10), CountLine("MINE", 9)};
  EXPECT_EQ(CountLines(r.out), counts) << r.out;
  const std::string journal = ReadFile(In(folder, "SEL.JNL"));

  const KorvelResult o = Run(folder, "SEL", "OLD",
                             "SELECT ELEMENTS DEFAULT ONLY CURRENT\n"
                             "SELECT SET ELEMENTS 'MINE' ONLY CURRENT\n"
                             "FILE EXIT\n");
  ASSERT_EQ(o.code, 0) << o.out << o.err;
  EXPECT_EQ(CountLines(o.out), (std::vector<std::string>{CountLine("DEFAULT", 4), CountLine("MINE", 9)})) << o.out;

  // The journal of the first run, given to a fresh model, does the same.
  const std::string replay = Folder("replay");
  ASSERT_TRUE(BuildResultsFile(selecttest::StripFixture(), In(replay, "PLATE.VKB")));
  WriteFile(In(replay, "first.jnl"), journal);
  const KorvelResult p = Run(replay, "REP", "NEW", "", "/COMMAND-FILE=first.jnl /FORCED-EXIT=ON");
  ASSERT_EQ(p.code, 0) << p.out << p.err;
  EXPECT_EQ(CountLines(p.out), counts) << p.out;
}

// A command file stops at a selection it cannot serve: the run ends in
// error, the commands after it are not run, and the model keeps the
// selection it had.
TEST_F(Select, UnservedSelectionStopsTheCommandFileAndChangesNothing) {
  const std::string folder = FixtureFolder("unserved", selecttest::StripFixture());
  ASSERT_EQ(NewModel(folder, "SELECT ELEMENTS DEFAULT INCLUDE GROUP 1 4 1\n").code, 0);
  const KorvelResult r = Run(folder, "SEL", "OLD",
                             "SELECT ELEMENTS DEFAULT ONLY PICK\n"
                             "SELECT ELEMENTS DEFAULT ONLY ALL\n"
                             "FILE EXIT\n");
  EXPECT_NE(r.code, 0) << r.out << r.err;
  EXPECT_EQ(CountLines(r.out), std::vector<std::string>{}) << r.out;
  const KorvelResult o = Run(folder, "SEL", "OLD", "SELECT ELEMENTS DEFAULT ONLY CURRENT\nFILE EXIT\n");
  ASSERT_EQ(o.code, 0) << o.out << o.err;
  EXPECT_EQ(CountLines(o.out), (std::vector<std::string>{CountLine("DEFAULT", 4)})) << o.out;
}

// A selection operation the program refuses (an element the model does not
// hold), alone or inside parentheses: the run goes on to its FILE EXIT but
// ends in error. The refused operation inside parentheses leaves the
// journal; the single one stays (its routine may have acted), so the replay
// on a fresh model refuses it again and leaves the same selections.
TEST_F(Select, RefusedOperationEndsTheRunInErrorAndTheJournalReplaysWhatWasDone) {
  const std::string folder = FixtureFolder("refused", selecttest::StripFixture());
  const KorvelResult r = NewModel(folder,
                                  "SELECT ELEMENTS DEFAULT INCLUDE GROUP 1 4 1\n"
                                  "SELECT ELEMENTS DEFAULT INCLUDE ELEMENT 999\n"
                                  "SELECT SET ELEMENTS 'MINE' ( ONLY GROUP 20 29 1 EXCLUDE ELEMENT 998 "
                                  "EXCLUDE ELEMENT 25 )\n");
  EXPECT_EQ(r.code, 2) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out + r.err, {"Element 999 does not exist", "Element 998 does not exist",
                                      "Your KORVEL session is terminated", "A command of this run was refused"}));
  const std::string journal = ReadFile(In(folder, "SEL.JNL"));
  EXPECT_NE(journal.find("INCLUDE ELEMENT 999"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("998"), std::string::npos) << journal;

  const std::string replay = Folder("replay");
  ASSERT_TRUE(BuildResultsFile(selecttest::StripFixture(), In(replay, "PLATE.VKB")));
  WriteFile(In(replay, "first.jnl"), journal);
  const KorvelResult p = Run(replay, "SEL", "NEW", "", "/COMMAND-FILE=first.jnl /FORCED-EXIT=ON");
  EXPECT_EQ(p.code, 2) << p.out << p.err;
  const std::vector<std::string> kept{CountLine("DEFAULT", 4), CountLine("MINE", 9)};
  for (const std::string& f : {folder, replay}) {
    const KorvelResult o = Run(f, "SEL", "OLD",
                               "SELECT ELEMENTS DEFAULT ONLY CURRENT\n"
                               "SELECT SET ELEMENTS 'MINE' ONLY CURRENT\n"
                               "FILE EXIT\n");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_EQ(CountLines(o.out), kept) << o.out;
  }
}

#ifdef KORVEL_EXAMPLE_DIR
// A command given with "#" inside another one, between the DELETE of hot
// spots and its list (with a comment straight after the "#"), and inside
// the parentheses of a selection after an operation, is journalled where
// the session gave it: the journal replayed on a fresh model runs the
// commands in the same order (the nested print comes between the two
// operations of the selection), deletes the same hot spot and leaves the
// same selection.
TEST_F(Select, CommandsNestedInDeleteAndSelectionReplayToTheSameModel) {
  const std::string spot =
      "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK 'Spot' CURRENT-SUPERELEMENT NODE 1001 5001 NODE 1002 5001 NODE 1003 "
      "5002 ENTER COORDINATES 0.1 0.12 0.005 INCLUDE ";
  const std::string first = Folder("first");
  const KorvelResult r = Run(first, "EXA", "NEW",
                             std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                 "/' 'PANEL' VKB\n"
                                 "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n" +
                                 spot + "HS1\n" + spot +
                                 "HS2\n"
                                 "DELETE HOTSPOT # % before the overview\n"
                                 "PRINT RUN-OVERVIEW HOTSPOTS\n"
                                 "( INCLUDE HS1 )\n"
                                 "SELECT ELEMENTS DEFAULT ( INCLUDE GROUP 5001 5004 1 # PRINT RUN-OVERVIEW HOTSPOTS\n"
                                 "EXCLUDE ELEMENT 5002 )\n"
                                 "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // The order of what the session did: the overview of both hot spots, the
  // delete, the first operation, the overview of the one left, the second.
  const std::vector<std::string> order{"Hotspot: HS1", "Hotspot HS1 deleted.", CountLine("DEFAULT", 4), "Hotspot: HS2",
                                       CountLine("DEFAULT", 3)};
  EXPECT_TRUE(InOrder(r.out, {order[0], order[1], order[2], order[3], order[4]})) << r.out;
  const std::string journal = JournalBody(ReadFile(In(first, "EXA.JNL")));
  EXPECT_TRUE(
      InOrder(journal, {"% before the overview", "PRINT RUN-OVERVIEW HOTSPOTS", "DELETE HOTSPOT ( INCLUDE HS1 )",
                        "SELECT ELEMENTS DEFAULT ( INCLUDE GROUP 5001 5004 1\n", "    # PRINT RUN-OVERVIEW HOTSPOTS\n",
                        "EXCLUDE ELEMENT 5002 )"}))
      << journal;
  const std::string replay = Folder("replay");
  const KorvelResult p = Run(replay, "EXA", "NEW", journal + "FILE EXIT\n");
  ASSERT_EQ(p.code, 0) << p.out << p.err;
  EXPECT_TRUE(InOrder(p.out, {order[0], order[1], order[2], order[3], order[4]})) << p.out;
  for (const std::string& f : {first, replay}) {
    SCOPED_TRACE(f);
    const KorvelResult o =
        Run(f, "EXA", "OLD", "PRINT RUN-OVERVIEW HOTSPOTS\nSELECT ELEMENTS DEFAULT ONLY CURRENT\nFILE EXIT\n");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("Hotspot: HS2"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Hotspot: HS1"), std::string::npos) << o.out;
    EXPECT_EQ(CountLines(o.out), std::vector<std::string>{CountLine("DEFAULT", 3)}) << o.out;
  }
}
#endif

// A set the model file keeps as the complement of 5 of the 100 elements
// counts 95.
TEST_F(Select, ComplementSetCountsTheRestOfTheElements) {
  const std::string folder = FixtureFolder("complement", selecttest::StripFixture());
  ASSERT_EQ(NewModel(folder, "").code, 0);
  {
    OpenedModel model(In(folder, "SEL.MOD"));
    ASSERT_EQ(model.status(), 0);
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
    QBDIRO(11, 2, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    // As the program opens the model's directory.
    DMINIT("RESTART");
    D1BINI("RESTART");
    int memTab = 0, memNam = 0, setTab = 0, setNam = 0, kind = 0;
    QBGTID("MEM.NAM", memTab, memNam, kind, ierr);
    ASSERT_EQ(ierr, 0);
    QBGTID("SET.NAM", setTab, setNam, kind, ierr);
    ASSERT_EQ(ierr, 0);
    int set = JNOADR;
    DMNEWS(set);
    Chars<8> name("    MOST");
    int n = 8;
    QBFC1(JPUT, setTab, set, setNam, name.span(), n);
    DMADDT(set, 2, 0, memTab);
    DMSALL(set, 2, 0, memTab);
    for (int e = 1; e <= 5; ++e) {
      int pos = 0, iarec = JNOADR;
      QBKCH1(memTab, memNam, std::string(7, ' ') + std::to_string(e), pos, iarec);
      ASSERT_NE(iarec, JNOADR);
      DMREMO(set, 2, 0, memTab, iarec);
    }
    bool complement = false;
    int objects = 0;
    DMGTYP(set, 2, 0, memTab, complement, objects);
    ASSERT_TRUE(complement);
    ASSERT_EQ(objects, 5);
    QBDIRC(11, 1, ierr);
  }
  // The reopened model reconnects its results file.
  const KorvelResult o = Run(folder, "SEL", "OLD",
                             std::string("SELECT SET ELEMENTS 'MOST' ONLY CURRENT\n") +
                                 "SELECT ELEMENTS DEFAULT ( INCLUDE SET MOST EXCLUDE GROUP 6 8 1 )\n"
                                 "FILE EXIT\n");
  ASSERT_EQ(o.code, 0) << o.out << o.err;
  EXPECT_EQ(CountLines(o.out),
            (std::vector<std::string>{CountLine("MOST", 95), CountLine("DEFAULT", 95), CountLine("DEFAULT", 92)}))
      << o.out;
}

}  // namespace
}  // namespace korvel::sessiontest
