// A whole stochastic fatigue check through the real program in line mode on
// the bundled example: the run completes with its table of the highest
// usage factors, every selected element has its USE record, the journal
// replays to the same usage factors, and they are still there after Exit
// and reopening the model.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

std::string Commands(const std::string& open = std::string("'") + KORVEL_EXAMPLE_DIR + "/' 'PANEL' VKB") {
  return "FILE OPEN " + open +
         "\n"
         "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
         "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
         "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
         "ASSIGN WAVE-STATISTICS 90 YTX-WW\n"
         "RUN FATIGUE-CHECK 'E1' 'End to end' ELEMENT-FATIGUE-CHECK NO\n";
}

// Usage factor of every USE record of MODEL, by member name.
std::map<std::string, float> UsageFactors(const std::string& model) {
  std::map<std::string, float> usage;
  OpenedModel m(model);
  EXPECT_EQ(m.status(), 0);
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
  QBDIRO(11, 2, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  EXPECT_EQ(ierr, 0);
  int tab = 0, mem = 0, rea = 0, kind = 0;
  QBGTID("USE.MEM", tab, mem, kind, ierr);
  EXPECT_EQ(ierr, 0);
  QBGTID("USE.REA", tab, rea, kind, ierr);
  EXPECT_EQ(ierr, 0);
  for (int iarec = JNOADR;;) {
    QBADAD(tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    Chars<8> name;
    int n = 8;
    QBFC1(JGET, tab, iarec, mem, name.span(), n);
    float value = 0.0f;
    QBFR1(JGET, tab, iarec, rea, value);
    // Member names are stored right-adjusted.
    std::string key(name.trimmed());
    key.erase(0, key.find_first_not_of(' '));
    usage[key] = value;
  }
  QBDIRC(11, 1, ierr);
  int dir = 1;
  HBSDIR("INSTALL", dir);
  return usage;
}

class KorvelStochastic : public KorvelRun {};

TEST_F(KorvelStochastic, ARunCompletesAndItsUsageFactorsReplayAndPersist) {
  const std::string first = Folder("first");
  const KorvelResult run = Run(first, "EXA", "NEW", Commands() + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("H I G H E S T  U S A G E  F A C T O R S"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Run E1 completed."), std::string::npos) << run.out;
  const std::map<std::string, float> usage = UsageFactors(In(first, "EXA.MOD"));
  ASSERT_EQ(usage.size(), 4u);
  for (const char* element : {"5001", "5002", "5003", "5004"}) {
    ASSERT_EQ(usage.count(element), 1u) << element;
    EXPECT_GT(usage.at(element), 0.0f) << element;
    // Each element's usage factor is in the printed table.
    EXPECT_NE(run.out.find(std::string("|  ") + element), std::string::npos) << element;
  }

  // The journal replays to the same usage factors.
  const std::string journal = ReadFile(In(first, "EXA.JNL"));
  ASSERT_NE(JournalBody(journal).find("RUN FATIGUE-CHECK"), std::string::npos) << journal;
  const std::string second = Folder("second");
  const KorvelResult replayed = Run(second, "EXA", "NEW", JournalBody(journal) + "FILE EXIT\n");
  ASSERT_EQ(replayed.code, 0) << replayed.out << replayed.err;
  EXPECT_EQ(UsageFactors(In(second, "EXA.MOD")), usage);

  // Reopening the model after Exit keeps them, and the print of the run
  // counts the four elements it checked.
  const KorvelResult reopened =
      Run(first, "EXA", "OLD", "SET PRINT SCREEN PORTRAIT 60 200 './' 'RUN'\nPRINT RUN\nFILE EXIT\n");
  ASSERT_EQ(reopened.code, 0) << reopened.out << reopened.err;
  EXPECT_EQ(UsageFactors(In(first, "EXA.MOD")), usage);
  EXPECT_NE(reopened.out.find("Number of elements checked ........................ : 4"), std::string::npos)
      << reopened.out;
}

// The formatted example without the stresses of internal element 2 (5002)
// for result case 1: a record starts with its name in the first eight
// columns, its continuation lines with blanks there.
void WriteWithoutOneStressRecord(const std::string& path) {
  std::ifstream in(std::string(KORVEL_EXAMPLE_DIR) + "/PANEL.VKT");
  std::ofstream out(path);
  std::string line;
  bool skipping = false;
  while (std::getline(in, line)) {
    if (line.compare(0, 8, "        ") != 0) {
      skipping = false;
      if (line.compare(0, 8, "RVSTRESS") == 0) {
        std::istringstream words(line.substr(8));
        double length = 0, irs = 0, element = 0;
        words >> length >> irs >> element;
        skipping = length > 0 && irs == 1 && element == 2;
      }
    }
    if (!skipping) out << line << '\n';
  }
}

TEST_F(KorvelStochastic, AnElementWithoutItsStressesEndsTheRunWithItsName) {
  const std::string folder = Folder("missing");
  WriteWithoutOneStressRecord(In(folder, "PANEL.VKT"));
  const KorvelResult run = Run(folder, "EXA", "NEW", Commands("'./' 'PANEL' VKT") + "FILE EXIT\n");
  EXPECT_NE(run.out.find("The stresses of element 5002 for result case 1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Run attempt E1 failed!!."), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Run E1 completed."), std::string::npos) << run.out;
  // No usage factor of the element that was not checked.
  EXPECT_EQ(UsageFactors(In(folder, "EXA.MOD")).count("5002"), 0u);
}

#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel::sessiontest
