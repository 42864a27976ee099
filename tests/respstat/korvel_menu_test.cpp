// The module's menu description, installed beside the program, drives the
// module's dialogs from a command file.
#include <filesystem>
#include <string>

#include "tests/support/korvel_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

// Each test copies respstat.mnu from the program's own folder into a fresh run folder, runs a
// command file against a new model M with that menu named in the options, and searches the joined
// standard and error output for messages. Both command files reuse a name that is already taken,
// so a refusal is part of the expected result and the exit code is not compared.
class KorvelRespstatMenu : public sessiontest::KorvelRun {};

TEST_F(KorvelRespstatMenu, TheInstalledMenuOffersTheModulesDialogs) {
  const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
  ASSERT_TRUE(std::filesystem::exists(menu)) << menu;
  const std::string folder = Folder("m");
  // The options name the menu without a folder, so the run's own folder needs a copy.
  std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
  // A specific point is created; the same name again is refused by the
  // dialog's name check.
  const KorvelResult r = Run(folder, "M", "NEW",
                             "CREATE SPECIFIC-POINT BRIDGE 'Bridge wing' 10 -4 25\n"
                             "CREATE SPECIFIC-POINT BRIDGE 'Again' 1 2 3\nFILE EXIT\n",
                             "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  const std::string all = r.out + r.err;
  EXPECT_EQ(all.find("not available"), std::string::npos) << all;
  EXPECT_NE(all.find("Line 2 of the command file cmd.jnl was refused"), std::string::npos) << all;
}

TEST_F(KorvelRespstatMenu, WaveSpectraAreCreatedFromTheCommandLine) {
  const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
  const std::string folder = Folder("w");
  std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
  const KorvelResult r = Run(folder, "M", "NEW",
                             "CREATE WAVE-SPECTRUM PM 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 4 10 4\n"
                             "CREATE WAVE-SPECTRUM MEAS 'Measured' USER-SPECIFIED ( 0.8 1 0.2 3 0.5 2 )\n"
                             "CREATE WAVE-SPECTRUM SEA 'Single' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n"
                             "CREATE WAVE-SPECTRUM D2 'Two headings' 2D-USER-SPECIFIED ( 0 0.5 1 0 0.9 2 90 0.5 3 )\n"
                             "CHANGE CHANGE-WAVE-SPECTRUM MEAS 'Remeasured' USER-SPECIFIED ( 0.4 1 0.9 2 )\n"
                             "CREATE WAVE-SPECTRUM PM3 'Again' PIERSON-MOSKOWITZ SINGLE 2 8\n"
                             "FILE EXIT\n",
                             "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  const std::string all = r.out + r.err;
  EXPECT_NE(all.find("Creating full range of Pierson Moskowitz spectra named"), std::string::npos) << all;
  EXPECT_NE(all.find("The name PM3"), std::string::npos) << all;
  // Only the last line, whose name is taken, is refused.
  EXPECT_NE(all.find("Line 6 of the command file cmd.jnl was refused"), std::string::npos) << all;
  EXPECT_NE(all.find("Created user defined wave spectrum: MEAS"), std::string::npos) << all;
  EXPECT_NE(all.find("Created user defined 2D wave spectrum: D2"), std::string::npos) << all;
  // The HS-TZ arguments 2 and 8 come back in that order, with one decimal.
  EXPECT_NE(all.find("Created Jonswap spectrum SEA with Hs = 2.0 and Tz = 8.0"), std::string::npos) << all;
}

}  // namespace
}  // namespace korvel
