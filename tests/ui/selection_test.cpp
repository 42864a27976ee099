// Object selection: action buttons from the Action attribute, the offered
// actions, and the default action carried between operations in line mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/ui_test_env.h"
#include "ui/channel.h"
#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/dialoglog.h"
#include "ui/items_selection.h"
#include "ui/journal.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

// Each test builds a selection with Make, gives it typed words with Feed and ends an operation
// with SelectionRun. The outcomes of SelectionInput seen below are 4 for a word taken with more to
// come, 5 for input that completes an operation or closes the parentheses, and 3 for a refused
// one.
class SelectionTest : public testing::UiTest {
 protected:
  void TearDown() override {
    WxMsgClear();
    // The item tree goes before the base class takes its environment down.
    root_.reset();
    testing::UiTest::TearDown();
  }
  // The returned pointer belongs to the tree in root_, so a second Make, or any reset of root_,
  // ends its life.
  WxSelection* Make(const StrList& actions) {
    // The selection sits in a dialog, as in a menu description.
    root_.reset(WxRootNew());
    auto* s = WxAs<WxSelection>(SelectionNew(DialogBoxNew(root_.get())));
    s->labels = {"Elements"};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    result_ = SelectionSetActions(s, actions);
    shown_ = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    // Made after the action buttons, so that s->child stays the first button; FirstButton and the
    // offered actions rely on that order.
    WxMenuItem* objects = FieldNew(s, kWxText);
    objects->labels = {"Objects"};
    return s;
  }
  // Only enters the words: after a 5 the caller has to call SelectionRun itself. A refused word
  // does not stop the loop, so its outcome is in the list too. "( EXCL e1" gives 4, 4, 5.
  std::vector<int> Feed(WxSelection* s, const std::string& line) {
    std::vector<int> outcomes;
    std::size_t pos = 0;
    while (true) {
      WxTtyTokenPtr t = WxTtyTokenise(line, pos);
      if (t == nullptr || t->kind == kTokEnd) break;
      outcomes.push_back(SelectionInput(s, *t));
    }
    return outcomes;
  }
  std::unique_ptr<WxMenuItem> root_;
  int result_ = 0;
  std::string shown_;
};

TEST_F(SelectionTest, ActionAttributeMakesButtonsAndRefusesUnknownNames) {
  WxSelection* s = Make({"Include", "exclude", "Foo", "INCLUDE"});
  EXPECT_EQ(result_, 0);
  EXPECT_NE(shown_.find("Illegal Action label: Foo   in Selection item"), std::string::npos);
  // Of the four names, "exclude" takes its standard spelling, "Foo" is reported and left out, and
  // "INCLUDE" repeats the first, which leaves two. The status is still 0.
  EXPECT_EQ(s->actions, (StrList{"Include", "Exclude"}));
  int buttons = 0;
  for (WxMenuItem* c = s->child; c != nullptr; c = c->next) buttons += c->type == kWxPushButton ? 1 : 0;
  EXPECT_EQ(buttons, 2);
  SelectionApply(s);
  EXPECT_EQ(s->offered, (StrList{"Include", "Exclude"}));

  // A first child that is no action button: nothing is offered.
  root_.reset(WxRootNew());
  // The reset of the root has freed s with its tree. Here the text field comes before SetActions,
  // so it is the first child.
  auto* other = WxAs<WxSelection>(SelectionNew(root_.get()));
  FieldNew(other, kWxText);
  SelectionSetActions(other, {"Include"});
  SelectionApply(other);
  EXPECT_TRUE(other->offered.empty());
}

TEST_F(SelectionTest, DefaultActionCarriesOver) {
  WxSelection* s = Make({"Include", "Exclude", "Only", "Clear"});
  EXPECT_EQ(Feed(s, "EXCL e1"), (std::vector<int>{4, 5}));
  // 3 is the number of Exclude, as in the help call SelectionTtyHelp(3, ...) below.
  EXPECT_EQ(s->previous, 3);
  SelectionRun(s);
  EXPECT_EQ(SelectionPromptName(s), "Elements (Include)");  // reset outside parentheses

  EXPECT_EQ(Feed(s, "( EXCL e1"), (std::vector<int>{4, 4, 5}));
  SelectionRun(s);
  EXPECT_EQ(SelectionPromptName(s), "Elements (Exclude)");
  // One word completes an operation here, because the open parenthesis keeps Exclude as the
  // action.
  EXPECT_EQ(Feed(s, "e2"), std::vector<int>{5});
  EXPECT_EQ(s->current, 3);  // an object without an action word excludes again
  SelectionRun(s);

  EXPECT_EQ(Feed(s, "ONLY e3"), (std::vector<int>{4, 5}));
  SelectionRun(s);
  // Only is not carried over as Exclude was: the default returns to Include although the
  // parenthesis is still open.
  EXPECT_EQ(SelectionPromptName(s), "Elements (Include)");
  EXPECT_EQ(Feed(s, ")"), std::vector<int>{5});
}

