// Line-mode selection in a multiple-selection list: actions, wildcards,
// parentheses, groups, and the index that matches objects against entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_test_env.h"
#include "ui/channel.h"
#include "ui/items_mlist.h"
#include "ui/journal.h"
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
  // Feeds as the interpreter does: each token's log text that the list
  // leaves goes to the journal after the input.
  std::vector<int> FeedLogged(WxMListBox* b, const std::string& line) {
    std::vector<int> outcomes;
    std::size_t pos = 0;
    while (true) {
      WxTtyTokenPtr t = WxTtyTokenise(line, pos);
      if (t == nullptr || t->kind == kTokEnd) break;
      outcomes.push_back(MListBoxInput(b, *t));
      if (t->raw) WxJnlStore(t->kind == kTokQuoted ? kJnlValue : t->kind, *t->raw, b);
    }
    return outcomes;
  }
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
                                        "t",  "1",     "x1",  "1.0",    "0.1",  "0", "",     "zz"};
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

TEST_F(MListTest, JournalKeepsWhatWasDoneAndDropsWhatWasWithdrawn) {
  struct JournalCase {
    const char* line;
    std::string journal;
    std::string chosen;
    int lastOutcome;
  };
  const std::vector<JournalCase> cases{
      {"( B1 EXCL A2 )", "( INCLUDE B1 EXCLUDE A2 )\n", "B1", 5},
      // <<< withdraws the operation under way; the action stays.
      {"( INCL A1 EXCL GROUP <<< B1 )", "( INCLUDE A1 EXCLUDE B1 )\n", "A1", 5},
      // A second action word outside parentheses replaces the first.
      {"INCL EXCL A1", "EXCLUDE A1\n", "", 5},
      {"GR 1 5 2", "INCLUDE GROUP 1 5 2\n", "1 3 5", 5},
  };
  for (const JournalCase& c : cases) {
    SCOPED_TRACE(c.line);
    ResetJournalState();
    WxMsgClear();
    WxMListBox* b = Make({"A1", "A2", "B1", "1", "3", "5"}, kWxText);
    if (std::string(c.line).starts_with("GR")) b->part.fieldType = kWxInteger;
    EXPECT_EQ(FeedLogged(b, c.line).back(), c.lastOutcome);
    EXPECT_EQ(WxJnlFormatText(0), c.journal) << WxJnlStoreDump();
    EXPECT_EQ(Chosen(b), c.chosen);
  }
  ResetJournalState();
}

TEST_F(MListTest, JournalFormPutsADropBackMarkBeforeEveryLaterValue) {
  ResetJournalState();
  WxMListBox* b = Make({"A1", "A2", "B 1"}, kWxText);
  b->chosen = {"A1", "B 1"};
  MListBoxJournal(b);
  EXPECT_EQ(WxJnlStoreDump(), "21:( 5:ONLY 3:A1 21:- 3:'B 1' 22:) ");
  EXPECT_EQ(WxJnlFormatText(0), "( ONLY A1 'B 1' )\n");
  ResetJournalState();
}

TEST_F(MListTest, PromptNamesDefaultsAndAlternatives) {
  WxMListBox* b = Make({"1", "2"}, kWxInteger);
  EXPECT_EQ(MListBoxPromptName(b), "Objects (INCLUDE)");
  EXPECT_FALSE(MListBoxDefaultText(b).has_value());
  EXPECT_EQ(MListBoxAltList(b), (StrList{"LOOP", "(", "EXCLUDE", "INCLUDE", "ONLY", "GROUP", "1", "2"}));
  Feed(b, "( GROUP");
  EXPECT_EQ(MListBoxPromptName(b), "Objects (INCLUDE (Group From))");
  EXPECT_FALSE(MListBoxDefaultText(b).has_value());
  Feed(b, "1");
  EXPECT_EQ(MListBoxPromptName(b), "Objects (INCLUDE (Group To))");
  Feed(b, "2 1");
  EXPECT_EQ(MListBoxPromptName(b), "Objects (INCLUDE)");
  EXPECT_EQ(MListBoxDefaultText(b).value_or("-"), ")");
  EXPECT_EQ(MListBoxAltList(b).front(), ")");

  WxMListBox* r = Make({"A"}, kWxName, 2, 1);
  EXPECT_EQ(MListBoxDefaultText(r).value_or("-"), "EXCLUDE");
  EXPECT_EQ(MListBoxAltList(r), (StrList{"LOOP", "(", "EXCLUDE", "INCLUDE", "ONLY", "A"}));
}

