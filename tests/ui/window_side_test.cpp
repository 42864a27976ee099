// Interface routines that only the window side calls: the choices the
// command-line panel offers, the pick item of a dialog part shown anew, and
// the list part of a multiple-selection list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/ui/recording_layer.h"
#include "tests/ui/ui_test_env.h"
#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/interp.h"
#include "ui/items.h"
#include "ui/items_mlist.h"
#include "ui/picks.h"
#include "ui/states.h"

namespace korvel {
namespace {

class ChoiceListTest : public testing::RecordingUiTest {
 protected:
  // Builds root, main window, menu bar and three pull-downs, then hangs a push button with a
  // one-field dialog below Define. The child->next->next step relies on creation order, so a
  // pull-down added before Define would move the dialog to another menu.
  void SetUp() override {
    testing::RecordingUiTest::SetUp();
    WxMsgClear();
    ResetDialogueState();
    root_.reset(WxRootNew());
    WxMenuItem* main = WxMainWindowNew(root_.get());
    bar_ = MenuBarNew(main);
    bar_->labels = {"Main"};
    for (const char* label : {"Print", "Exit", "Define"}) PullDownNew(bar_)->labels = {label};
    WxMenuItem* define = bar_->child->next->next;
    WxMenuItem* button = PushButtonNew(define);
    button->labels = {"Load case..."};
    dialog_ = DialogBoxNew(button);
    dialog_->labels = {"Load case"};
    field_ = FieldNew(dialog_, kWxReal);
    field_->labels = {"Factor"};
    // Comes after the tree is built: a test that pushes nothing then gets the choices of this menu
    // bar.
    WxTtyReset(bar_);
  }
  // The interpreter was handed raw pointers to items of the tree, so its state is reset while
  // those items still exist.
  void TearDown() override {
    ResetInterpState();
    WxMsgClear();
    root_.reset();
    testing::RecordingUiTest::TearDown();
  }
  // Count starts at -1, which no list size can equal, so the check fails if the call leaves it
  // unset. The index goes back to the caller unchecked.
  static StrVec Choices(int& index) {
    int count = -1;
    StrVec list = WxTtyChoiceList(count, index);
    EXPECT_EQ(count, static_cast<int>(list.size()));
    return list;
  }
  std::unique_ptr<WxMenuItem> root_;
  WxMenuItem* bar_ = nullptr;
  WxMenuItem* dialog_ = nullptr;
  WxMenuItem* field_ = nullptr;
};

TEST_F(ChoiceListTest, MenuBarOffersItsPullDownsInOrderWithoutLoop) {
  // 7 is no position in a list of three, so the -1 below must have been written by the call; it
  // means that no default is marked.
  int index = 7;
  EXPECT_EQ(Choices(index), (StrVec{"PRINT", "EXIT", "DEFINE"}));
  EXPECT_EQ(index, -1);
  // The default matches the upper-case choice DEFINE despite its case, and the index counts from
  // 0: PRINT 0, EXIT 1, DEFINE 2.
  bar_->defaults = {"Define"};
  EXPECT_EQ(Choices(index), (StrVec{"PRINT", "EXIT", "DEFINE"}));
  EXPECT_EQ(index, 2);
}

TEST_F(ChoiceListTest, DefaultOutsideTheListComesFirstAndLoopOrEndLast) {
  // A typed number is not among the listed words, so the default is put in front of them and the
  // index points at it, at 0.
  field_->defaults = {"2.5"};
  WxTtyPush(field_);
  int index = -1;
  StrVec list = Choices(index);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), "2.5");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list.back(), "LOOP");
  // At a loop point the list ends with END instead.
  field_->loopText = "End";
  list = Choices(index);
  EXPECT_EQ(list.back(), "END");
  // END takes the place of LOOP; the two are not offered together.
  EXPECT_EQ(std::count(list.begin(), list.end(), "LOOP"), 0);
}

TEST_F(ChoiceListTest, ChoicesHoldingABlankAreQuoted) {
  WxMenuItem* box = RadioBoxNew(dialog_);
  box->labels = {"Kind"};
  RadioButtonNew(box)->labels = {"Wave"};
  WxMenuItem* text = FieldNew(dialog_, kWxText);
  text->labels = {"Name"};
  text->defaults = {"first load"};
  WxTtyPush(text);
  int index = -1;
  StrVec list = Choices(index);
  ASSERT_FALSE(list.empty());
  // The quotes are part of the choice itself, and the index still finds the default in its quoted
  // form.
  EXPECT_EQ(list.front(), "'first load'");
  EXPECT_EQ(index, 0);
}

