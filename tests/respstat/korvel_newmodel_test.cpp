// A new model made by the program holds the module's tables, settings and
// common data set, and they come back when the model is opened again.
#include <array>
#include <filesystem>
#include <string>

#include "qb/src/names.h"
#include "respstat/accessors.h"
#include "respstat/dirs.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;
using sessiontest::OpenedModel;

class KorvelNewModel : public sessiontest::KorvelRun {};

bool Resolves(std::string_view name) {
  int tab = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID(Chars<16>(name).view(), tab, fld, kind, ierr);
  return ierr == 0 && tab > 0;
}

std::array<int32_t, 10> Levels() {
  std::array<int32_t, 10> p{};
  int n = 0, ierr = 0;
  HBGEIA("L_T_PROBABILITY", 10, 1, n, p, ierr);
  return p;
}

std::array<float, 10> Periods() {
  std::array<float, 10> p{};
  int n = 0, ierr = 0;
  HBGERA("RETURN PERIOD", 10, 1, n, p, ierr);
  return p;
}

// The probability levels and return periods of the module's menu are free
// lists: typed in parentheses they replace the stored lists, LIST shows
// them, and the journal the run wrote sets the same lists in a new model.
TEST_F(KorvelNewModel, LevelsAndReturnPeriodsAreFreeListsThatReplaceTheStoredOnes) {
  const std::string folder = Folder("lists");
  std::filesystem::copy_file(std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu",
                             In(folder, "respstat.mnu"));
  const std::string menu = "/FORCED-EXIT=ON /MENUFILE=respstat.mnu";
  const KorvelResult r = Run(folder, "M", "NEW",
                             "DEFINE LONG-TERM-PROBABILITIES ( 2 4 6 8 )\n"
                             "DEFINE LONG-TERM-PROBABILITIES ( 3 7 )\n"
                             "DEFINE RETURN-PERIODS ( 1 10 100 )\n"
                             "DEFINE LONG-TERM-PROBABILITIES LIST ..\n"
                             "DEFINE RETURN-PERIODS LIST ..\n"
                             "FILE EXIT\n",
                             menu);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Level\n3\n7\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Period\n1.0\n10.0\n100.0\n"), std::string::npos) << r.out;
  {
    OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(Levels(), (std::array<int32_t, 10>{3, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Periods(), (std::array<float, 10>{1.0f, 10.0f, 100.0f, 0, 0, 0, 0, 0, 0, 0}));
  }
  std::filesystem::copy_file(In(folder, "M.JNL"), In(folder, "replay.jnl"));
  const KorvelResult replay = Run(folder, "R", "NEW", "", menu + " /COMMAND-FILE=replay.jnl");
  ASSERT_EQ(replay.code, 0) << replay.out << replay.err;
  OpenedModel m(In(folder, "R.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(Levels(), (std::array<int32_t, 10>{3, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Periods(), (std::array<float, 10>{1.0f, 10.0f, 100.0f, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(KorvelNewModel, TablesDefaultsAndTheCommonDataSetSurviveExitAndOld) {
  const std::string folder = Folder("m");
  const KorvelResult made = Run(folder, "M", "NEW", "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  {
    OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    for (const char* f : {"SUP.DDS", "BOD.PAR", "TRC.TFD", "2TD.IMA", "MAD.DIM", "SPD.HS", "SPC.DIR", "FAD.PDM"})
      EXPECT_TRUE(Resolves(f)) << f;
    int st = -9;
    GETBDS("COMMON", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(OpenedModel::Int("SCRATCH RIF"), 14);
    EXPECT_EQ(OpenedModel::Text("BODY NAME"), "COMMON");
    EXPECT_EQ(OpenedModel::Text("DISPLAY ID Order"), "First Order");
    EXPECT_EQ(Levels(), (std::array<int32_t, 10>{2, 4, 6, 8, 10, 0, 0, 0, 0, 0}));
    // The user's own levels and a transfer function of the common data set.
    int ierr = 0;
    const std::array<int32_t, 2> mine{3, 5};
    HBPUIA("L_T_PROBABILITY", 2, mine, 1, ierr);
    Chars<16> type("RIGID-MOTION");
    Chars<216> text("Heave");
    int32_t cpx = 1;
    float dep = 0.0f;
    ACCTRC("PUT", "RAO1", type, text, 72, cpx, dep, st);
    std::array<float, 2> frq{0.5f, 1.0f}, re{1.0f, 0.8f}, im{0.0f, 0.1f};
    int n = 2;
    PUTTRD("RAO1", 90.0f, 0.0f, n, frq, re, im, st);
    ASSERT_EQ(st, 0);
  }
  const KorvelResult old = Run(folder, "M", "OLD", "FILE EXIT\n");
  ASSERT_EQ(old.code, 0) << old.out << old.err;
  OpenedModel m(In(folder, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(Levels(), (std::array<int32_t, 10>{3, 5, 6, 8, 10, 0, 0, 0, 0, 0}));
  std::array<float, 201> frq{}, re{}, im{};
  int n = 0, st = -9;
  GETTRD("RAO1", 90.0f, 0.0f, n, frq, re, im, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(im[1], 0.1f);
  // One "COMMON" record only: opening the model again made no other.
  int tab = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID("SUP.NAM", tab, fld, kind, ierr);
  int count = 0;
  QBNREC(tab, count);
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace korvel
