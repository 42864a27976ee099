// Matrix: building the column fields, the column vectors in the data buffer,
// and the line-mode row language.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/channel.h"
#include "ui/items_matrix.h"
#include "ui/journal.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

// Owns one matrix at a time: each Make frees the previous one, so a pointer from an earlier Make
// must not be used after the next.
class MatrixTest : public testing::UiTest {
 protected:
  void TearDown() override {
    WxMsgClear();
    item_.reset();
    testing::UiTest::TearDown();
  }
  // The first label titles the box and the rest name the columns, so a matching call has one label
  // more than idents.
  WxMatrix* Make(StrList labels, StrList idents, std::vector<int32_t> types) {
    item_.reset(MatrixNew(nullptr));
    auto* m = WxAs<WxMatrix>(item_.get());
    m->labels = std::move(labels);
    m->ident = std::move(idents);
    for (std::size_t k = 0; k < types.size(); ++k) m->columnTypes[k] = types[k];
    return m;
  }
  // Gives one outcome per token. WxTtyTokenise moves pos on past what it read, and a null or end
  // token stops the loop. In these tests 4 means that the matrix wants more input, 5 that the
  // entry is complete and 3 that it was refused.
  std::vector<int> Feed(WxMatrix* m, const std::string& line) {
    std::vector<int> outcomes;
    std::size_t pos = 0;
    while (true) {
      WxTtyTokenPtr t = WxTtyTokenise(line, pos);
      if (t == nullptr || t->kind == kTokEnd) break;
      outcomes.push_back(MatrixInput(m, *t));
    }
    return outcomes;
  }
  // Feeds as the interpreter does, journalling each log text left.
  std::vector<int> FeedLogged(WxMatrix* m, const std::string& line) {
    std::vector<int> outcomes;
    std::size_t pos = 0;
    while (true) {
      WxTtyTokenPtr t = WxTtyTokenise(line, pos);
      if (t == nullptr || t->kind == kTokEnd) break;
      outcomes.push_back(MatrixInput(m, *t));
      // The raw text is looked at after MatrixInput, so a token left without one adds nothing to
      // the journal.
      if (t->raw) WxJnlStore(t->kind == kTokQuoted ? kJnlValue : t->kind, *t->raw, m);
    }
    return outcomes;
  }
  static std::string Column(const WxMatrix* m, int k) {
    std::string s;
    for (const std::string& c : m->cells[static_cast<std::size_t>(k)]) s += (s.empty() ? "" : " ") + c;
    return s;
  }
  std::unique_ptr<WxMenuItem> item_;
};

TEST_F(MatrixTest, BuildMatchesIdentsAndLabels) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  WxMatrix* m = Make({"Box", "A", "B"}, {"X", "Y"}, {});
  MatrixBuild(m);
  EXPECT_EQ(m->columns, 2);
  EXPECT_EQ(WxFirst(MatrixField(m, 1)->labels)->c_str(), std::string("B"));
  // Three idents against two column labels: the smaller count decides, so 2 columns are built and
  // the mismatch is reported.
  m = Make({"Box", "A", "B"}, {"X", "Y", "Z"}, {});
  MatrixBuild(m);
  EXPECT_EQ(m->columns, 2);
  StrList many{"Box"}, ids;
  for (int i = 0; i < 11; ++i) many.push_back("C" + std::to_string(i)), ids.push_back("I" + std::to_string(i));
  m = Make(many, ids, {});
  MatrixBuild(m);
  EXPECT_EQ(m->columns, 10);
  const std::string shown = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("The number of Idents and Labels do not match in Matrix"), std::string::npos);
  EXPECT_NE(shown.find("The maximal number of columns in a Matrix is: 10"), std::string::npos);
}

TEST_F(MatrixTest, ColumnsOfUnequalLengthLeaveTheMatrixEmpty) {
  WxMatrix* m = Make({"Box", "Dir", "Prob"}, {"DIR", "PROB"}, {kWxDouble, kWxDouble});
  m->appDef = 1;
  ASSERT_EQ(WxAiPutVecFromText("DIR", kWxDouble, StrVec{"0", "90", "180"}), 0);
  ASSERT_EQ(WxAiPutVecFromText("PROB", kWxDouble, StrVec{"0.5", "0.25", "0.25"}), 0);
  MatrixAiToItem(m);
  EXPECT_EQ(m->rows, 3);
  MatrixItemToAi(m);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // PROB now has four values against three in DIR. Reading them drops the matrix to 0 rows instead
  // of cutting the longer column.
  ASSERT_EQ(WxAiPutVecFromText("PROB", kWxDouble, StrVec{"0.5", "0.25", "0.25", "0"}), 0);
  MatrixAiToItem(m);
  const std::string shown = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(m->rows, 0);
  EXPECT_NE(shown.find("Error in Matrix: Prob.     Ident: PROB"), std::string::npos);
  EXPECT_NE(shown.find("All columns in a matrix must have same length"), std::string::npos);
}

struct RowCase {
  const char* name;
  std::vector<std::string> lines;
  std::string column;  // first column after the last line
  int lastOutcome;
  const char* message;
};