TEST_F(SelectionTest, StartAfterFirstInputIsRefused) {
  WxSelection* s = Make({"Include", "Exclude"});
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The parenthesis may open a selection but not follow an action word: EXCL is taken (4), then
  // "(" is refused (3).
  EXPECT_EQ(Feed(s, "EXCL ("), (std::vector<int>{4, 3}));
  const std::string shown = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Selection start: ( cannot be set after first input."), std::string::npos);
}

TEST_F(SelectionTest, HelpLines) {
  EXPECT_EQ(SelectionTtyHelp(3, true, true),
            (StrList{"EXCLUDE   <objects>  Exclude <objects> from the current selection.",
                     "<objects>            Exclude <objects> from the current selection."}));
  // A long text goes on in a second entry, indented by 21 blanks to stand under the first text
  // column.
  EXPECT_EQ(
      SelectionTtyHelp(2, false, false),
      (StrList{"Complement           Change the current selection to the complementary", "                     set."}));
  EXPECT_EQ(SelectionTtyHelp(1, true, false), (StrList{"CLEAR                Clear the current selection."}));
}

// The first action button of a selection.
WxMenuItem* FirstButton(WxSelection* s) { return s->child; }

TEST_F(SelectionTest, NamesToShowAreHeldOnlyWithOneMarkEach) {
  WxSelection* s = Make({"List"});
  WxMenuItem* button = FirstButton(s);
  struct HeldCase {
    const char* name;
    StrVec names;
    std::vector<int32_t> marks;
    StrVec held;
  };
  // The held names outlast a case, so the second one also shows that a mismatch of 3 names and 2
  // marks clears the three names held by the first.
  const std::vector<HeldCase> cases{
      {"one mark per name", {"e1", "e2", "e3"}, {0, 1, 0}, {"e1", "e2", "e3"}},
      {"three names, two marks: both dropped", {"e1", "e2", "e3"}, {1, 0}, {}},
      {"no names", {}, {}, {}},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    WxAiBegin();
    SelectionExport(button);
    EXPECT_EQ(WxAiIsPresent("ShowThese"), 0);
    if (!c.names.empty()) {
      ASSERT_EQ(WxAiPutTvc("ShowThese", c.names), 0);
      ASSERT_EQ(WxAiPutIvc("ShowSelect", c.marks), 0);
    }
    // Import reads what was put since the export, as a callback would leave it; the values must
    // therefore be put between the two calls.
    SelectionImport(button);
    EXPECT_EQ(SelectionShowThese(), c.held);
    EXPECT_EQ(SelectionShowSelect().size(), c.held.size());
  }
  // An item outside a selection neither clears nor holds them.
  WxAiBegin();
  ASSERT_EQ(WxAiPutTvc("ShowThese", StrVec{"x"}), 0);
  // The parent of s is a dialog, so the export leaves ShowThese as it was.
  SelectionExport(s);
  EXPECT_EQ(WxAiIsPresent("ShowThese"), 1);
}

TEST_F(SelectionTest, FirstOperationFlagFollowsTheRuns) {
  WxSelection* s = Make({"Include", "List"});
  const auto first = [&](WxMenuItem* item) {
    WxAiBegin();
    SelectionExport(item);
    // Neither expected zero can come from this start value; a 0 must have been read from the
    // buffer.
    int32_t v = 7;
    EXPECT_EQ(WxAiGetLog("FirstSelectn", v), 0);
    return v;
  };
  WxMenuItem* include = FirstButton(s);
  EXPECT_NE(first(include), 0);
  EXPECT_EQ(first(s), 0);  // not directly inside a selection
  EXPECT_EQ(Feed(s, "( INCL e1"), (std::vector<int>{4, 4, 5}));
  SelectionRun(s);
  // A run inside the open parentheses ends the "first" state; the closing one below restores it
  // without another SelectionRun.
  EXPECT_EQ(first(include), 0);
  EXPECT_EQ(Feed(s, ")"), std::vector<int>{5});
  EXPECT_NE(first(include), 0);
}

TEST_F(SelectionTest, JournalFormAndWithdrawnOperations) {
  WxSelection* s = Make({"Include", "Exclude", "Clear"});
  ResetJournalState();
  // With no operation entered, an empty pair of parentheses is journalled.
  SelectionJournal(s);
  EXPECT_EQ(WxJnlStoreDump(), "3:'( )' ");
  ResetJournalState();
  ResetDialogLogState();
  SelectionNoteDialog(FirstButton(s)->next);  // Exclude
  SelectionJournal(s);
  EXPECT_EQ(WxJnlStoreDump().substr(0, 10), "5:EXCLUDE ");
  // Journalling uses up the noted dialog action, so it is not written twice.
  EXPECT_EQ(s->toLog, 0);
  ResetJournalState();

  // "<<<" drops the operation under way back to the last mark and is used
  // up; without one inside parentheses it becomes ")".
  std::size_t pos = 0;
  std::vector<int> outcomes;
  for (const char* line : {"(", "INCL", "e1"}) {
    pos = 0;
    WxTtyTokenPtr t = WxTtyTokenise(line, pos);
    outcomes.push_back(SelectionInput(s, *t));
    // Stored after SelectionInput, which can change the token, as the kinds collected for "<<<"
    // below show.
    if (t->raw) WxJnlStore(t->kind, *t->raw, s);
  }
  // The run completes INCLUDE e1, so the first "<<<" takes back only the EXCL that follows.
  SelectionRun(s);
  for (const char* line : {"EXCL", "<<<", "<<<"}) {
    pos = 0;
    WxTtyTokenPtr t = WxTtyTokenise(line, pos);
    outcomes.push_back(SelectionInput(s, *t));
    if (std::string(line) == "<<<") outcomes.push_back(t->kind);
    // The second "<<<" has become a closing token and is not stored, which is why the journal text
    // below has no ")".
    if (t->raw && t->kind != kTokClose) WxJnlStore(t->kind, *t->raw, s);
  }
  EXPECT_EQ(outcomes, (std::vector<int>{4, 4, 5, 4, 4, kTokEnd, 4, kTokClose}));
  EXPECT_EQ(WxJnlFormatText(0), "( INCLUDE e1\n");
  ResetJournalState();
}

TEST_F(SelectionTest, CopyKeepsTheOperationUnderWay) {
  WxSelection* s = Make({"Include", "Exclude"});
  // Stops after the action word, leaving the operation half entered with one parenthesis open.
  Feed(s, "( EXCL");
  std::unique_ptr<WxMenuItem> copy(WxMenuItemCopy(s, nullptr));
  auto* c = WxAs<WxSelection>(copy.get());
  EXPECT_EQ(c->actions, s->actions);
  EXPECT_EQ(c->current, 3);
  EXPECT_EQ(c->previous, 3);
  EXPECT_EQ(c->parens, 1);
  // Unlike the action and the parenthesis count, these two are 0 in the copy.
  EXPECT_EQ(c->computed, 0);
  EXPECT_EQ(c->actionRun, 0);
}

TEST_F(SelectionTest, ListingAlternativesHelpAndDefault) {
  WxSelection* s = Make({"Include", "Exclude"});
  EXPECT_EQ(SelectionAltList(s), (StrList{"(", "INCLUDE", "EXCLUDE"}));
  EXPECT_FALSE(SelectionDefaultText(s).has_value());
  Feed(s, "(");
  EXPECT_EQ(SelectionAltList(s).front(), ")");
  // A default exists only once a parenthesis is open, and it is to close it.
  EXPECT_EQ(SelectionDefaultText(s).value_or("-"), ")");
  SelectionPrompt(s, nullptr);
  EXPECT_EQ(WxMsgPending(), "     INCLUDE   EXCLUDE   \n  or\n     <TEXT> not longer than 80 characters.\n");
  // The prompt stays in the pending messages until cleared, and would otherwise mix with the help
  // read later.
  WxMsgClear();
  // With a word the help of the matching actions and of the objects is
  // shown together.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // "EX" matches EXCLUDE alone, so INCLUDE must not appear.
  SelectionHelp(s, "EX");
  const std::string word = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(word.find("     EXCLUDE   <objects>  Exclude <objects> from the current selection.\n"), std::string::npos)
      << word;
  EXPECT_EQ(word.find("INCLUDE"), std::string::npos);
  WxMsgClear();
  SelectionHelp(s, nullptr);
  const std::string help = WxMsgPending();
  EXPECT_NE(help.find(" Elements "), std::string::npos);
  EXPECT_NE(help.find("the previous action used, and is initially set to: Include\n"), std::string::npos);
  // Include is the default here, so its help has a second line for objects typed without an action
  // word.
  EXPECT_NE(help.find("INCLUDE   <objects>  Include <objects> in the current selection.\n"
                      "     <objects>            Include <objects> in the current selection.\n"),
            std::string::npos);
}

}  // namespace
}  // namespace korvel
