// Object selection: action buttons from the Action attribute, the offered
// actions, and the default action carried between operations in line mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/ui_test_env.h"
#include "ui/channel.h"
#include "ui/items_selection.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

class SelectionTest : public testing::UiTest {
 protected:
  void TearDown() override {
    WxMsgClear();
    root_.reset();
    testing::UiTest::TearDown();
  }
  WxSelection* Make(const StrList& actions) {
    root_.reset(WxRootNew());
    auto* s = WxAs<WxSelection>(SelectionNew(root_.get()));
    s->labels = {"Elements"};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    result_ = SelectionSetActions(s, actions);
    shown_ = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    WxMenuItem* objects = FieldNew(s, kWxText);
    objects->labels = {"Objects"};
    return s;
  }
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
  EXPECT_EQ(s->actions, (StrList{"Include", "Exclude"}));
  int buttons = 0;
  for (WxMenuItem* c = s->child; c != nullptr; c = c->next) buttons += c->type == kWxPushButton ? 1 : 0;
  EXPECT_EQ(buttons, 2);
  SelectionApply(s);
  EXPECT_EQ(s->offered, (StrList{"Include", "Exclude"}));

  // A first child that is no action button: nothing is offered.
  root_.reset(WxRootNew());
  auto* other = WxAs<WxSelection>(SelectionNew(root_.get()));
  FieldNew(other, kWxText);
  SelectionSetActions(other, {"Include"});
  SelectionApply(other);
  EXPECT_TRUE(other->offered.empty());
}

TEST_F(SelectionTest, DefaultActionCarriesOver) {
  WxSelection* s = Make({"Include", "Exclude", "Only", "Clear"});
  EXPECT_EQ(Feed(s, "EXCL e1"), (std::vector<int>{4, 5}));
  EXPECT_EQ(s->previous, 3);
  SelectionRun(s);
  EXPECT_EQ(SelectionPromptName(s), "Elements (Include)");  // reset outside parentheses

  EXPECT_EQ(Feed(s, "( EXCL e1"), (std::vector<int>{4, 4, 5}));
  SelectionRun(s);
  EXPECT_EQ(SelectionPromptName(s), "Elements (Exclude)");
  EXPECT_EQ(Feed(s, "e2"), std::vector<int>{5});
  EXPECT_EQ(s->current, 3);  // an object without an action word excludes again
  SelectionRun(s);

  EXPECT_EQ(Feed(s, "ONLY e3"), (std::vector<int>{4, 5}));
  SelectionRun(s);
  EXPECT_EQ(SelectionPromptName(s), "Elements (Include)");
  EXPECT_EQ(Feed(s, ")"), std::vector<int>{5});
}

TEST_F(SelectionTest, StartAfterFirstInputIsRefused) {
  WxSelection* s = Make({"Include", "Exclude"});
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Feed(s, "EXCL ("), (std::vector<int>{4, 3}));
  const std::string shown = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Selection start: ( cannot be set after first input."), std::string::npos);
}

TEST_F(SelectionTest, HelpLines) {
  EXPECT_EQ(SelectionTtyHelp(3, true, true),
            (StrList{"EXCLUDE   <objects>  Exclude <objects> from the current selection.",
                     "<objects>            Exclude <objects> from the current selection."}));
  EXPECT_EQ(SelectionTtyHelp(2, false, false),
            (StrList{"Complement           Change the current selection to the complementary",
                     "                     set."}));
  EXPECT_EQ(SelectionTtyHelp(1, true, false), (StrList{"CLEAR                Clear the current selection."}));
}

}  // namespace
}  // namespace korvel
