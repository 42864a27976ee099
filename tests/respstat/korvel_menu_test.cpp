// The module's menu description, installed beside the program, drives the
// module's dialogs from a command file.
#include <filesystem>
#include <string>

#include "tests/support/korvel_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelRespstatMenu : public sessiontest::KorvelRun {};

TEST_F(KorvelRespstatMenu, TheInstalledMenuOffersTheModulesDialogs) {
  const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
  ASSERT_TRUE(std::filesystem::exists(menu)) << menu;
  const std::string folder = Folder("m");
  std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
  // A specific point: its computation is not in this program, which the
  // dialog says instead of claiming it.
  const KorvelResult r = Run(folder, "M", "NEW", "CREATE SPECIFIC-POINT BRIDGE 'Bridge wing' 10 -4 25\nFILE EXIT\n",
                             "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  const std::string all = r.out + r.err;
  EXPECT_NE(all.find("(CRESPP)"), std::string::npos) << all;
  EXPECT_NE(all.find("not available"), std::string::npos) << all;
}

}  // namespace
}  // namespace korvel