TEST_F(MatrixTest, OneColumnRowLanguage) {
  // A group includes its end when the steps land on it: 1 to 10 by 3 gives 1 4 7 10. With step -3
  // the values would move away from 10 for ever, so the entry is refused. INS 2 9 names a present
  // value and then the new one, while OVERWRITE 2 8 9 starts at the 2 and runs on over the 3.
  const std::vector<RowCase> cases{
      {"group", {"GROUP 1 10 3"}, "1 4 7 10", 5, ""},
      {"group away from end", {"GROUP 1 10 -3"}, "", 3, "create an infinite number of values"},
      {"group to equals from", {"GROUP 1 1"}, "", 3, "must be different from the group"},
      {"insert before on empty", {"INSERT-BEFORE"}, "", 3, "Cannot select a value, there is none available."},
      {"insert before by abbreviation", {"( 1 2 3 )", "INS 2 9"}, "1 9 2 3", 5, ""},
      {"insert word", {"( 1 2 )", "INSERT 1 5"}, "5 1 2", 5, ""},
      {"only", {"( 1 2 )", "ONLY 7"}, "7", 5, ""},
      {"exclude", {"( 1 2 3 )", "EXCL 2"}, "1 3", 5, ""},
      {"overwrite", {"( 1 2 3 )", "( OVERWRITE 2 8 9 )"}, "1 8 9", 5, ""},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    WxMsgClear();
    WxMatrix* m = Make({"Box", "N"}, {"N"}, {kWxInteger});
    std::vector<int> outcomes;
    for (const std::string& line : c.lines) outcomes = Feed(m, line);
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.back(), c.lastOutcome);
    EXPECT_EQ(Column(m, 0), c.column);
    // An empty expected message is found at position 0 in any text, so those cases check no
    // message.
    EXPECT_NE(WxMsgPending().find(c.message), std::string::npos) << WxMsgPending();
  }
}

TEST_F(MatrixTest, TwoColumnRowsAndListing) {
  WxMatrix* m = Make({"Box", "Dir", "Name"}, {"DIR", "NAME"}, {kWxDouble, kWxText});
  EXPECT_EQ(MatrixListing(m), "No values have been entered.");
  // Six tokens, as the quoted text counts as one. Two cells make a row, but inside parentheses the
  // entry stays open until the closing one gives 5.
  EXPECT_EQ(Feed(m, "( 0 'head sea' 90 beam )"), (std::vector<int>{4, 4, 4, 4, 4, 5}));
  EXPECT_EQ(m->rows, 2);
  EXPECT_EQ(MatrixListing(m),
            "Dir   Name\n"
            "0     'head sea'\n"
            "90    beam\n");
  // Without parentheses the entry ends by itself once the row is full, and ONLY replaces both
  // earlier rows.
  EXPECT_EQ(Feed(m, "ONLY 45 quartering"), (std::vector<int>{4, 4, 5}));
  EXPECT_EQ(Column(m, 0), "45");
  EXPECT_EQ(MatrixDefaultText(m).value_or("-"), ")");
}

TEST_F(MatrixTest, ActionWordsSetTheDefaultAction) {
  struct ActionCase {
    StrList words;
    int result;
    int32_t defaultAction;
    int32_t required;
  };
  // Words may be shortened and in either case. NONE sets required as REQ does, and the unknown
  // BOGUS turns the result to 0 while defaultAction reads 2, the code of INCLUDE.
  const std::vector<ActionCase> cases{
      {{"ONLY"}, 1, 4, 0},      {{"EXCL"}, 1, 1, 0}, {{"INS", "REQ"}, 1, 3, 1},
      {{"overwrite"}, 1, 5, 0}, {{"NONE"}, 1, 0, 1}, {{"INCLUDE", "BOGUS"}, 0, 2, 0},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.words.front());
    WxMatrix* m = Make({"Box", "N"}, {"N"}, {kWxInteger});
    EXPECT_EQ(WxMenuItemSetAttrib(m, kAttAction, c.words), c.result);
    EXPECT_EQ(m->defaultAction, c.defaultAction);
    EXPECT_EQ(m->required, c.required);
  }
  WxMatrix* m = Make({"Box", "N"}, {"N"}, {kWxInteger});
  // With no default action a bare value has nowhere to go, so 5 is refused and the prompt name
  // asks for an action first.
  WxMenuItemSetAttrib(m, kAttAction, StrList{"NONE"});
  EXPECT_EQ(MatrixPromptName(m), "N (Select Action)");
  EXPECT_FALSE(MatrixDefaultText(m).has_value());
  EXPECT_EQ(Feed(m, "5"), std::vector<int>{3});
  EXPECT_EQ(MatrixAltList(m), (StrList{"(", "EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY", "LIST"}));
}