TEST_F(MListTest, ListingShowsTheChosenEntriesAndWhatAGroupAsksFor) {
  WxMListBox* b = Make({"A1", "A2", "B1"}, kWxName);
  Feed(b, "( A1");
  MListBoxPrompt(b, nullptr);
  EXPECT_EQ(WxMsgPending(),
            "Available values (selected values are shown in parentheses):\n"
            "     (A1)   A2     B1     \n");
  WxMsgClear();
  MListBoxPrompt(b, "B");
  EXPECT_EQ(WxMsgPending().find("A2"), std::string::npos);
  EXPECT_NE(WxMsgPending().find("B1"), std::string::npos);
  WxMsgClear();

  const std::vector<std::pair<std::string, std::string>> groups{
      {"GROUP", "Please specify the starting numerical value in the group (<FROM> <to> <step>).\n"},
      {"GROUP 1", "Please specify the last numerical value in the group (<from> <TO> <step>).\n"},
      {"GROUP 1 2", "Please specify the numerical step in the group (<from> <to> <STEP>).\n"},
  };
  for (const auto& [line, text] : groups) {
    WxMListBox* d = Make({"1.5"}, kWxDouble);
    Feed(d, line);
    WxMsgClear();
    MListBoxPrompt(d, nullptr);
    EXPECT_EQ(WxMsgPending(), text);
    WxMsgClear();
  }
  WxMListBox* r = Make({"A"}, kWxName, 1, 1);
  MListBoxPrompt(r, nullptr);
  EXPECT_EQ(WxMsgPending(), "Please type ( or select between the actions:\n     INCLUDE  EXCLUDE  ONLY\n");
}

TEST_F(MListTest, HelpNamesTheDefaultActionAndMarksTheEffectiveOne) {
  WxMListBox* b = Make({"A"}, kWxName, 2);
  MListBoxHelp(b);
  const std::string help = WxMsgPending();
  EXPECT_NE(help.find(" Multiple selection in list of items - Line mode "), std::string::npos);
  EXPECT_NE(help.find("action used, and is initially set to: EXCLUDE\n"), std::string::npos);
  EXPECT_NE(help.find("EXCLUDE   <objects>  Exclude <objects> from the current selection.\n"
                      "     <objects>            Exclude <objects> in the current selection.\n"),
            std::string::npos);
  EXPECT_EQ(help.find("<objects>            Include"), std::string::npos);
  EXPECT_NE(help.find("SELECT OBJECT ( AB* EXCL AB&C* )    % INCLUDE is the default"), std::string::npos);
  WxMsgClear();
  MListBoxHelp(Make({"A"}, kWxName, 1, 1));
  EXPECT_EQ(WxMsgPending().find("The action need not be given."), std::string::npos);
}

TEST_F(MListTest, CopyStartsWithNoGroupOutsideParentheses) {
  WxMListBox* b = Make({"1", "2"}, kWxInteger);
  b->chosen = {"2"};
  Feed(b, "( 1 GROUP");
  ASSERT_EQ(b->group, 1);
  std::unique_ptr<WxMenuItem> copy(WxMenuItemCopy(b, nullptr));
  auto* c = WxAs<WxMListBox>(copy.get());
  EXPECT_EQ(c->group, 0);
  EXPECT_EQ(c->outside, 1);
  EXPECT_EQ(c->action, b->action);
  EXPECT_EQ(c->jnlPending, b->jnlPending);
  EXPECT_EQ(c->chosen, b->chosen);
}

}  // namespace
}  // namespace korvel
