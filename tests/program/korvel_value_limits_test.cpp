// Values checked where they enter the main menu, through the shipped
// program: an S-N curve whose cycles reach beyond what can be computed and
// drawn is not created; a display of one left in an older model is refused
// with a message instead of stopping the program in the graphics library;
// a blank plot file name is refused.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

class KorvelValueLimits : public KorvelRun {
 protected:
  static bool Has(const KorvelResult& r, const std::string& text) {
    return (r.out + r.err).find(text) != std::string::npos;
  }
};

TEST_F(KorvelValueLimits, AnSnCurveBeyondTheLimitsIsNotCreatedAndTheFileStops) {
  const std::string folder = Folder("sn");
  // log N = 300 gives cycles of 1E+300; the curve after it is not made.
  const KorvelResult r = Run(folder, "M", "NEW",
                             "CREATE SN-CURVE 'U1' USER 'One' 3 100 300 HORISONTAL-TAIL\n"
                             "CREATE SN-CURVE 'U2' USER 'One' 3 100 7 HORISONTAL-TAIL\nFILE EXIT\n");
  EXPECT_TRUE(InOrder(r.out, {"The value of the number of cycles N of the curve = Infinity",
                              "is not a finite number of at most 1.0E+30 in size.", "SN-curve U1 is NOT created"}));
  EXPECT_TRUE(Has(r, "Line 1 of the command file cmd.jnl was refused")) << r.out;
  EXPECT_FALSE(Has(r, "SN-curve U2 created")) << r.out;
  EXPECT_NE(r.code, 0);

  // An ordinary curve is made and displayed, and the session ends normally.
  const std::string ok = Folder("ok");
  const KorvelResult d = Run(ok, "M", "NEW",
                             "CREATE SN-CURVE 'U2' USER 'One' 3 100 7 HORISONTAL-TAIL\nDISPLAY SN-CURVE 'U2'\n"
                             "FILE EXIT\n");
  EXPECT_EQ(d.code, 0) << d.out << d.err;
  EXPECT_TRUE(Has(d, "SN-curve U2 created")) << d.out;
  EXPECT_TRUE(Has(d, "Your KORVEL session is terminated")) << d.out;
}

// The other functions of the main menu take the same limit.
TEST_F(KorvelValueLimits, SpreadingFunctionsAndWaveStatisticsBeyondTheLimitsAreNotCreated) {
  struct Case {
    std::string line, message;
  };
  const Case cases[] = {
      {"CREATE WAVE-SPREADING-FUNCTION 'USR' 'User' USER-DEFINED ( 30 1e37 -30 2 )", "The value of a weight = 1E+37"},
      {"CREATE WAVE-SPREADING-FUNCTION 'USR' 'User' USER-DEFINED ( 3e38 1 -30 2 )", "The value of a direction = 3E+38"},
  };
  int run = 0;
  for (const Case& c : cases) {
    const std::string folder = Folder("f" + std::to_string(++run));
    const KorvelResult r = Run(folder, "M", "NEW", c.line + "\nFILE EXIT\n");
    EXPECT_TRUE(InOrder(r.out, {c.message, "is not a finite number of at most 1.0E+30 in size."})) << c.line;
    EXPECT_TRUE(Has(r, "Line 1 of the command file cmd.jnl was refused")) << c.line << r.out;
    EXPECT_NE(r.code, 0) << c.line;
  }
}

// A model made before the check holds a curve of log N = 300: its display
// is refused with a message, the command file stops with an error, and the
// program ends on its own terms (no stop of the graphics library).
TEST_F(KorvelValueLimits, ADisplayOfAnOldCurveBeyondTheLimitsIsRefused) {
  const std::string folder = Folder("old");
  const KorvelResult made =
      Run(folder, "M", "NEW", "CREATE SN-CURVE 'U2' USER 'One' 3 100 7 HORISONTAL-TAIL\nFILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  {
    OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    int iddir = 0, iarec = 0, st = 0;
    KVCADR("SNC", "U2", iddir, iarec, st);
    ASSERT_EQ(st, 0);
    int tab = 0, fld = 0, kind = 0, ierr = 0;
    QBGTID("SNC.PAR", tab, fld, kind, ierr);
    ASSERT_EQ(ierr, 0);
    std::array<float, 10> par{};
    int n = 10;
    QBFRA1(JGET, tab, iarec, fld, par, 10, n);
    par[2] = 300.0f;  // logN0
    par[3] = 306.0f;  // logA0
    QBFRA1(JPUT, tab, iarec, fld, par, 10, n);
  }
  const KorvelResult r =
      Run(folder, "M", "OLD", "DISPLAY SN-CURVE 'U2'\nPRINT SN-CURVE 'U2'\nFILE EXIT\n", "/FORCED-EXIT=ON");
  EXPECT_TRUE(InOrder(r.out, {"DISPLAY SN-CURVE 'U2'", "is not a finite number of at most 1.0E+30 in size.",
                              "No display has been performed."}));
  EXPECT_TRUE(Has(r, "Line 1 of the command file cmd.jnl was refused")) << r.out;
  EXPECT_NE(r.code, 0);
  EXPECT_EQ(ReadFile(In(folder, "KORVEL.MLG")).find("VRAX ERROR"), std::string::npos);
}

TEST_F(KorvelValueLimits, ABlankPlotFileNameIsRefused) {
  for (const char* name : {"' '", "''"}) {
    const std::string folder = Folder(std::string("plot") + (name[1] == ' ' ? "1" : "2"));
    const KorvelResult r =
        Run(folder, "M", "NEW", std::string("SET PLOT ON POSTSCRIPT A4 './' ") + name + "\nPLOT\nFILE EXIT\n");
    EXPECT_TRUE(Has(r, "The plot file name is blank: give the name of the plot file.")) << name << r.out;
    EXPECT_TRUE(Has(r, "Line 1 of the command file cmd.jnl was refused")) << name << r.out;
    EXPECT_NE(r.code, 0) << name;
    EXPECT_FALSE(std::filesystem::exists(In(folder, ".PS"))) << name;
  }
}

}  // namespace
}  // namespace korvel::sessiontest
