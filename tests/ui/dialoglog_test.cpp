// Dialog input logged as a line-mode command: the menu path, the values in
// line-mode order, NoLog, and the refusal of a looping dialog.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/ui_test_env.h"
#include "ui/channel.h"
#include "ui/dialoglog.h"
#include "ui/items_mlist.h"
#include "ui/journal.h"

namespace korvel {
namespace {

class DialogLogTest : public testing::UiTest {
 protected:
  void SetUp() override {
    testing::UiTest::SetUp();
    WxJnlReset();
    WxTtyLogReset();
    root_ = WxRootNew();
    WxMenuItem* bar = MenuBarNew(root_);
    bar->labels = {"Main"};
    WxMenuItem* file = PullDownNew(bar);
    file->labels = {"File"};
    open_ = PushButtonNew(file);
    open_->labels = {"Open..."};
    dialog_ = DialogBoxNew(open_);
    dialog_->labels = {"Open file"};
    name_ = FieldNew(dialog_, kWxText);
    name_->labels = {"Name"};
    WxAs<WxInputField>(name_)->value = "wave data.dat";
    WxMenuItem* ro = ToggleBtnNew(dialog_);
    ro->labels = {"Read only"};
    auto* cases = WxAs<WxMListBox>(MListBoxNew(dialog_));
    cases->labels = {"Cases"};
    cases->chosen = {"LC1", "LC3"};
  }
  void TearDown() override {
    WxMsgClear();
    WxMenuItemFree(root_);
    WxJnlReset();
    WxTtyLogReset();
    testing::UiTest::TearDown();
  }
  WxMenuItem* root_ = nullptr;
  WxMenuItem* open_ = nullptr;
  WxMenuItem* dialog_ = nullptr;
  WxMenuItem* name_ = nullptr;
};

TEST_F(DialogLogTest, AcceptStoresPathAndValuesInLineModeOrder) {
  WxTtyLogDialog(dialog_, 0);
  // The "#" starts the command; a top-level command is written without it.
  EXPECT_EQ(WxJnlStoreDump().rfind("10:#", 0), 0u) << WxJnlStoreDump();
  EXPECT_EQ(WxJnlFormatText(0), "FILE OPEN 'wave data.dat' OFF ( ONLY LC1 LC3 )\n");
}

TEST_F(DialogLogTest, WritingPutsTheCommandInTheJournalFile) {
  const std::string path = ::testing::TempDir() + "dialoglog_test.jnl";
  ASSERT_EQ(WxJnlOpenPath(path, true), 1);
  WxTtyLogDialog(dialog_, 1);
  WxJnlClose();
  EXPECT_NE(testing::ReadFile(path).find("FILE OPEN 'wave data.dat' OFF ( ONLY LC1 LC3 )"), std::string::npos)
      << testing::ReadFile(path);
}

TEST_F(DialogLogTest, NoLogOrGraphicsLogsNothing) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    WxJnlReset();
    dialog_->noLog = which == 0 ? 1 : 0;
    dialog_->graphics = which == 1 ? 1 : 0;
    WxTtyLogDialog(dialog_, 0);
    EXPECT_EQ(WxJnlStoreDump(), "");
  }
}

}  // namespace
}  // namespace korvel
