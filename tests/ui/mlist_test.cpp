// Line-mode selection in a multiple-selection list: actions, wildcards,
// parentheses, groups, and the index that matches objects against entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_test_env.h"
#include "ui/channel.h"
#include "ui/items_mlist.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

class MListTest : public testing::UiTest {
 protected:
  void TearDown() override {
    WxMsgClear();
    testing::UiTest::TearDown();
  }
  WxMListBox* Make(std::vector<std::string> entries, int32_t type, int32_t action = 1, int32_t required = 0) {
    auto* b = WxAs<WxMListBox>(MListBoxNew(nullptr));
    owned_.reset(b);
    b->labels = {"Objects"};
    b->part.entries = StrVec(entries.begin(), entries.end());
    b->part.fieldType = type;
    b->part.filled = 1;
    b->defaultAction = action;
    b->required = required;
    return b;
  }
  // Feeds the line token by token; the outcomes.
  std::vector<int> Feed(WxMListBox* b, const std::string& line) {
    std::vector<int> outcomes;
    std::size_t pos = 0;
    while (true) {
      WxTtyTokenPtr t = WxTtyTokenise(line, pos);
      if (t == nullptr || t->kind == kTokEnd) break;
      outcomes.push_back(MListBoxInput(b, *t));
    }
    return outcomes;
  }
  static std::string Chosen(const WxMListBox* b) {
    std::string s;
    for (const std::string& c : b->chosen) s += (s.empty() ? "" : " ") + c;
    return s;
  }
  std::unique_ptr<WxMenuItem> owned_;
};

struct Case {
  const char* name;
  std::vector<std::string> entries;
  int32_t type;
  std::vector<std::string> lines;  // fed one after the other
  std::string chosen;
  int lastOutcome;
  const char* message;  // part of the pending message, or ""
};

TEST_F(MListTest, SelectionLanguage) {
  const std::vector<std::string> abc{"A1", "A2", "B1"};
  std::vector<std::string> ints;
  for (int i = 1; i <= 12; ++i) ints.push_back(std::to_string(i));
  const std::vector<Case> cases{
      {"wildcard", abc, kWxName, {"A*"}, "A1 A2", 5, ""},
      {"parentheses then", abc, kWxName, {"A*", "( B1 EXCL A2 )"}, "A1 B1", 5, ""},
      {"only replaces", abc, kWxName, {"A*", "ONLY B1"}, "B1", 5, ""},
      {"exclude no match still ends", abc, kWxName, {"A*", "EXCL C9"}, "A1 A2", 5, ""},
      {"no match rejected", abc, kWxName, {"C9"}, "", 3, "Objects: Cannot match: C9"},
      {"group step 3", ints, kWxInteger, {"GROUP 1 10 3"}, "1 4 7 10", 5, ""},
      {"group reversed", ints, kWxInteger, {"GROUP 5 1 2"}, "1 3 5", 5, ""},
      {"group step pointing away", ints, kWxInteger, {"GROUP 1 10 -3"}, "1 4 7 10", 5, ""},
      {"group step 0", ints, kWxInteger, {"GROUP 1 5 0"}, "", 3, "The step cannot be 0"},
      {"unfinished group", ints, kWxInteger, {"( GROUP 1 )"}, "", 3, "Please finish the group"},
      {"no default", abc, kWxName, {":"}, "", 3, "There is no default."},
      {"default commits", abc, kWxName, {"( A1", ":"}, "A1", 5, ""},
      {"abort keeps old", abc, kWxName, {"B1", "( A1 .."}, "B1", 5, ""},
      {"real list by value", {"1.5", "2.0", "2.50"}, kWxDouble, {"( 2 2.5 )"}, "2.0 2.50", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WxMsgClear();
    WxMListBox* b = Make(c.entries, c.type);
    std::vector<int> outcomes;
    for (const std::string& line : c.lines) outcomes = Feed(b, line);
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.back(), c.lastOutcome);
    if (c.lastOutcome == 5) {
      EXPECT_EQ(Chosen(b), c.chosen);
    }
    EXPECT_NE(WxMsgPending().find(c.message), std::string::npos) << WxMsgPending();
  }
}

TEST_F(MListTest, RequiredActionRefusesObjectFirst) {
  WxMListBox* b = Make({"A1", "A2"}, kWxName, 0, 1);
  EXPECT_EQ(Feed(b, "A1").back(), 3);
  EXPECT_NE(WxMsgPending().find("Please select an action"), std::string::npos);
  WxMsgClear();
  EXPECT_EQ(MListBoxPromptName(b), "Objects (Select Action)");
  EXPECT_EQ(Feed(b, "INCL A2"), (std::vector<int>{4, 5}));
  EXPECT_EQ(Chosen(b), "A2");
}

TEST_F(MListTest, IndexAnswersAsThePlainPass) {
  const std::vector<std::pair<int32_t, std::vector<std::string>>> lists{
      {kWxName, {"ALPHA", "ALPHA-BETA", "ALPINE", "beta", "BETA", "GAMMA-RAY", "G1"}},
      {kWxText, {"one", "One", "two", "three"}},
      {kWxInteger, {"1", "01", "10", "x1", "X1"}},
      {kWxReal, {"1", "1.0", "2.5", "abc", "1e0"}},
      {kWxDouble, {"0.1", "1e-1", "0.10000001", "-0"}},
  };
  const std::vector<std::string> probes{"AL", "ALPHA", "alp", "ALPH-B", "BETA", "G", "GA-R", "one",
                                        "t",  "1",     "x1",  "1.0",    "0.1",  "0", "", "zz"};
  for (const auto& [type, entries] : lists) {
    const StrVec vec(entries.begin(), entries.end());
    const WxEntryIndex index(vec, type);
    for (const std::string& p : probes) {
      SCOPED_TRACE(std::to_string(type) + " " + p);
      bool a1 = false, a2 = false;
      EXPECT_EQ(index.Match(p, a1), WxEntryMatchPlain(vec, type, p, a2));
      EXPECT_EQ(a1, a2);
    }
  }
}

TEST_F(MListTest, LargeGroupOnLargeList) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 100000; ++i) entries.push_back(std::to_string(i));
  WxMListBox* b = Make(entries, kWxInteger);
  EXPECT_EQ(Feed(b, "GROUP 1 100000 1").back(), 5);
  EXPECT_EQ(b->chosen.size(), 100000u);
}

}  // namespace
}  // namespace korvel
