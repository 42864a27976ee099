// Dialog input logged as a line-mode command: the menu path, the values in
// line-mode order, NoLog, and the refusal of a looping dialog.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_files.h"
#include "tests/ui/ui_test_env.h"
#include "ui/channel.h"
#include "ui/dialoglog.h"
#include "ui/items_mlist.h"
#include "ui/journal.h"

namespace korvel {
namespace {

// A menu bar with a File pull-down, and the logging state reset around
// each test.
class DialogLogBase : public testing::UiTest {
 protected:
  void SetUp() override {
    testing::UiTest::SetUp();
    ResetJournalState();
    ResetDialogLogState();
    root_ = WxRootNew();
    WxMenuItem* bar = MenuBarNew(root_);
    bar->labels = {"Main"};
    file_ = PullDownNew(bar);
    file_->labels = {"File"};
  }
  void TearDown() override {
    WxMsgClear();
    WxMenuItemFree(root_);
    ResetJournalState();
    ResetDialogLogState();
    testing::UiTest::TearDown();
  }
  WxMenuItem* root_ = nullptr;
  WxMenuItem* file_ = nullptr;
};

class DialogLogTest : public DialogLogBase {
 protected:
  void SetUp() override {
    DialogLogBase::SetUp();
    open_ = PushButtonNew(file_);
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
  const std::string path = RunFolderText() + "dialoglog_test.jnl";
  ASSERT_EQ(WxJnlOpenPath(path, true), 1);
  WxTtyLogDialog(dialog_, 1);
  WxJnlClose();
  EXPECT_NE(testing::ReadFile(path).find("FILE OPEN 'wave data.dat' OFF ( ONLY LC1 LC3 )"), std::string::npos)
      << testing::ReadFile(path);
}

TEST_F(DialogLogTest, NoLogOrGraphicsLogsNothing) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    ResetJournalState();
    dialog_->noLog = which == 0 ? 1 : 0;
    dialog_->graphics = which == 1 ? 1 : 0;
    WxTtyLogDialog(dialog_, 0);
    EXPECT_EQ(WxJnlStoreDump(), "");
  }
}

// A dialog under the File menu with a radio box whose chosen button carries
// a field of its own, and a button that opens a sub-dialog.
class DialogLogShapesTest : public DialogLogBase {
 protected:
  void SetUp() override {
    DialogLogBase::SetUp();
    WxMenuItem* waves = PushButtonNew(file_);
    waves->labels = {"Waves..."};
    dialog_ = DialogBoxNew(waves);
    dialog_->labels = {"Waves"};
    auto* kind = WxAs<WxRadioBox>(RadioBoxNew(dialog_));
    kind->labels = {"Kind"};
    WxMenuItem* regular = RadioButtonNew(kind);
    regular->labels = {"Regular"};
    irregular_ = RadioButtonNew(kind);
    irregular_->labels = {"Irregular"};
    WxMenuItem* height = FieldNew(irregular_, kWxReal);
    height->labels = {"Height"};
    WxAs<WxInputField>(height)->value = "3.5";
    kind->choice = irregular_;
    WxMenuItem* more = PushButtonNew(dialog_);
    more->labels = {"More..."};
    sub_ = DialogBoxNew(more);
    sub_->labels = {"More"};
    WxMenuItem* depth = FieldNew(sub_, kWxReal);
    depth->labels = {"Depth"};
    WxAs<WxInputField>(depth)->value = "100";
  }
  WxMenuItem* dialog_ = nullptr;
  WxMenuItem* irregular_ = nullptr;
  WxMenuItem* sub_ = nullptr;
};

TEST_F(DialogLogShapesTest, RadioChoicesAndSubDialogs) {
  const struct {
    const char* what;
    bool inner;
    const char* store;
    const char* text;
  } cases[] = {
      // The radio box stores its marker and goes on with the chosen button
      // and what lies below it; the button to the sub-dialog is taken with
      // ";" so that the sub-dialog keeps its defaults.
      {"outer dialog", false, "10:# 5:FILE 5:WAVES 0:- 5:IRREGULAR 3:3.5 7:; ", "FILE WAVES IRREGULAR 3.5 ;\n"},
      // Accepting the sub-dialog logs the outer dialog up to the button
      // that opens it, then the sub-dialog's own values.
      {"sub-dialog", true, "10:# 5:FILE 5:WAVES 0:- 5:IRREGULAR 3:3.5 3:100 ", "FILE WAVES IRREGULAR 3.5 100\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetJournalState();
    WxTtyLogDialog(c.inner ? sub_ : dialog_, 0);
    EXPECT_EQ(WxJnlStoreDump(), c.store);
    EXPECT_EQ(WxJnlFormatText(0), c.text);
  }
}

// Two buttons that lead line mode from one to the other: the walk would
// never end. It stops, warns and leaves nothing of the command behind.
TEST_F(DialogLogShapesTest, ItemsLeadingToEachOtherAreNotLogged) {
  for (const char* label : {"Apply", "Close"}) {
    WxMenuItem* b = PushButtonNew(sub_);
    b->labels = {label};
    b->cbkAcc = std::string("Cbk") + label;
  }
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  WxTtyLogDialog(sub_, 0);
  const std::string shown = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("This command does not comply with the rules for line mode syntax.\nIt has not been "
                       "logged. A Nolog attribute should be used.\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(WxJnlStoreDump(), "");
}

}  // namespace
}  // namespace korvel