class PickItemTest : public testing::RecordingUiTest {
 protected:
  // Creation order matters here: First, Plain, the attached part with Inner, then Last. First and
  // Last lie outside the part on either side of it, so a search that strays from the part would
  // show up as one of them.
  void SetUp() override {
    testing::RecordingUiTest::SetUp();
    testing::BeginRecordedWindowMode();
    root_ = WxRootNew();
    dialog_ = DialogBoxNew(WxMainWindowNew(root_));
    dialog_->labels = {"Nodes"};
    first_ = Field("First", true);
    plain_ = Field("Plain", false);
    part_ = AttDialogBoxNew(dialog_);
    part_->labels = {"More"};
    inner_ = FieldNew(part_, kWxText);
    inner_->labels = {"Inner"};
    inner_->cbkPck = "KVPICK";
    last_ = Field("Last", true);
  }
  // The tree is owned through a raw pointer and freed by hand, still in window mode. Clearing the
  // pick state keeps an item armed here from reaching the next test.
  void TearDown() override {
    WxMenuItemFree(root_);
    ResetPicksState();
    testing::EndRecordedWindowMode();
    testing::RecordingUiTest::TearDown();
  }
  WxMenuItem* Field(const char* label, bool picks) {
    WxMenuItem* f = FieldNew(dialog_, kWxText);
    f->labels = {label};
    // Having a pick routine is what makes a field eligible; Plain stays without one and must be
    // passed over.
    if (picks) f->cbkPck = "KVPICK";
    return f;
  }
  WxDialogBox* Dialog() { return WxAs<WxDialogBox>(dialog_); }
  WxMenuItem* root_ = nullptr;
  WxMenuItem* dialog_ = nullptr;
  WxMenuItem* first_ = nullptr;
  WxMenuItem* plain_ = nullptr;
  WxMenuItem* part_ = nullptr;
  WxMenuItem* inner_ = nullptr;
  WxMenuItem* last_ = nullptr;
};

TEST_F(PickItemTest, TheFirstItemTakingPicksBecomesThePickItem) {
  DialogBoxUpdateShown(dialog_);
  EXPECT_EQ(Dialog()->pickItem, first_);
  EXPECT_EQ(WxPickArmedItem(), first_);
  EXPECT_EQ(WxPickDefaultItem(), first_);
  // A shown pick item below the part shown anew stays.
  WxPickSetItem(last_, 0);
  // The held item is kept twice, in the dialog and in the pick module, so the test sets both. A
  // fresh search would return to first_, which shows that last_ was kept.
  Dialog()->pickItem = last_;
  DialogBoxUpdateShown(dialog_);
  EXPECT_EQ(Dialog()->pickItem, last_);
}

TEST_F(PickItemTest, AnAttachedPartShownAnewTakesThePickForItsOwnItem) {
  DialogBoxUpdateShown(dialog_);
  ASSERT_EQ(Dialog()->pickItem, first_);
  // The held item lies outside the part: the search from the part finds
  // the part's own field.
  DialogBoxUpdateShown(part_);
  EXPECT_EQ(Dialog()->pickItem, inner_);
  EXPECT_EQ(WxPickArmedItem(), inner_);
}

TEST_F(PickItemTest, AHiddenPickItemIsReleasedAndNothingOutsideThePartIsTaken) {
  // Only the hidden field could take picks inside the part.
  Dialog()->pickItem = inner_;
  WxPickSetItem(inner_, 0);
  inner_->obsolete = 1;
  ASSERT_FALSE(WxMenuItemIsShown(inner_));
  DialogBoxUpdateShown(part_);
  // First and Last could still take picks, but they lie outside the part, so the result is no pick
  // item rather than one of them.
  EXPECT_EQ(Dialog()->pickItem, nullptr);
  EXPECT_EQ(WxPickArmedItem(), nullptr);
}

TEST_F(PickItemTest, ADialogWithoutPickRoutinesHasNoPickItem) {
  for (WxMenuItem* f : {first_, inner_, last_}) f->cbkPck.reset();
  DialogBoxUpdateShown(dialog_);
  EXPECT_EQ(Dialog()->pickItem, nullptr);
  EXPECT_EQ(WxPickArmedItem(), nullptr);
  // Items outside dialogs are ignored.
  DialogBoxUpdateShown(root_);
  EXPECT_EQ(WxPickArmedItem(), nullptr);
}

// Uses no fixture, so it resets the interface itself before and after.
TEST(MListBoxEntriesTest, TheListPartOfAMultipleSelectionOnly) {
  testing::ResetInterface();
  std::unique_ptr<WxMenuItem> root(WxRootNew());
  WxMenuItem* dialog = DialogBoxNew(root.get());
  WxMenuItem* mlist = MListBoxNew(dialog);
  WxAs<WxMListBox>(mlist)->part.entries = {"A1", "A2"};
  WxListPart* part = MListBoxGetEntries(mlist);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->entries, (StrVec{"A1", "A2"}));
  // An ordinary list box yields null although it is a list too, and so does a null item, so
  // callers have to test the result.
  EXPECT_EQ(MListBoxGetEntries(ListBoxNew(dialog)), nullptr);
  EXPECT_EQ(MListBoxGetEntries(nullptr), nullptr);
  testing::ResetInterface();
}

}  // namespace
}  // namespace korvel