TEST_F(MatrixTest, CopyKeepsRowsAndOneFieldPerColumn) {
  WxMatrix* m = Make({"Box", "Dir", "Prob"}, {"DIR", "PROB"}, {kWxInteger, kWxReal});
  Feed(m, "( 10 0.5 20 0.25 )");
  ASSERT_EQ(m->rows, 2);
  std::unique_ptr<WxMenuItem> copy(WxMenuItemCopy(m, nullptr));
  // The children come over before MatrixBuild runs on the copy, and the build must not add a
  // second set of fields: that would make the count below 4 instead of 2.
  WxMenuItemCopyChildren(m, copy.get());
  auto* c = WxAs<WxMatrix>(copy.get());
  MatrixBuild(c);
  EXPECT_EQ(c->rows, 2);
  EXPECT_EQ(Column(c, 0), "10 20");
  int fields = 0;
  for (WxMenuItem* f = c->child; f != nullptr; f = f->next) fields += f->type == kWxInputField ? 1 : 0;
  EXPECT_EQ(fields, 2);
  EXPECT_EQ(Feed(c, "30 0.125"), (std::vector<int>{4, 5}));
  EXPECT_EQ(Column(c, 0), "10 20 30");
  EXPECT_EQ(m->rows, 2);
}

TEST_F(MatrixTest, JournalOfRowsAndOfWithdrawnInput) {
  ResetJournalState();
  WxMatrix* m = Make({"Box", "Dir", "Prob"}, {"DIR", "PROB"}, {kWxInteger, kWxReal});
  // The <<< token withdraws the half-entered row begun by 20, and EXCL then removes 10 0.5, which
  // leaves 30. Neither the withdrawn 20 nor LIST reaches the journal text, and EXCL appears there
  // as the full word.
  EXPECT_EQ(FeedLogged(m, "( 10 0.5 20 <<< 30 0.25 LIST EXCL 10 0.5 )").back(), 5);
  EXPECT_EQ(Column(m, 0), "30");
  EXPECT_EQ(WxJnlFormatText(0),
            "( INCLUDE\n"
            "    10 0.5 INCLUDE\n"
            "    30 0.25 EXCLUDE\n"
            "    10 0.5 )\n");
  ResetJournalState();
  m = Make({"Box", "Dir", "Name"}, {"DIR", "NAME"}, {kWxInteger, kWxText});
  Feed(m, "( 5 'head sea' 180 '' )");
  // Drops whatever feeding may have stored, so the dump below holds just what MatrixJournal
  // writes: the present rows as one ONLY entry, with the empty text written as a quoted blank.
  ResetJournalState();
  MatrixJournal(m);
  // Cells quoted and set in columns; a drop-back mark after "ONLY" and
  // after every row.
  EXPECT_EQ(WxJnlStoreDump(), "21:( 5:ONLY 21:- 25:\n 3:5     'head sea' 21:- 25:\n 3:180   ' ' 21:- 22:) ");
  EXPECT_EQ(WxJnlFormatText(0),
            "( ONLY\n"
            "    5     'head sea'\n"
            "    180   ' ' )\n");
  ResetJournalState();
}

TEST_F(MatrixTest, ListingPromptAndHelpFollowTheState) {
  WxMatrix* m = Make({"Box", "N"}, {"N"}, {kWxInteger});
  MatrixPrompt(m, nullptr);
  EXPECT_NE(WxMsgPending().find("Select between:\n"), std::string::npos);
  EXPECT_NE(WxMsgPending().find("Including at the bottom.\n"), std::string::npos);
  EXPECT_NE(WxMsgPending().find("<WHOLE NUMBER>"), std::string::npos);
  WxMsgClear();
  // With a typed start the matching action is explained, and position 0 shows that nothing stands
  // before it.
  MatrixPrompt(m, "INS");
  EXPECT_EQ(WxMsgPending().find("   INSERT-BEFORE <value>   Insert the next value(s) before <value>.\n"), 0u);
  WxMsgClear();
  // The parenthesis stays open and the group has just its start, so the prompt asks for the end
  // value, for which there are no alternatives to list.
  Feed(m, "( 1 2 GROUP 5");
  MatrixPrompt(m, nullptr);
  EXPECT_EQ(WxMsgPending().find("Please specify the last integer value in the group (<from> <TO> <step>).\n"), 0u);
  EXPECT_EQ(MatrixPromptName(m), "N (Include (Group To))");
  EXPECT_TRUE(MatrixAltList(m).empty());
  WxMsgClear();
  // Withdrawing the group keeps 1 and 2, and these become the choices for OVERWRITE, since it
  // needs a value already in the matrix.
  Feed(m, "<<< OVERW");
  EXPECT_EQ(MatrixPromptName(m), "N (Overwrite at)");
  EXPECT_EQ(MatrixAltList(m), (StrList{"1", "2"}));
  MatrixPrompt(m, nullptr);
  EXPECT_EQ(WxMsgPending().find("Please specify N of value to be overwritten.\n"), 0u);
  WxMsgClear();
  MatrixHelp(m);
  const std::string help = WxMsgPending();
  EXPECT_NE(help.find(" Matrix with 1 column "), std::string::npos);
  EXPECT_NE(help.find("values specified as: GROUP <from> <to> <step>. Wildcards may be used"), std::string::npos);
  EXPECT_NE(help.find("You are currently specyfing a value to be overwritten.\n"), std::string::npos);
  EXPECT_NE(help.find("A whole number can be entered in any format"), std::string::npos);
}

}  // namespace
}  // namespace korvel
