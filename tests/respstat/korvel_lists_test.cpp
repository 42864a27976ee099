// Lists and matrices typed on a command line replace what an earlier
// command of the session chose: each command of a file gives the same
// result whatever ran before it, two identical list commands in a row
// included. Through the shipped program with the module's menu, on the
// synthetic WAMIT barge, and with the main menu.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "envfat/snlib.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/dirs.h"
#include "tests/respstat/longterm_env_fixture.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelLists : public sessiontest::KorvelRun {
 protected:
  std::string folder_;
  void Start() {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder("lists");
    std::filesystem::copy_file(menu, In(folder_, "respstat.mnu"));
    ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder_, "barge")));
  }
  KorvelResult RunRs(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
};

struct Curve {
  int status = -1;
  std::vector<float> re, im;
};

Curve TransferFunction(const char* name, float dir) {
  Curve c;
  std::array<float, 201> frq{}, re{}, im{};
  int n = 0;
  GETTRD(name, dir, 0.0f, n, frq, re, im, c.status);
  c.re.assign(re.begin(), re.begin() + n);
  c.im.assign(im.begin(), im.begin() + n);
  return c;
}

TEST_F(KorvelLists, EachListCommandMeansWhatItsLineSays) {
  Start();
  const std::string all6 = "( SURGE SWAY HEAVE ROLL PITCH YAW ) DISPLACEMENT ABSOLUTE Z\n";
  KorvelResult r = RunRs("NEW",
                         "FILE READ ' ' 'barge' WAMIT-OUTPUT\n"
                         "CREATE SPECIFIC-POINT P1 'Bow' 50 0 5\n"
                         "CREATE RESPONSE-VARIABLE CM1 'All' COMBINED-MOTION P1 " +
                             all6 + "CREATE RESPONSE-VARIABLE CM2 'All' COMBINED-MOTION P1 " + all6 +
                             "CREATE RESPONSE-VARIABLE CM3 'Heave' COMBINED-MOTION P1 HEAVE DISPLACEMENT ABSOLUTE Z\n"
                             "CREATE WAVE-SPECTRUM PM4 'Hs 4 m, Tz 8 s' PIERSON-MOSKOWITZ SINGLE 4 8\n"
                             "CREATE RESPONSE-SPECTRUM HEAVE 0 PM4 NONE\n"
                             "CREATE RESPONSE-SPECTRUM PITCH 0 PM4 NONE\n"
                             "CREATE RESPONSE-SPECTRUM ROLL 90 PM4 NONE\n"
                             "DISPLAY RESPONSE-SPECTRUM ( 1 2 )\n"
                             "DISPLAY RESPONSE-SPECTRUM 3\n");
  std::string out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_EQ(out.find("truncated"), std::string::npos) << out;
  {
    sessiontest::OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    // The last display drew the spectrum its line named, and no other.
    std::array<int32_t, 10> shown{};
    int n = 0, ierr = 0;
    HBGEIA("DISPLAY ID RSpec", 10, 1, n, shown, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(std::vector<int32_t>(shown.begin(), shown.begin() + n), std::vector<int32_t>{3});
    RsReopenDataSets(sessiontest::OpenedModel::Unit());
    int st = 0;
    GETBDS("BODY1", st);
    ASSERT_EQ(st, 0);
    // The same six motions twice give the same variable; a line naming
    // heave alone gives heave, the vertical motion at any point.
    for (const float dir : {0.0f, 90.0f}) {
      const Curve c1 = TransferFunction("CM1", dir), c2 = TransferFunction("CM2", dir);
      const Curve c3 = TransferFunction("CM3", dir), heave = TransferFunction("HEAVE", dir);
      ASSERT_EQ(c1.status, 0);
      ASSERT_EQ(c2.status, 0);
      ASSERT_EQ(c3.status, 0);
      ASSERT_FALSE(c1.re.empty());
      EXPECT_EQ(c1.re, c2.re) << dir;
      EXPECT_EQ(c1.im, c2.im) << dir;
      ASSERT_EQ(c3.re.size(), heave.re.size());
      for (std::size_t i = 0; i < heave.re.size(); ++i) {
        EXPECT_NEAR(c3.re[i], heave.re[i], 1e-6f) << dir << " " << i;
        EXPECT_NEAR(c3.im[i], heave.im[i], 1e-6f) << dir << " " << i;
      }
    }
  }
  // Long-term fatigue of one variable, then of another: the second line
  // computes the variable it names.
  Environment(In(folder_, "M.MOD"), 1.0f, true);
  const std::string sn = std::string(ZuLibraryRowC(0).name.trimmed());
  r = RunRs("OLD", "CREATE LONG-TERM-FATIGUE HEAVE 0 '" + sn + "'\nCREATE LONG-TERM-FATIGUE PITCH 0 '" + sn + "'\n");
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_TRUE(sessiontest::InOrder(
      out, {"Creating long term fatigue for variable HEAVE", "Creating long term fatigue for variable PITCH"}));
  EXPECT_EQ(out.find("already exist"), std::string::npos) << out;
}

// The main menu's prints: a second print of wave statistics prints the one
// its line names.
TEST_F(KorvelLists, ASecondPrintOfTheMainMenuPrintsWhatItsLineNames) {
  const std::string folder = Folder("main");
  const KorvelResult r =
      Run(folder, "M", "NEW", "PRINT WAVE-STATISTICS YTX-NA\nPRINT WAVE-STATISTICS YTX-WW\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::size_t second = r.out.find("PRINT WAVE-STATISTICS YTX-WW");
  ASSERT_NE(second, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Name:       YTX-WW", second), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Name:       YTX-NA", second), std::string::npos) << r.out;
}

}  // namespace
}  // namespace korvel
