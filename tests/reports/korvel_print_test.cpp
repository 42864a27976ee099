// PRINT FATIGUE-CHECK-RESULTS through the real program by command file on
// the bundled example, after a run whose results this test stored: the
// print file and the CSV file list every element of the run with its usage
// factor and the counts, and hold the same numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <array>
#include <functional>
#include <string_view>
#include <sstream>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "fatigue/userec.h"
#include "qb/src/directory.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "session/kvsession.h"
#include "tests/support/korvel_run.h"
#include "tests/session/model_fields.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

std::string SetupCommands() {
  return std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
         "/' 'PANEL' VKB\n"
         "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n";
}

void PutReal(std::string_view field, int iarec, float v) {
  int tab = 0;
  const int fld = FieldOf(field, tab);
  QBFR1(JPUT, tab, iarec, fld, v);
}

// A fatigue run NAME of the first three elements of the model with the
// usage factors USAGE (0.4, 1.0 and 2.5 unless given); returns their names.
std::vector<std::string> AddRun(const std::string& model, std::string_view runName = "R7",
                                std::array<float, 3> usage = {0.4f, 1.0f, 2.5f}) {
  std::vector<std::string> names;
  OpenedModel m(model);
  EXPECT_EQ(m.status(), 0);
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
  QBDIRO(11, 2, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  EXPECT_EQ(ierr, 0);
  KvSession().dbUnit = 11;
  ResetFatigueEngineState();
  int tab = 0;
  const int irs = FieldOf("RUN.IRS", tab);
  const std::array<int32_t, 1> lengths{451}, fields{irs};
  int run = JNOADR, st = 0;
  QBNEWV(tab, 1, lengths, fields, run, st);
  EXPECT_EQ(st, 0);
  PutText("RUN.NAM", run, std::string(8 - runName.size(), ' ') + std::string(runName), 8);
  PutText("RUN.TXT", run, "Run " + std::string(runName) + " of the bundled example", 72);
  PutText("RUN.TYP", run, "FATIGUE", 16);
  PutText("RUN.CHK", run, "ELEMENT", 8);
  PutText("RUN.FCP", run, "STRS-PNT", 8);
  PutText("RUN.COD", run, "STOCHASTIC", 16);
  PutText("RUN.FCM", run, "Spectral moments", 20);
  PutReal("RUN.DFL", run, 20.0f);
  PutReal("RUN.FLV", run, 1.0f);
  int mtab = 0;
  const int mnam = FieldOf("MEM.NAM", mtab);
  for (int iarec = JNOADR; names.size() < 3;) {
    QBADAD(mtab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    Chars<8> name;
    int n = 8;
    QBFC1(JGET, mtab, iarec, mnam, name.span(), n);
    names.emplace_back(name.view());
  }
  EXPECT_EQ(names.size(), 3u);
  UseAccumulators acc;
  for (std::size_t k = 0; k < names.size(); ++k) {
    UseRecordInput in;
    in.element = names[k];
    in.usage = usage[k];
    in.cycles = 1.0e6f;
    in.checkPoints = "STRS-PNT";
    in.runRecord = run;
    in.snCurve = "USER-C";
    in.kFactors = {1, 1, 1};
    KVUSEW(in, acc);
  }
  float maxu = acc.maxUsage, maxsu = acc.maxSeaUsage;
  KVRWST("MEMBER", run, acc.failures, acc.worstRecord, maxu, maxsu, true);
  ResetFatigueEngineState();
  // The names as the print shows them, left-adjusted.
  for (std::string& n : names) {
    n.erase(0, n.find_first_not_of(' '));
    n.erase(n.find_last_not_of(' ') + 1);
  }
  int dir = 1;
  QBDIRC(11, 2, ierr);
  HBSDIR("INSTALL", dir);
  return names;
}

class KorvelPrint : public KorvelRun {};

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(KorvelPrint, FileAndCsv) {
  const std::string folder = Folder("p");
  const KorvelResult made = Run(folder, "EXA", "NEW", SetupCommands() + "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const std::vector<std::string> names = AddRun(In(folder, "EXA.MOD"));
  ASSERT_EQ(names.size(), 3u);
  // One program run per destination.
  const KorvelResult printed = Run(folder, "EXA", "OLD",
                                   "SET PRINT FILE WIDEANDLONG 60 24 './' 'RES'\nPRINT FATIGUE-CHECK-RESULTS 'R7' FULL "
                                   "ELEMENT WORST-USAGE-FACTOR ALL\nFILE EXIT\n");
  EXPECT_EQ(printed.code, 0) << printed.out << printed.err;
  const KorvelResult csvRun = Run(folder, "EXA", "OLD",
                                  "SET PRINT CSV-FILE WIDEANDLONG 60 24 './' 'RES'\nPRINT FATIGUE-CHECK-RESULTS 'R7' "
                                  "FULL ELEMENT WORST-USAGE-FACTOR ALL\nFILE EXIT\n");
  EXPECT_EQ(csvRun.code, 0) << csvRun.out << csvRun.err;
  const std::string lis = Text(In(folder, "RES.LIS"));
  const std::string csv = Text(In(folder, "RES.csv"));
  for (const std::string& n : names) {
    EXPECT_NE(lis.find(" " + n + " "), std::string::npos) << n;
    EXPECT_NE(csv.find(n), std::string::npos) << n;
  }
  for (const std::string v : {"4.00000E-01", "1.00000E+00", "2.50000E+00"}) {
    EXPECT_NE(lis.find(v), std::string::npos) << v;
    EXPECT_NE(csv.find(v), std::string::npos) << v;
  }
  EXPECT_NE(lis.find("Number of elements printed : 3"), std::string::npos);
  EXPECT_NE(lis.find("Number of elements failed  : 1"), std::string::npos);
  EXPECT_NE(printed.out.find("Element fatigue results printed for run R7"), std::string::npos) << printed.out;
}

// Without runs the run list offers nothing and the batch run fails.
TEST_F(KorvelPrint, NoRunsIsRefused) {
  const std::string folder = Folder("none");
  const KorvelResult r =
      Run(folder, "EXA", "NEW",
          SetupCommands() + "PRINT FATIGUE-CHECK-RESULTS 'R7' FULL ELEMENT WORST-USAGE-FACTOR ALL\nFILE EXIT\n");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("There is nothing to select."), std::string::npos) << r.err;
}

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A named run of two, in the portrait summary layout with a filter; the
// journal of that program run prints the same again.
TEST_F(KorvelPrint, NamedRunLayoutFilterAndReplay) {
  const std::string folder = Folder("named");
  const KorvelResult made = Run(folder, "EXA", "NEW", SetupCommands() + "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const std::vector<std::string> names = AddRun(In(folder, "EXA.MOD"));
  AddRun(In(folder, "EXA.MOD"), "R8", {3.0f, 0.1f, 0.2f});
  // The print goes to the folder the program runs in: a prefix relative to
  // it, as the prefix field holds 72 characters and a scratch folder's full
  // path may be longer.
  const std::string commands =
      "SET PRINT FILE PORTRAIT 60 24 './' 'RES'\n"
      "PRINT FATIGUE-CHECK-RESULTS 'R7' SUMMARY ELEMENT WORST-USAGE-FACTOR ABOVE 1.0\nFILE EXIT\n";
  const KorvelResult printed = Run(folder, "EXA", "OLD", commands);
  ASSERT_EQ(printed.code, 0) << printed.out << printed.err;
  const std::string lis = Text(In(folder, "RES.LIS"));
  EXPECT_NE(lis.find("Run: R7"), std::string::npos);
  EXPECT_NE(lis.find("Usage factor : Above  1.00"), std::string::npos) << lis;
  EXPECT_NE(lis.find("Number of elements printed : 2"), std::string::npos) << lis;
  EXPECT_EQ(lis.find(" " + names[0] + " "), std::string::npos);  // 0.4 is below the filter
  EXPECT_EQ(lis.find("3.00E+00"), std::string::npos);            // R8 is not printed
  const std::string journal = ReadFile(In(folder, "EXA.JNL"));
  ASSERT_NE(JournalBody(journal).find("PRINT FATIGUE-CHECK-RESULTS"), std::string::npos) << journal;
  std::filesystem::remove(In(folder, "RES.LIS"));
  // The journal keeps every program run on the model: replay the last.
  const std::string last = journal.substr(journal.rfind("%% Opened"));
  const KorvelResult replayed = Run(folder, "EXA", "OLD", JournalBody(last) + "FILE EXIT\n");
  ASSERT_EQ(replayed.code, 0) << replayed.err << journal;
  const std::string again = Text(In(folder, "RES.LIS"));
  EXPECT_NE(again.find("Number of elements printed : 2"), std::string::npos) << again;
  EXPECT_EQ(Occurrences(again, "*FAIL"), Occurrences(lis, "*FAIL"));
}

// PRINT RUN and the overview of all sections after two runs, to the print
// file and to the screen.
TEST_F(KorvelPrint, RunsAndOverview) {
  const std::string folder = Folder("ovw");
  // Two of the file's directions carry waves; 30 degrees lies between them
  // without probability.
  const std::string waves =
      "ASSIGN WAVE-DIRECTION-PROBABILITY 0.0 0.5\nASSIGN WAVE-STATISTICS 0.0 YTX-NA\n"
      "ASSIGN WAVE-DIRECTION-PROBABILITY 60.0 0.5\nASSIGN WAVE-STATISTICS 60.0 YTX-NA\n";
  const KorvelResult made = Run(folder, "EXA", "NEW", SetupCommands() + waves + "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  AddRun(In(folder, "EXA.MOD"), "R8", {3.0f, 0.1f, 0.2f});
  AddRun(In(folder, "EXA.MOD"), "R7");
  const std::vector<std::string> wanted = {"Run Name : R7",
                                           "Run Text : Run R7 of the bundled example",
                                           "Run Type : ELEMENT FATIGUE CHECK",
                                           "Run Name : R8",
                                           "Current selection of executed Runs",
                                           "R7        ELEMENTS  Yes     Run R7 of the bundled example",
                                           "Current selection of Hotspots",
                                           "Current selection of elements",
                                           "Current selection of named element sets",
                                           "Elements of set PLATE:\n",
                                           "Number of elements in set = 200",
                                           "* No elements have been selected",
                                           "Current selection of Weld Normal (WN) lines:",
                                           "K-factors (SCFs) of the elements",
                                           "Current setting of wave direction data",
                                           "Current  1   0.0      0.5         YTX-NA      NONE         1 - 156",
                                           "         2   30.0     0.0\n",
                                           "         3   60.0     0.5         YTX-NA      NONE       157 - 312",
                                           "R7       1   0.0      0.5         YTX-NA      NONE         1 - 156",
                                           "         2   60.0     0.5         YTX-NA      NONE       157 - 312",
                                           "Long Term Probability Data of Executed Runs:",
                                           "Material Data of current selection of elements"};
  for (const std::string dest : {"FILE", "SCREEN"}) {
    SCOPED_TRACE(dest);
    const KorvelResult r =
        Run(folder, "EXA", "OLD",
            "SET PRINT " + dest + " PORTRAIT 60 200 './' 'OVW'\nPRINT RUN\nPRINT RUN-OVERVIEW ALL\nFILE EXIT\n");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::string printed = dest == "FILE" ? Text(In(folder, "OVW.LIS")) : r.out;
    for (const std::string& w : wanted) EXPECT_NE(printed.find(w), std::string::npos) << w;
    // R7 before R8: the order of the names, not of the runs.
    EXPECT_LT(printed.find("Run Name : R7"), printed.find("Run Name : R8"));
    EXPECT_NE(r.out.find("Print Run finished"), std::string::npos);
    EXPECT_NE(r.out.find("Print Run Overview All finished"), std::string::npos);
  }
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
