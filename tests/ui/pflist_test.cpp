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

}  // namespace
}  // namespace korvel
