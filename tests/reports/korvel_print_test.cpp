// PRINT FATIGUE-CHECK-RESULTS through the real program by command file on
// the bundled example, after a run whose results this test stored: the
// print file and the CSV file list every element of the run with its usage
// factor and the counts, and hold the same numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
#include "tests/session/korvel_run.h"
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

// A fatigue run R7 of the first three elements of the model with the
// usage factors 0.4, 1.0 and 2.5; returns their names.
std::vector<std::string> AddRun(const std::string& model) {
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
  PutText("RUN.NAM", run, "      R7", 8);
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
  const float usage[3] = {0.4f, 1.0f, 2.5f};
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
  const KorvelResult printed =
      Run(folder, "EXA", "OLD",
          "SET PRINT FILE WIDEANDLONG 60 24 '" + folder + "/' 'RES'\nPRINT FATIGUE-CHECK-RESULTS\nFILE EXIT\n");
  EXPECT_EQ(printed.code, 0) << printed.out << printed.err;
  const KorvelResult csvRun =
      Run(folder, "EXA", "OLD",
          "SET PRINT CSV-FILE WIDEANDLONG 60 24 '" + folder + "/' 'RES'\nPRINT FATIGUE-CHECK-RESULTS\nFILE EXIT\n");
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

// Without runs the print is refused and the batch run fails.
TEST_F(KorvelPrint, NoRunsIsRefused) {
  const std::string folder = Folder("none");
  const KorvelResult r = Run(folder, "EXA", "NEW", SetupCommands() + "PRINT FATIGUE-CHECK-RESULTS\nFILE EXIT\n");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("Run name list is empty"), std::string::npos) << r.out;
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
