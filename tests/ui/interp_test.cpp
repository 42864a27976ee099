// The command interpreter's loop controls on a small hand-made menu: a menu
// bar (the base) with the pull-down A, which holds the pull-down B; both
// offer "End" and take it as their default.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/ui/ui_test_env.h"
#include "platform/rawfile.h"
#include "ui/callbacks.h"
#include "ui/cmdfile.h"
#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/interp.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/picks.h"
#include "ui/tokens.h"
#include "ui/winiface.h"

namespace korvel {
namespace {

class InterpTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Reset();
    root_ = WxRootNew();
    bar_ = WxMenuItemNew(root_, kWxMenuBar, 0);
    bar_->labels = {"Main"};
    a_ = Pull(bar_, "A");
    b_ = Pull(a_, "B");
    WxMenuItemNew(b_, kWxMenuButton, 0)->labels = {"X"};
    WxTtyReset(bar_);
  }
  void TearDown() override {
    Reset();
    WxMenuItemFree(root_);
    UiTest::TearDown();
  }
  static void Reset() {
    ResetChannelState();
    ResetJournalState();
    ResetTokensState();
    ResetInterpState();
    ResetDialogueState();
    ResetLineModeState();
    ResetPicksState();
  }
  static WxMenuItem* Pull(WxMenuItem* parent, const char* label) {
    WxMenuItem* p = WxMenuItemNew(parent, kWxPullDown, 0);
    p->labels = {label};
    p->defaults = {"End"};
    WxMenuItemNew(p, kWxMenuButton, 0)->labels = {"End"};
    return p;
  }
  // Handles a line; returns what was shown on standard output.
  std::string Line(const std::string& line) {
    ::testing::internal::CaptureStdout();
    WxTtyDoLine(line);
    return ::testing::internal::GetCapturedStdout();
  }
  WxMenuItem* root_ = nullptr;
  WxMenuItem* bar_ = nullptr;
  WxMenuItem* a_ = nullptr;
  WxMenuItem* b_ = nullptr;
};

TEST_F(InterpTest, LoopControlsThatCannotApplyWarnAndAbort) {
  const struct {
    const char* line;
    const char* warning;
    bool loopAtA;  // A is a loop point afterwards
  } cases[] = {
      {"LOOP", "It is not possible to start a LOOP at the top command level\n", false},
      {"A LOOP LOOP", "Repeated use of LOOP ignored\n", true},
      {"A END", "No loop is in effect at: A\n", false},
  };
  for (const auto& c : cases) {
    WxTtyReset(bar_);
    ResetJournalState();
    a_->loopText.reset();
    const std::string out = Line(c.line);
    EXPECT_NE(out.find(c.warning), std::string::npos) << c.line << "\n" << out;
    EXPECT_TRUE(WxTtyAbortFlag()) << c.line;
    EXPECT_EQ(a_->loopText.has_value(), c.loopAtA) << c.line;
  }
}

TEST_F(InterpTest, DefaultsEndEveryLoopWhoseDefaultIsItsEndWord) {
  Line("A LOOP B LOOP");
  ASSERT_EQ(WxTtyCurInput(), b_);
  ASSERT_EQ(b_->loopText, "End");
  Line(";");
  // The inner loop ends at its default; the outer one's default is its end
  // word too, so the same ";" ends it and the command returns to the top.
  EXPECT_EQ(WxTtyCurInput(), bar_);
  EXPECT_FALSE(a_->loopText.has_value());
  EXPECT_FALSE(b_->loopText.has_value());
  EXPECT_EQ(WxJnlPending(), 0);
}

TEST_F(InterpTest, AbortEndsEveryLoopAndReturnsToTheTop) {
  Line("A LOOP B LOOP");
  Line("..");
  EXPECT_EQ(WxTtyCurInput(), bar_);
  EXPECT_FALSE(a_->loopText.has_value());
  EXPECT_FALSE(b_->loopText.has_value());
  EXPECT_EQ(WxJnlPending(), 0);
  // The line goes on after the abort.
  Line(".. A");
  EXPECT_EQ(WxTtyCurInput(), a_);
}

struct Box {
  intptr_t parent;
  std::string text;
};
std::vector<Box> boxes;
int RecordBox(int, intptr_t parent, const std::string& text) {
  boxes.push_back({parent, text});
  return 0;  // and on to the streams
}

TEST_F(InterpTest, WindowModeHintsGrowWithConsecutiveErrors) {
  WxWindowLayer layer = WxHeadlessLayer();
  layer.messageBox = RecordBox;
  WxSetWindowLayer(layer);
  WxSetWindowMode(true);
  bar_->window = 55;
  boxes.clear();
  const char* const hint = "You may use ? or ?? or HELP to get more help";
  const struct {
    const char* line;
    const char* shown;  // the last text shown, "" for no hint
  } cases[] = {
      {"NOSUCH", ""},
      {"NOSUCH", "You may use ? or ?? or HELP to get more help.\n"},
      {"NOSUCH", "You may use ? or ?? or HELP to get more help, or .. to abort the command.\n"},
      {"A ..", ""},  // an accepted input starts the count again
      {"NOSUCH", ""},
  };
  for (const auto& c : cases) {
    boxes.clear();
    Line(c.line);
    std::string last = boxes.empty() ? "" : boxes.back().text;
    if (last.find(hint) == std::string::npos) last.clear();
    EXPECT_EQ(last.empty() ? "" : last.substr(last.find(hint)), c.shown) << c.line;
    if (*c.shown != '\0') {
      EXPECT_EQ(boxes.back().parent, 55) << c.line;
    }
    EXPECT_EQ(WxTtyCurInput(), bar_) << c.line;
  }
  WxSetWindowMode(false);
  WxSetWindowLayer(WxHeadlessLayer());
}

TEST_F(InterpTest, MoreThanAThousandConsecutiveErrorsEndTheRun) {
  EXPECT_EXIT(
      {
        WxSetWindowMode(true);
        for (int i = 0; i < 1001; ++i) Line("NOSUCH");
      },
      ::testing::ExitedWithCode(2), "TO MANY ERRORS  --  FORCED EXIT OF PROGRAM");
}

// A command file that cannot be read to its end is not taken as ended: the
// lines read so far ran, the failure is shown and the run counts as failed.
TEST_F(InterpTest, CommandFileThatFailsPartWayStopsWithItsError) {
  const std::string path = RunFolderText() + "cmd_fault.jnl";
  // More than one read of the file: comments past the reader's first block,
  // then a last line that is never reached.
  std::string text;
  while (text.size() < 10000) text += "% padding comment line\n";
  text += "A LOOP\n";
  testing::WriteFile(path, text);
  platform::RawFailNthRead(2, EIO);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  WxTtyDoLine("@'" + path + "'");
  const std::string shown = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  platform::RawFaultsReset();
  EXPECT_NE(shown.find("% padding comment line"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cannot read file: " + path + " ("), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Closing input file"), std::string::npos) << shown;
  EXPECT_TRUE(WxCmdFileFailed());
  EXPECT_FALSE(WxCmdFileOpen());
  EXPECT_FALSE(a_->loopText.has_value());
}

}  // namespace
}  // namespace korvel
