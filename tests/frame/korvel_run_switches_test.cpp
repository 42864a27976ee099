// The frame-structure module's time-history file dialog and its three
// run-setting switches offered by a menu file and driven through the real
// program in line mode: the program ties them to its run settings, so each
// update and accept is served (none refused for want of run settings) and
// the time-history file names reach the model file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "session/program.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel::frametest {
namespace {

using sessiontest::InOrder;
using sessiontest::KorvelResult;
using sessiontest::KorvelRun;
using testing::ReadFile;
using testing::WriteFile;

// The built-in menu with the test menu file's dialogs offered in the Define
// pull-down.
void SwitchesMenu(const std::string& folder) {
  std::string text;
  for (const char* const* line = kKorvelMenuText; *line != nullptr; ++line) {
    const std::string l = *line;
    text += l + "\n";
    if (l == "    RefCopy DialogBox KvDefShlFat") {
      for (const char* d : {"FrameTHD", "FramePfi", "FrameBdu", "FrameMCd"})
        text += std::string("    RefCopy DialogBox ") + d + "\n";
    }
  }
  text += ReadFile(std::string(KORVEL_FRAME_DATA) + "/run_switches.mnu");
  WriteFile((std::filesystem::path(folder) / "korvel.mnu").string(), text);
}

class KorvelRunSwitches : public KorvelRun {};

TEST_F(KorvelRunSwitches, TheTimeHistoryFileDialogAndTheSwitchesAreServedAndStored) {
  const std::string folder = Folder("switches");
  SwitchesMenu(folder);
  const KorvelResult r = Run(folder, "M", "NEW",
                             "DEFINE TIME-HISTORY-FILE ON './th/' 'FRUN1' 'VKB Direct Access' 'XML Formatted'\n"
                             "DEFINE BDU-SWITCH ON\n"
                             "DEFINE MCD-SWITCH ON\n"
                             "DEFINE PFI-SWITCH ON\n"
                             "DEFINE BDU-SWITCH OFF\n"
                             "FILE EXIT\n",
                             "/FORCED-EXIT=ON /MENUFILE=korvel.mnu");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("The run settings are not available"), std::string::npos) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"DEFINE PFI-SWITCH ON", "DEFINE BDU-SWITCH OFF", "FILE EXIT"})) << r.out;
  const std::string journal = sessiontest::JournalBody(ReadFile(In(folder, "M.JNL")));
  EXPECT_TRUE(InOrder(journal, {"DEFINE TIME-HISTORY-FILE ON ./th/ FRUN1", "DEFINE BDU-SWITCH ON\n",
                                "DEFINE MCD-SWITCH ON\n", "DEFINE PFI-SWITCH ON\n", "DEFINE BDU-SWITCH OFF\n"}))
      << journal;
  sessiontest::OpenedModel m(In(folder, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(sessiontest::OpenedModel::Text("FIL THD PRFX"), "./th/");
  EXPECT_EQ(sessiontest::OpenedModel::Text("FIL THD NAME"), "FRUN1");
  EXPECT_EQ(sessiontest::OpenedModel::Text("FIL THD EXT1"), "VKB Direct Access");
  EXPECT_EQ(sessiontest::OpenedModel::Text("FIL THD EXT2"), "XML Formatted");
}

}  // namespace
}  // namespace korvel::frametest
