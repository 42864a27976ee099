// Line mode of the text edit: lines entered between "(" and ")", a single
// input replacing the line at the current index, default requests walking
// the lines, the journal written as the interpreter writes it, and the
// replay of that journal giving the same text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/ui_test_env.h"
#include "ui/channel.h"
#include "ui/dialoglog.h"
#include "ui/dialogue.h"
#include "ui/items.h"
#include "ui/journal.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

class TextEditTest : public testing::RecordingUiTest {
 protected:
  void SetUp() override {
    testing::RecordingUiTest::SetUp();
    ResetJournalState();
    WxMsgClear();
    ResetDialogueState();
    root_.reset(WxRootNew());
    dialog_ = DialogBoxNew(root_.get());
    dialog_->labels = {"Notes"};
  }
  void TearDown() override {
    ResetJournalState();
    WxMsgClear();
    root_.reset();
    testing::RecordingUiTest::TearDown();
  }
  WxTextEdit* Make(const StrVec& lines) {
    auto* t = WxAs<WxTextEdit>(TextEditNew(dialog_));
    t->labels = {"Remark"};
    t->lines = lines;
    return t;
  }
  // Feeds the tokens of the lines to the item through the dialogue, as the
  // interpreter does: the log text of every token taken goes to the
  // journal, and ";" is given again while the item asks for more.
  std::vector<int> Feed(WxMenuItem* item, const std::string& text) {
    std::vector<int> outcomes;
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t nl = text.find('\n', from);
      if (nl == std::string::npos) nl = text.size();
      const std::string line = text.substr(from, nl - from);
      from = nl + 1;
      std::size_t pos = 0;
      for (WxTtyTokenPtr t = WxTtyTokenise(line, pos); t != nullptr && t->kind != kTokEnd;
           t = WxTtyTokenise(line, pos)) {
        int outcome = 0;
        do {
          WxTtyMenuItemInput(item, *t, outcome);
          outcomes.push_back(outcome);
          if (outcome != kOutRejected && t->raw) {
            WxJnlStore(t->kind == kTokQuoted ? kJnlValue : t->kind, *t->raw, item);
          }
        } while (t->kind == kTokSemicolon && outcome == kOutNothing);
      }
    }
    return outcomes;
  }
  std::unique_ptr<WxMenuItem> root_;
  WxMenuItem* dialog_ = nullptr;
};

