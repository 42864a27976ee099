#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/ui/ui_test_env.h"
#include "ui/items.h"
#include "ui/menu.h"
#include "ui/opttext.h"

namespace korvel {
namespace {

// An absent text and an empty one stay apart through every way a text is
// set, copied, moved and handed on.
TEST(OptText, AbsentAndEmptyStayApartThroughCopiesMovesAndConversions) {
  WxOptText absent;
  WxOptText empty = std::string();
  EXPECT_FALSE(absent.has_value());
  EXPECT_TRUE(empty.has_value());
  EXPECT_NE(absent, empty);
  EXPECT_EQ(absent, std::nullopt);
  EXPECT_EQ(empty, "");

  const std::optional<std::string> fromAbsent = absent;
  const std::optional<std::string> fromEmpty = empty;
  EXPECT_FALSE(fromAbsent.has_value());
  EXPECT_EQ(fromEmpty, std::optional<std::string>(""));
  EXPECT_TRUE(StrArg(absent).is_null());
  EXPECT_FALSE(StrArg(empty).is_null());

  WxOptText text = "CbkRun";
  WxOptText copy = text;
  copy->append("Twice");
  EXPECT_EQ(text, "CbkRun");  // the copy holds a text of its own
  EXPECT_EQ(copy, "CbkRunTwice");

  WxOptText moved = std::move(copy);
  EXPECT_EQ(moved, "CbkRunTwice");
  EXPECT_FALSE(copy.has_value());  // NOLINT: the moved-from text is absent

  moved = static_cast<const char*>(nullptr);
  EXPECT_FALSE(moved.has_value());
  moved = std::optional<std::string>("again");
  EXPECT_EQ(moved.value_or("none"), "again");
  moved = std::nullopt;
  EXPECT_EQ(moved.value_or("none"), "none");
  EXPECT_THROW(static_cast<void>(moved.value()), std::bad_optional_access);
  EXPECT_EQ(moved.emplace(3, 'x'), "xxx");
}

TEST(OptList, ReadsAsAListAndCopiesDeeply) {
  WxOptList unset;
  const StrList& read = unset;
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(unset.size(), 0u);
  EXPECT_EQ(unset.begin(), unset.end());
  EXPECT_EQ(unset, StrList{});

  WxOptList list = {"A", "B"};
  WxOptList copy = list;
  copy.push_back("C");
  copy.front() = "Z";
  EXPECT_EQ(list, (StrList{"A", "B"}));
  EXPECT_EQ(copy, (StrList{"Z", "B", "C"}));

  copy = StrList{};
  EXPECT_TRUE(copy.empty());
  copy.edit().push_back("D");
  EXPECT_EQ(copy.list(), StrList{"D"});
  copy.clear();
  EXPECT_TRUE(copy.empty());
}

class PooledItemsTest : public testing::ItemTreeUiTest {};

// A copy of an item owns its texts and lists: changing or deleting the copy
// leaves the original whole.
TEST_F(PooledItemsTest, ACopyOwnsItsTextsAndLists) {
  WxMenuItem* dialog = DialogBoxNew(main_);
  WxMenuItem* field = FieldNew(dialog, kWxInteger);
  field->tip = "Number of sea states";
  field->prompt = {"N"};
  field->ifFlag = {"MODEL"};
  std::unique_ptr<WxMenuItem> copy(WxMenuItemCopy(field, nullptr));
  ASSERT_NE(copy, nullptr);
  copy->tip->append(" in the run");
  copy->prompt.push_back("M");
  copy->ifFlag.clear();
  EXPECT_EQ(field->tip, "Number of sea states");
  EXPECT_EQ(field->prompt, StrList{"N"});
  EXPECT_EQ(field->ifFlag, StrList{"MODEL"});
  copy.reset();
  EXPECT_EQ(field->tip, "Number of sea states");
  EXPECT_EQ(WxMenuItemTypeName(field->type), "InputField");
}

// Records given back are taken again for new ones of any type, while the
// items still linked keep their contents.
TEST_F(PooledItemsTest, ItemsMadeAndFreedInTurnKeepTheOthersWhole) {
  std::vector<WxMenuItem*> kept;
  for (int round = 0; round < 50; ++round) {
    WxMenuItem* dialog = DialogBoxNew(main_);
    std::vector<WxMenuItem*> made = {PushButtonNew(dialog), FieldNew(dialog, kWxText), RadioBoxNew(dialog),
                                     LabelNew(dialog)};
    for (std::size_t i = 0; i < made.size(); ++i) {
      made[i]->labels = {"L" + std::to_string(round) + "." + std::to_string(i)};
      made[i]->cbkAcc = "Cbk" + std::to_string(round);
    }
    kept.push_back(made[static_cast<std::size_t>(round) % made.size()]);
    for (WxMenuItem* m : made) {
      if (m != kept.back()) WxMenuItemFree(m);
    }
  }
  for (int round = 0; round < 50; ++round) {
    const WxMenuItem* item = kept[static_cast<std::size_t>(round)];
    const std::size_t i = static_cast<std::size_t>(round) % 4;
    EXPECT_EQ(item->labels.front(), "L" + std::to_string(round) + "." + std::to_string(i));
    EXPECT_EQ(item->cbkAcc, "Cbk" + std::to_string(round));
    EXPECT_EQ(item->parent->child, item);
    EXPECT_EQ(item->next, nullptr);
  }
}

}  // namespace
}  // namespace korvel
