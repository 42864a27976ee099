/*
 * Checks the journal, which collects the words of a command and writes them as lines that can be
 * replayed. WxJnlStore appends entries of a kind, a text and the item they were given at;
 * WxJnlFormatText lays out the pending ones, WxJnlWrite sends them to the open file and WxJnlDrop
 * removes entries back to a mark. WxJnlStoreDump shows the store as kind:text, with a star on
 * entries that formatting has dealt with. All of this is state outside the fixture, so it is reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <cerrno>

#include "platform/rawfile.h"
#include "tests/support/test_files.h"
#include "tests/ui/ui_test_env.h"
#include "ui/journal.h"
#include "ui/menuitem.h"

namespace korvel {
namespace {

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetJournalState(); }
  void TearDown() override { ResetJournalState(); }
  // Stores the words from one number to the other, both included. The leading zero keeps each at
  // six characters, so the wrap column can be counted.
  static void Words(int from, int to) {
    for (int i = from; i <= to; ++i) {
      WxJnlStore(kJnlWord, "WORD" + std::string(i < 10 ? "0" : "") + std::to_string(i), nullptr);
    }
  }
};

TEST_F(JournalTest, QuotingForTheCommandLanguage) {
  // A blank, a parenthesis, "..", or "%" makes quotes necessary, and quotes inside are then
  // doubled. A quote within a single word needs none, so "it's" stays as it is. Empty text becomes
  // a quoted blank and a line end becomes a blank, so a value never breaks the journal line.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"abc", "abc"},
      {"a b", "'a b'"},
      {"it's", "it's"},
      {"don't stop", "'don''t stop'"},
      {"a(b", "'a(b'"},
      {"x..y", "'x..y'"},
      {"50%", "'50%'"},
      {"'abc def'", "'abc def'"},
      {"''", "''"},
      {"", "' '"},
      // Begins and ends with a quote but is no single quoted text: quoted
      // again so that it reads back as one value.
      {"'a' 'b'", "'''a'' ''b'''"},
      {"'x", "'''x'"},
      {"line\n", "'line '"},
      // Values that would read back as loop marks or the step back.
      {"END", "'END'"},
      {"loop", "'loop'"},
      {"<<<", "'<<<'"},
      {"ENDS", "ENDS"},
  };
  for (const auto& c : cases) EXPECT_EQ(WxJnlQuote(c.in), c.out) << c.in;
}

TEST_F(JournalTest, TopLevelCommandWrapsAt79WithFourBlanks) {
  Words(1, 15);
  // Eleven words of six characters and ten blanks make 76; a twelfth would reach 83, past 79.
  EXPECT_EQ(WxJnlFormatText(0),
            "WORD01 WORD02 WORD03 WORD04 WORD05 WORD06 WORD07 WORD08 WORD09 WORD10 WORD11\n"
            "    WORD12 WORD13 WORD14 WORD15\n");
}

TEST_F(JournalTest, NestedCommandAtFourWithContinuationAtTen) {
  WxMenuItem* outer = WxRootNew();
  WxJnlStore(kJnlWord, "DELETE", outer);
  WxJnlStore(kJnlWord, "HOT-SPOT", outer);
  WxJnlStore(kJnlHash, "#", nullptr);
  Words(1, 12);
  // Four blanks, "#" and ten words make 75 characters; an eleventh would make 82. The waiting
  // words DELETE HOT-SPOT are not part of the nested line.
  EXPECT_EQ(WxJnlFormatText(0),
            "    # WORD01 WORD02 WORD03 WORD04 WORD05 WORD06 WORD07 WORD08 WORD09 WORD10\n"
            "          WORD11 WORD12\n");
  // The nested command is dropped after writing; the outer one is written
  // whole when it completes.
  WxJnlDrop(0);
  WxJnlStore(kJnlValue, "hs1", outer);
  EXPECT_EQ(WxJnlFormatText(0), "DELETE HOT-SPOT hs1\n");
  WxMenuItemFree(outer);
}

TEST_F(JournalTest, NoLogItemWritesOnlyComments) {
  auto* item = WxRootNew();
  item->noLog = 1;
  WxJnlComment("% note\n");
  WxJnlStore(kJnlWord, "SECRET", item);
  EXPECT_EQ(WxJnlFormatText(0), "% note \n");
  // The word is marked as dealt with although it was left out of the text, so it cannot turn up in
  // a later line.
  EXPECT_NE(WxJnlStoreDump().find("5:SECRET*"), std::string::npos);
  WxMenuItemFree(item);
}

TEST_F(JournalTest, DroppingBackKeepsTheLoopMark) {
  auto* a = WxRootNew();
  auto* b = WxRootNew();
  WxJnlStore(kJnlWord, "RUN", a);
  WxJnlStore(kJnlLoop, "LOOP", b);
  WxJnlStore(kJnlWord, "CHECK", b);
  WxJnlStore(kJnlValue, "RUN1", b);
  // With -1 the words after the loop mark go and the mark stays, so the next command of the loop
  // can be added behind it. The mark itself is not written: the line below reads RUN CHECK.
  WxJnlDrop(-1);
  EXPECT_EQ(WxJnlStoreDump(), "5:RUN 18:LOOP ");
  // In a loop every command repeats the words before the loop.
  WxJnlStore(kJnlWord, "CHECK", b);
  EXPECT_EQ(WxJnlFormatText(0), "RUN CHECK\n");
  WxJnlStore(kJnlWord, "CHECK", b);
  // -2 clears the loop mark as well, leaving nothing pending.
  WxJnlDrop(-2);
  EXPECT_EQ(WxJnlPending(), 0);
  WxMenuItemFree(a);
  WxMenuItemFree(b);
}

TEST_F(JournalTest, FileHeaderAndClosingLines) {
  const std::string path = testing::BuildPath("journal_header.jnl");
  WxJnlFacts facts;
  facts.program = "KORVEL";
  facts.version = "1.0";
  WxJnlSetFacts(facts);
  ASSERT_EQ(WxJnlOpenPath(path, true), 1);
  WxJnlStore(kJnlWord, "FILE", nullptr);
  WxJnlStore(kJnlWord, "OPEN", nullptr);
  WxJnlWrite(0, 1);
  EXPECT_EQ(WxJnlPending(), 0);
  WxJnlClose();
  const std::string text = testing::ReadFile(path);
  // Only the length of this sample counts, since the real time changes from run to run. The header
  // up to the time has 18 characters, so the Program line must begin at 18 plus that length.
  const std::string date = "15-DEC-2026  04:39:18";
  ASSERT_GE(text.size(), 60u);
  EXPECT_EQ(text.substr(0, 18), "%% \n%% Opened   : ");
  const std::size_t program = text.find("\n%% Program  : KORVEL  1.0\n%% \nFILE OPEN\n%% \n%% Closed   : ");
  EXPECT_EQ(program, 18 + date.size());
  EXPECT_EQ(text.substr(text.size() - 5), "\n%% \n");
  EXPECT_EQ(WxJnlDate().size(), date.size());
}

TEST_F(JournalTest, MessageHookStoresCommentLines) {
  // The text is split at its line ends and each line becomes a comment entry. The empty line in
  // the middle is kept, but the final line end adds no entry. The call with -1 below stores
  // nothing.
  WxJnlHook(2, "first\n\nlast\n");
  EXPECT_EQ(WxJnlStoreDump(), "11:%% first 11:%%  11:%% last ");
  WxJnlHook(-1, "ignored\n");
  EXPECT_EQ(WxJnlStoreDump(), "11:%% first 11:%%  11:%% last ");
}

TEST_F(JournalTest, DropRulesStopAtTheirMarks) {
  WxMenuItem* a = WxRootNew();
  WxMenuItem* b = WxRootNew();
  WxMenuItem* c = WxRootNew();
  // RUN LOOP CHECK ( X Y, and a command nested with "#" in a command whose
  // first word was given at the same item as the "#".
  const auto loopStore = [&] {
    ResetJournalState();
    WxJnlStore(kJnlWord, "RUN", a);
    WxJnlStore(kJnlLoop, "LOOP", b);
    WxJnlStore(kJnlWord, "CHECK", b);
    WxJnlStore(6, "(", c);
    WxJnlStore(kJnlWord, "X", c);
    WxJnlStore(kJnlWord, "Y", c);
  };
  const auto nestedStore = [&] {
    ResetJournalState();
    WxJnlStore(kJnlWord, "DELETE", a);
    WxJnlStore(kJnlHash, "#", a);
    WxJnlStore(kJnlWord, "FILE", a);
    WxJnlStore(kJnlWord, "COMMENT", b);
  };
  // In the loop store -1 and 1 stop at the "(", 0 and 2 go back to the loop mark, -2 empties the
  // store and -3 removes nothing. In the nested store 0 and -2 take the "#" away too, while 2
  // leaves it.
  const struct {
    bool nested;
    int n;
    const char* left;
  } cases[] = {
      {false, -1, "5:RUN 18:LOOP 5:CHECK 21:( "},
      {false, 0, "5:RUN 18:LOOP "},
      {false, 1, "5:RUN 18:LOOP 5:CHECK 21:( "},
      {false, 2, "5:RUN 18:LOOP "},
      {false, -2, ""},
      {false, -3, "5:RUN 18:LOOP 5:CHECK 21:( 5:X 5:Y "},
      // Dropping the nested command keeps the interrupted command's words.
      {true, 0, "5:DELETE "},
      {true, -2, "5:DELETE "},
      {true, 2, "5:DELETE 10:# "},
  };
  for (const auto& row : cases) {
    // Both builders reset the journal first, so no row sees what the row before it left.
    row.nested ? nestedStore() : loopStore();
    WxJnlDrop(row.n);
    EXPECT_EQ(WxJnlStoreDump(), row.left) << row.nested << " " << row.n;
  }
  WxMenuItemFree(a);
  WxMenuItemFree(b);
  WxMenuItemFree(c);
}

TEST_F(JournalTest, ReplaceMarkerWritesOnlyTheWordsAfterIt) {
  WxJnlStore(kJnlWord, "FILE", nullptr);
  WxJnlStore(kJnlWord, "SAVE", nullptr);
  // The marker carries no text and is dumped as "-". The words before it are marked as dealt with
  // but not written, so the line holds the replacement command alone.
  WxJnlStore(kJnlReplace, nullptr, nullptr);
  // The caller quotes the value before storing it; its blank would otherwise make two words of it
  // on replay.
  WxJnlStore(kJnlValue, WxJnlQuote("SAVE AS"), nullptr);
  WxJnlStore(kJnlValue, "model2", nullptr);
  EXPECT_EQ(WxJnlFormatText(0), "'SAVE AS' model2\n");
  EXPECT_EQ(WxJnlStoreDump(), "5:FILE* 5:SAVE* 24:- 3:'SAVE AS'* 3:model2* ");
}

TEST_F(JournalTest, ComputerLineOfTheHeader) {
  // The parts present are joined by two blanks. A system name alone gives no Computer line at all,
  // as the last row shows.
  const struct {
    std::optional<std::string> installation, computer, system;
    const char* line;  // the line after the Opened line
  } cases[] = {
      {"Yard", "host1", "Linux", "%% Computer : Yard  host1  Linux\n%% \n"},
      {std::nullopt, "host1", "Linux", "%% Computer : host1  Linux\n%% \n"},
      {"Yard", std::nullopt, std::nullopt, "%% Computer : Yard\n%% \n"},
      {std::nullopt, std::nullopt, "Linux", "%% \n"},
  };
  const std::string path = testing::BuildPath("journal_computer.jnl");
  for (const auto& c : cases) {
    ResetJournalState();
    WxJnlFacts facts;
    facts.installation = c.installation;
    facts.computer = c.computer;
    facts.system = c.system;
    WxJnlSetFacts(facts);
    ASSERT_EQ(WxJnlOpenPath(path, true), 1);
    const std::string text = testing::ReadFile(path);
    const std::size_t opened = text.find("%% Opened   : ");
    // The Opened line follows the four characters "%% " and line end. This also shows that opening
    // with true replaced the file of the row before, as does the comparison of the whole rest
    // below.
    ASSERT_EQ(opened, 4u);
    EXPECT_EQ(text.substr(text.find('\n', opened) + 1), c.line) << c.line;
  }
}

TEST_F(JournalTest, ReopenSwitchesFilesAndAFailureLeavesNoJournal) {
  const std::string first = testing::BuildPath("journal_reopen1.jnl");
  const std::string second = testing::BuildPath("journal_reopen2.jnl");
  testing::WriteFile(second, "kept\n");
  WxJnlReopen(first, 1);
  ASSERT_TRUE(WxJnlIsOpen());
  WxJnlReopen(second, 0);  // appends
  EXPECT_EQ(WxJnlPath(), second);
  // Switching files closes the first one properly, with its Closed line.
  EXPECT_NE(testing::ReadFile(first).find("%% Closed   : "), std::string::npos);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The folder does not exist, so the open fails. The second file has been closed all the same,
  // nothing goes to the streams, and neither an open journal nor a path remains.
  WxJnlReopen(testing::BuildPath("no_such_folder/x.jnl"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(WxJnlIsOpen());
  EXPECT_FALSE(WxJnlPath().has_value());
  const std::string text = testing::ReadFile(second);
  // A find from the end limited to position 0 tests that the text begins with this: the old
  // content is kept and the new header follows it.
  EXPECT_EQ(text.rfind("kept\n%% \n%% Opened   : ", 0), 0u);
  EXPECT_NE(text.find("%% Closed   : "), std::string::npos);
}

// A write the system refuses (a full disc) is reported once and loses only
// the lines it could not write: the journal stays open and goes on.
TEST_F(JournalTest, AFailedWriteIsReportedOnceAndTheJournalGoesOn) {
  const std::string path = RunFolderText() + "/journal_fault.jnl";
  ASSERT_EQ(WxJnlOpenPath(path, true), 1);
  // Set after the open, so the header is already in the file and the first write to fail is the
  // one for LOST.
  platform::RawFailNthWrite(1, ENOSPC);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  WxJnlStore(kJnlWord, "LOST", nullptr);
  WxJnlWrite(0, 1);
  // The second failure comes from the full disc and must add no second report. Once the faults are
  // reset, KEPT has to reach the file through the same open journal.
  platform::RawSetDiscFull(true);
  WxJnlStore(kJnlWord, "ALSO", nullptr);
  WxJnlWrite(0, 1);
  platform::RawFaultsReset();
  WxJnlStore(kJnlWord, "KEPT", nullptr);
  WxJnlWrite(0, 1);
  const std::string shown = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(WxJnlIsOpen());
  WxJnlClose();
  const std::string report = "Cannot write to journal file: " + path;
  ASSERT_NE(shown.find(report), std::string::npos) << shown;
  // Searches again from one character past the first report; finding nothing proves that it was
  // shown once.
  EXPECT_EQ(shown.find(report, shown.find(report) + 1), std::string::npos) << shown;
  const std::string text = testing::ReadFile(path);
  EXPECT_EQ(text.find("LOST"), std::string::npos);
  EXPECT_EQ(text.find("ALSO"), std::string::npos);
  EXPECT_NE(text.find("KEPT"), std::string::npos) << text;
  EXPECT_NE(text.find("%% Closed   : "), std::string::npos);
}

}  // namespace
}  // namespace korvel