TEST_F(TextEditTest, InputsGiveTheLinesAndTheJournalReadsBackToTheSameText) {
  struct Case {
    const char* what;
    StrVec before;
    int32_t upperCase;
    const char* input;
    StrVec after;
    std::vector<int> outcomes;
    const char* journal;
  };
  const Case cases[] = {
      {"two lines in parentheses", {}, 0, "( first second )", {"first", "second"}, {4, 4, 4, 5}, "( first second )\n"},
      {"a single input replaces the first line only",
       {"first", "second"},
       0,
       "third",
       {"third", "second"},
       {5},
       "third\n"},
      {"a shorter text drops the lines after it",
       {"x", "y", "z"},
       0,
       "( 'p q' 12.50 )",
       {"p q", "12.50"},
       {4, 4, 4, 5},
       "( 'p q' 12.50 )\n"},
      {"three defaults and a close keep the first two lines",
       {"a", "b", "c"},
       0,
       ": : : )",
       {"a", "b"},
       {4, 4, 4, 5},
       "( a b )\n"},
      {"repeated defaults walk the lines and close", {"a", "b"}, 0, ";", {"a", "b"}, {4, 4, 4, 5}, "( a b )\n"},
      {"a default close after the last line", {"a"}, 0, "( : : ", {"a"}, {4, 4, 5}, "( a )\n"},
      {"a close with nothing open keeps the lines",
       {"a", "b c", "it's"},
       0,
       ")",
       {"a", "b c", "it's"},
       {5},
       "( a 'b c' it's )\n"},
      {"a close with nothing open keeps no lines", {}, 0, ")", {}, {5}, "( )\n"},
      {"lines that read as loop words are quoted",
       {"end", "Loop"},
       0,
       ": : : )",
       {"end", "Loop"},
       {4, 4, 4, 5},
       "( 'end' 'Loop' )\n"},
      {"upper case values and log texts",
       {},
       1,
       "( one 'two words' )",
       {"ONE", "TWO WORDS"},
       {4, 4, 4, 5},
       "( ONE 'TWO WORDS' )\n"},
      {"a repeated start is ignored and not logged", {}, 0, "( a ( b )", {"a", "b"}, {4, 4, 4, 4, 5}, "( a b )\n"},
      {"lines given on lines of their own",
       {"old"},
       0,
       "(\nfirst\nsecond\n)",
       {"first", "second"},
       {4, 4, 4, 5},
       "( first second )\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetJournalState();
    WxTextEdit* t = Make(c.before);
    t->upperCase = c.upperCase;
    // The command's first word, as the dialog's name would stand there.
    WxJnlStore(kJnlWord, "REMARK", t);
    EXPECT_EQ(Feed(t, c.input), c.outcomes);
    EXPECT_EQ(t->lines, c.after);
    EXPECT_EQ(t->closed, 1);
    EXPECT_EQ(t->lineIndex, 0);
    const std::string journal = WxJnlFormatText(0);
    EXPECT_EQ(journal, std::string("REMARK ") + c.journal);
    // The journal read back into the text as it was before gives the same
    // lines.
    ResetJournalState();
    WxTextEdit* again = Make(c.before);
    again->upperCase = c.upperCase;
    Feed(again, journal.substr(std::string("REMARK ").size()));
    EXPECT_EQ(again->lines, c.after);
    EXPECT_EQ(again->closed, 1);
  }
}

TEST_F(TextEditTest, DefaultTextAndAlternativesFollowThePosition) {
  WxTextEdit* t = Make({"first", "two words"});
  const struct {
    const char* input;  // given before the check
    const char* deflt;
    StrList alternatives;
  } steps[] = {
      {"", "(", {"(", "first"}}, {"(", "first", {"first", ")"}}, {"one", "'two words'", {"'two words'", ")"}},
      {":", ")", {")"}},         {")", "(", {"(", "one"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.input);
    Feed(t, s.input);
    EXPECT_EQ(WxTtyDefaultText(t).value_or("-"), s.deflt);
    EXPECT_EQ(WxTtyAltList(t), s.alternatives);
  }
  EXPECT_EQ(t->lines, (StrVec{"one", "two words"}));
  // An empty text offers only the start.
  WxTextEdit* empty = Make({});
  EXPECT_EQ(WxTtyAltList(empty), StrList{"("});
  Feed(empty, "(");
  EXPECT_EQ(WxTtyDefaultText(empty).value_or("-"), ")");
}

TEST_F(TextEditTest, WithdrawalClosesAndOtherTokensAreRefused) {
  WxTextEdit* t = Make({"a", "b", "c"});
  // ".." and "<<<" close an open sequence and withdraw the lines given in
  // it, as the journal drops them (kept, they would reach the application
  // in a later command that the journal does not replay with them); the
  // next single input is the first line again.
  for (const char* withdraw : {"..", "<<<"}) {
    SCOPED_TRACE(withdraw);
    Feed(t, std::string("( x y z w ") + withdraw);
    EXPECT_EQ(t->closed, 1);
    EXPECT_EQ(t->lineIndex, 0);
    EXPECT_EQ(t->lines, (StrVec{"a", "b", "c"}));
  }
  Feed(t, "x");
  EXPECT_EQ(t->lines, (StrVec{"x", "b", "c"}));
  WxTtyToken hash;
  hash.kind = kTokHash;
  hash.raw = "#";
  int outcome = 0;
  ::testing::internal::CaptureStderr();
  WxTtyMenuItemInput(t, hash, outcome);
  EXPECT_EQ(outcome, kOutRejected);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "# is not a proper text value\n");
  EXPECT_EQ(t->lines, (StrVec{"x", "b", "c"}));
  // The repeated start is told as information, not as an error.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Feed(t, "( (");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Repeated use of text input start ignored: (\n");
  EXPECT_EQ(t->closed, 0);
}

TEST_F(TextEditTest, PromptAndHelp) {
  WxTextEdit* t = Make({});
  EXPECT_EQ(TextEditPromptLine(t), "<TEXT> not longer than 132 characters.");
  t->length = 0;
  EXPECT_EQ(TextEditPromptLine(t), "<TEXT>.");
  t->length = 60;
  ::testing::internal::CaptureStdout();
  WxTtyHelpList(t, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n     <TEXT> not longer than 60 characters.\n\n");
  // "??" without help of the item and "word??" both give the text help,
  // with its header, and note that it was shown.
  for (const char* word : {static_cast<const char*>(nullptr), "ANY"}) {
    SCOPED_TRACE(word != nullptr ? word : "no word");
    t->helpShown = 0;
    ::testing::internal::CaptureStdout();
    WxTtyHelpItem(t, word);
    const std::string help = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(help.find(" Text input "), std::string::npos) << help;
    EXPECT_NE(help.find("     If more than one line is input, the text input must be opened with\n"
                        "     a left paranthesis: ( and closed with a right paranthesis: )\n"),
              std::string::npos)
        << help;
    EXPECT_EQ(t->helpShown, 1);
  }
}

TEST_F(TextEditTest, JournalFormHasOneLineOfTheTextOnEachLine) {
  WxTextEdit* t = Make({"first", "two words", "it's"});
  WxJnlStore(kJnlWord, "REMARK", t);
  TextEditJournal(t);
  EXPECT_EQ(WxJnlFormatText(0), "REMARK (\n    first\n    'two words'\n    it's\n    )\n");
}

TEST_F(TextEditTest, DialogInputIsLoggedInTheJournalForm) {
  ResetDialogLogState();
  WxMenuItem* bar = MenuBarNew(root_.get());
  WxMenuItem* edit = PullDownNew(bar);
  edit->labels = {"Edit"};
  WxMenuItem* button = PushButtonNew(edit);
  button->labels = {"Notes..."};
  WxMenuItem* dialog = DialogBoxNew(button);
  dialog->labels = {"Notes"};
  auto* t = WxAs<WxTextEdit>(TextEditNew(dialog));
  t->labels = {"Remark"};
  t->lines = {"first", "two words"};
  WxTtyLogDialog(dialog, 0);
  EXPECT_EQ(WxJnlFormatText(0), "EDIT NOTES (\n    first\n    'two words'\n    )\n");
  ResetDialogLogState();
}

TEST_F(TextEditTest, CopyKeepsTheLinesClosedAtTheFirstLine) {
  WxTextEdit* t = Make({"a", "b"});
  Feed(t, "( x");
  std::unique_ptr<WxMenuItem> copy(WxMenuItemCopy(t, nullptr));
  auto* c = WxAs<WxTextEdit>(copy.get());
  EXPECT_EQ(c->lines, (StrVec{"x", "b"}));
  EXPECT_EQ(c->closed, 1);
  EXPECT_EQ(c->lineIndex, 0);
}

}  // namespace
}  // namespace korvel
