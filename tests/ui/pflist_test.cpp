// Prompted-field list: the fill of names, the value vector in the data
// buffer, and line-mode row editing with and without Select.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/channel.h"
#include "ui/items_pflist.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

class PFListTest : public testing::UiTest {
 protected:
  void TearDown() override {
    WxMsgClear();
    item_.reset();
    testing::UiTest::TearDown();
  }
  WxPFListBox* Make(int32_t type, std::vector<std::string> names, std::vector<std::string> values, int select) {
    item_.reset(PFListBoxNew(nullptr));
    auto* p = WxAs<WxPFListBox>(item_.get());
    p->labels = {"Load cases"};
    p->ident = {"LCVAL"};
    p->fieldType = type;
    p->names = StrVec(names.begin(), names.end());
    p->values = StrVec(values.begin(), values.end());
    p->select = select;
    return p;
  }
  std::vector<int> Feed(WxPFListBox* p, const std::string& line) {
    std::vector<int> outcomes;
    std::size_t pos = 0;
    while (true) {
      WxTtyTokenPtr t = WxTtyTokenise(line, pos);
      if (t == nullptr || t->kind == kTokEnd) break;
      outcomes.push_back(PFListBoxInput(p, *t));
    }
    return outcomes;
  }
  std::unique_ptr<WxMenuItem> item_;
};

TEST_F(PFListTest, FillMakesBlankValuesOrRefusesUnequalColumns) {
  const StrVec names{"LC1", "LC2", "WIND"};
  WxPFListBox* p = Make(kWxDouble, {}, {}, 0);
  ASSERT_EQ(WxAiPutVecFromText("LCVAL", kWxText, names), 0);
  PFListBoxVecAiToItem(p);
  EXPECT_EQ(p->names, names);
  EXPECT_EQ(p->values, StrVec(3, "      "));
  PFListBoxItemToAi(p);
  EXPECT_EQ(WxAiGetType("LCVAL").value_or(""), "UND");

  p = Make(kWxDouble, {}, {"1", "2"}, 0);
  p->appDef = 1;
  ASSERT_EQ(WxAiPutVecFromText("LCVAL", kWxText, names), 0);
  PFListBoxVecAiToItem(p);
  EXPECT_TRUE(p->names.empty());
  EXPECT_EQ(p->values.size(), 2u);
}

struct EditCase {
  const char* name;
  int select;
  std::string line;
  std::vector<int> outcomes;
  StrVec values;
};

TEST_F(PFListTest, RowEditing) {
  const std::vector<EditCase> cases{
      {"select by abbreviation edits one row", 1, "WI 7.5", {4, 5}, {"1", "2", "7.5"}},
      {"rows in order, defaults keep", 0, "9 : :", {4, 4, 5}, {"9", "2", "3"}},
      {"abort keeps rows edited so far", 0, "9 ..", {4, 5}, {"9", "2", "3"}},
      {"unknown row", 1, "SNOW", {3}, {"1", "2", "3"}},
      {"ambiguous row", 1, "LC", {3}, {"1", "2", "3"}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    WxMsgClear();
    WxPFListBox* p = Make(kWxDouble, {"LC1", "LC2", "WIND"}, {"1", "2", "3"}, c.select);
    EXPECT_EQ(Feed(p, c.line), c.outcomes);
    EXPECT_EQ(p->values, c.values);
  }
}

TEST_F(PFListTest, PromptNameAndJournalForm) {
  WxPFListBox* p = Make(kWxText, {"LC1", "LC2"}, {"a", "  "}, 0);
  EXPECT_EQ(PFListBoxPromptName(p), "LC1");
  EXPECT_EQ(PFListBoxDefaultText(p).value_or("?"), "a");
  EXPECT_EQ(Feed(p, ":"), std::vector<int>{4});
  EXPECT_EQ(PFListBoxPromptName(p), "LC2");
  EXPECT_FALSE(PFListBoxDefaultText(p).has_value());
  EXPECT_EQ(PFListBoxJournal(p, 1), 2);
  EXPECT_EQ(PFListBoxJournal(p, 2), 0);
}

TEST_F(PFListTest, NoRowsWithoutSelectFinishes) {
  WxPFListBox* p = Make(kWxDouble, {}, {}, 0);
  EXPECT_EQ(Feed(p, "1"), std::vector<int>{5});
}

TEST_F(PFListTest, CopyTakesTheChildNamesAndValuesOnlyOnceBuilt) {
  WxPFListBox* p = Make(kWxDouble, {"LC1", "LC2"}, {"1", "2"}, 0);
  std::unique_ptr<WxMenuItem> unbuilt(WxMenuItemCopy(p, nullptr));
  auto* u = WxAs<WxPFListBox>(unbuilt.get());
  EXPECT_TRUE(u->names.empty());
  EXPECT_TRUE(u->values.empty());

  EXPECT_EQ(Feed(p, "7"), std::vector<int>{4});  // builds the child, row 2 is next
  std::unique_ptr<WxMenuItem> built(WxMenuItemCopy(p, nullptr));
  WxMenuItemCopyChildren(p, built.get());
  auto* b = WxAs<WxPFListBox>(built.get());
  EXPECT_EQ(b->names, p->names);
  EXPECT_EQ(b->values, (StrVec{"7", "2"}));
  EXPECT_EQ(b->currentRow, 2);
  int fields = 0;
  for (WxMenuItem* c = b->child; c != nullptr; c = c->next) fields += c->type == kWxInputField ? 1 : 0;
  EXPECT_EQ(fields, 1);
  EXPECT_EQ(Feed(b, "8"), std::vector<int>{5});
  EXPECT_EQ(b->values, (StrVec{"7", "8"}));
}

TEST_F(PFListTest, NamingARowListsTheNamesAndOffersThemAsAlternatives) {
  WxPFListBox* p = Make(kWxReal, {"LC1", "LC2", "WIND"}, {"1", "2", "3"}, 1);
  EXPECT_EQ(PFListBoxPromptName(p), "Load cases");
  EXPECT_EQ(PFListBoxAltList(p), (StrList{"LC1", "LC2", "WIND"}));
  PFListBoxPrompt(p, "LC");
  EXPECT_EQ(WxMsgPending(), "     LC1   LC2   \n");
  WxMsgClear();
  PFListBoxHelp(p);  // the selection help is shown at once
  EXPECT_EQ(WxMsgPending(), "");
  EXPECT_EQ(Feed(p, "WIND"), std::vector<int>{4});
  EXPECT_TRUE(PFListBoxAltList(p).empty());
  PFListBoxPrompt(p, nullptr);
  EXPECT_EQ(WxMsgPending(), "     <NUMERICAL VALUE>.\n");
  WxMsgClear();
  PFListBoxHelp(p);
  EXPECT_NE(WxMsgPending().find("Single precision numerical input"), std::string::npos);
  EXPECT_NE(WxMsgPending().find("The largest acceptable single precision value is:   3.40282e+38"), std::string::npos);
}

}  // namespace
}  // namespace korvel
