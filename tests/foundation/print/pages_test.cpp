// Low-level print pages: page starts with their heading blocks, line
// counting, the long-line warning, line positioning, screen pages, and the
// usage reports that end the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/print/pages.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/options.h"
#include "foundation/utility/run.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

// Opens PATH as a new print file on UNIT; returns the I/O status.
int OpenPrint(int unit, const std::string& path) {
  // The file is opened as NEW, so callers remove a leftover of the same name first.
  int status = 0;
  OPNPRT(unit, "", path, "", "NEW", status);
  return status;
}

constexpr int kUnit = 41;

// A fixed time lets the tests compare the date and time in the headings character by character.
platform::LocalDateTime FixedClock() { return {2026, 12, 15, 4, 5, 6}; }

std::string PathOf(const char* name) { return (RunFolder() / (std::string("print_pages_") + name)).string(); }

// The print sink is a lambda without captures, so it reaches the collected lines through this
// function. The static lives across tests and SetUp has to empty it.
std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

// Tests that write a file call Start, then the print routines, then Finish to get the lines back.
// The print state is global to the process, so it is reset before and after each test. TearDown
// closes the unit even when an assertion has left the test early, which also means that it closes
// it a second time after Finish.
class PrintPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    ResetOptionsState();
    ResetHooksState();
    ResetPrintPagesState();
    // The clock and the sink are set after the resets, so that a reset cannot discard them.
    SetLocalClock(FixedClock);
    Shown().clear();
    Hooks().printSink = [](std::string_view text) { Shown().emplace_back(text); };
  }
  void TearDown() override {
    UnitClose(kUnit);
    ResetPrintPagesState();
    SetLocalClock(nullptr);
    ResetHooksState();
    ResetOptionsState();
    ResetRunState();
  }
  // Starts the module on a new file; `widthClass` as the table module sets it.
  std::string Start(const char* name, int nlpage, int width, int widthClass) {
    const std::string path = PathOf(name);
    std::filesystem::remove(path);
    // An ASSERT would not compile here, as it needs a function returning void.
    EXPECT_EQ(OpenPrint(kUnit, path), 0);
    INIOPT();
    INIUNI(kUnit);
    SetPrintWidthClass(widthClass);
    INIPAG(nlpage, width, 1, true);
    return path;
  }
  std::vector<std::string> Finish(const std::string& path) {
    // The unit is closed before reading so that lines still held in a buffer reach the file. The
    // module's line count is not in the file and can be asked for afterwards.
    UnitClose(kUnit);
    return ReadLines(path);
  }
};

TEST_F(PrintPagesTest, NewPageWritesFormFeedAndHeadingBlocks) {
  const std::string path = Start("newpag", 60, 132, 1);
  const std::string_view main[] = {"Main heading one", "Main heading two"};
  const std::string_view sub[] = {"Sub heading"};
  const std::string_view tab[] = {"  Element   Usage", "  -------   -----", "col three"};
  MAIHDG(main, 2, true);
  SUBHDG(sub, 1, true);
  TABHDG(tab, 3);
  NEWPAG(0, 1);
  // Two main lines, a blank, one sub line, a blank and three table lines make 8; the form feed
  // record is not counted.
  EXPECT_EQ(GETLIN(), 8);
  // Room for 51 more lines: nothing changes; mode 2 reprints the table heading.
  NEWPAG(51, 0);
  EXPECT_EQ(GETLIN(), 8);
  NEWPAG(51, 2);
  EXPECT_EQ(GETLIN(), 11);
  NEWPAG(49, 1);  // 11 + 49 is not below 60: a new page
  EXPECT_EQ(GETLIN(), 8);
  const std::vector<std::string> lines = Finish(path);
  // Each page start gives the form feed and 8 lines; the 3 between them are the table heading
  // reprinted by mode 2.
  ASSERT_EQ(lines.size(), 9u + 3u + 9u);
  EXPECT_EQ(lines[0], "\f");
  // Width 132: DATE/TIME labels and values, PAGE: in 121-126, number in 126-131.
  std::string first(132, ' ');
  // Each replaced length equals that of the new text, so the columns further right do not shift.
  first.replace(0, 6, "DATE: ");
  first.replace(6, 11, "15-DEC-2026");
  first.replace(18, 6, "TIME: ");
  first.replace(24, 8, "04:05:06");
  first.replace(35, 16, "Main heading one");
  first.replace(120, 6, "PAGE: ");
  first.replace(130, 1, "1");
  first.resize(131);  // heading lines are written with at most 131 characters
  EXPECT_EQ(lines[1], " " + first);
  EXPECT_EQ(lines[2], " " + std::string(35, ' ') + "Main heading two");
  EXPECT_EQ(lines[3], " ");
  std::string subLine(131, ' ');
  subLine.replace(35, 11, "Sub heading");
  subLine.replace(116, 10, "SUB PAGE: ");
  subLine.replace(130, 1, "1");
  EXPECT_EQ(lines[4], " " + subLine);
  EXPECT_EQ(lines[5], " ");
  EXPECT_EQ(lines[6], "   Element   Usage");
  EXPECT_EQ(lines[8], " col three");
  EXPECT_EQ(lines[9], "   Element   Usage");  // reprinted in place
  EXPECT_EQ(lines[12], "\f");
  // The record has a blank in front of the heading text, so index 126 here is index 125 of the
  // text, and the six columns end with the page number. Main and sub page both advance to 2.
  EXPECT_EQ(lines[13].substr(126, 6), "     2");
  EXPECT_EQ(lines[16].substr(126, 6), "     2");
}

TEST_F(PrintPagesTest, NarrowHeadingPutsDateAndTimeFirst) {
  const std::string path = Start("narrow", 60, 79, 2);
  const std::string_view main[] = {"PROGRAM: KORVEL   KORVEL    1.0-01  15-DEC-2026"};
  MAIHDG(main, 1, true);
  // Empty sub and table headings add no lines, which leaves the form feed, the main heading and
  // one blank: 3 records.
  SUBHDG({}, 0, true);
  TABHDG({}, 0);
  NEWPAG(0, 1);
  const std::vector<std::string> lines = Finish(path);
  ASSERT_EQ(lines.size(), 3u);
  std::string expected(78, ' ');
  expected.replace(0, 11, "15-DEC-2026");
  expected.replace(12, 5, "04:05");
  // The date takes 11 columns and the time without seconds 5, each followed by a blank, so the
  // heading text starts at index 18. Its 47 characters end before PAGE: at 67.
  expected.replace(18, 47, main[0]);
  expected.replace(67, 6, "PAGE: ");
  expected.replace(77, 1, "1");
  EXPECT_EQ(lines[1], " " + expected);
  EXPECT_EQ(lines[2], " ");
}

TEST_F(PrintPagesTest, LongLineIsTruncatedAfterWarning) {
  const std::string path = Start("wrline", 60, 132, 1);
  std::string text(140, 'x');
  // L marks the last character that survives and M the first one lost. The leading blank uses one
  // of the 132 columns, leaving 131 for the text.
  text[130] = 'L';
  text[131] = 'M';
  WRLINE(text);
  EXPECT_EQ(text, std::string(140, ' '));  // cleared after writing
  WRLINE(std::string_view("constant"));
  const std::vector<std::string> lines = Finish(path);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "\f");  // the first line starts a page
  EXPECT_EQ(lines[1], " ");
  EXPECT_EQ(lines[3], " ");
  EXPECT_EQ(lines[4], "   ***WARNING*** FROM PRINT MODULE. ");
  EXPECT_EQ(lines[5], "  NEXT LINE HAS  140 CHARACTERS - TRUNCATED TO 132");
  EXPECT_EQ(lines[6], " " + std::string(130, 'x') + "L");
  EXPECT_EQ(lines[7], " constant");
  // Eight records less the form feed: the warning lines count towards the page as well.
  EXPECT_EQ(GETLIN(), 7);
}

TEST_F(PrintPagesTest, LinesAndPagesCountWithPageStarts) {
  const std::string path = Start("chglin", 10, 80, 1);
  const std::string_view tab[] = {"T1", "T2", "T3"};
  TABHDG(tab, 3);
  CHGPAG(0);  // form feed and the table heading: line 3
  EXPECT_EQ(GETLIN(), 3);
  WRLINE(std::string_view("four"));
  CHGLIN(-10);  // line 4 -> blank lines up to 9, so that line 10 is next
  EXPECT_EQ(GETLIN(), 9);
  WRLINE(std::string_view("ten"));
  CHGLIN(2);  // the page is full: a page start before the first blank line
  // Three heading lines of the new page and two blanks.
  EXPECT_EQ(GETLIN(), 5);
  const std::vector<std::string> lines = Finish(path);
  // Page starts of the line writer write heading lines untrimmed.
  const std::string t1 = " T1" + std::string(78, ' ');
  // One leading blank and the text filled up to the width of 80 make 81 characters.
  const std::string t2 = " T2" + std::string(78, ' ');
  const std::string t3 = " T3" + std::string(78, ' ');
  const std::vector<std::string> expected = {"\f", t1,     t2,   t3, " four", " ", " ", " ", " ",
                                             " ",  " ten", "\f", t1, t2,      t3,  " ", " "};
  EXPECT_EQ(lines, expected);
}

TEST_F(PrintPagesTest, PrintOptionsChoosePageLengthAndPageStart) {
  struct Case {
    const char* args;
    int nlpage;
    // With FORTRAN, in either case, a page starts with the carriage control character 1. An
    // unknown value falls back to the form feed, and a page size of 0 becomes 100000 lines, so
    // that pages hardly ever fill.
    const char* start;
  } cases[] = {
      {"/PRINT-FORMFEED=fortran /PRINT-PAGESIZE=40", 40, "1"},
      {"/PRINT-FORMFEED=ASCII /PRINT-PAGESIZE=0", 100000, "\f"},
      {"/PRINT-FORMFEED=OTHER", 60, "\f"},
  };
  for (const Case& c : cases) {
    // Without this reset the page size of one case would carry over to the next; the last case
    // relies on the default of 60.
    ResetOptionsState();
    ClParseText(c.args);
    const std::string path = PathOf("options");
    std::filesystem::remove(path);
    ASSERT_EQ(OpenPrint(kUnit, path), 0);
    INIOPT();
    INIUNI(kUnit);
    // INIPAG is not called here, so the page length can only come from the options or their
    // default.
    EXPECT_EQ(GETNLP(), c.nlpage) << c.args;
    CHGPAG(0);
    const std::vector<std::string> lines = Finish(path);
    ASSERT_EQ(lines.size(), 1u) << c.args;
    EXPECT_EQ(lines[0], c.start) << c.args;
  }
}

TEST_F(PrintPagesTest, ScreenPagesGoToThePrintSink) {
  INIOPT();
  INIUNI(6);
  SetPrintWidthClass(2);
  INIPAG(8, 20, 1, false);
  const std::string_view tab[] = {"Head", "----"};
  TABHDG(tab, 2);
  NEWSCR(0, 1);
  EXPECT_EQ(GETLIN(), 2);
  // Trailing blanks are dropped on the screen, but an empty line is passed on as a single blank.
  WRSCR(std::string_view("row 1   "));
  WRSCR(std::string_view(""));
  NEWSCR(1, 2);  // fits: heading in place
  // Four lines so far and the two heading lines repeated in place.
  EXPECT_EQ(GETLIN(), 6);
  WRSCR(std::string_view("a line longer than twenty"));  // a new page for the warning
  EXPECT_EQ(GETLIN(), 8);
  // A page start on the screen leaves no form feed entry, only the heading again. Screen lines
  // have no leading blank, so the cut text keeps the full 20 characters.
  const std::vector<std::string> expected = {"Head",
                                             "----",
                                             "row 1",
                                             " ",
                                             "Head",
                                             "----",
                                             "Head",
                                             "----",
                                             "** Print WARNING: Next line truncated",
                                             "a line longer than t"};
  EXPECT_EQ(Shown(), expected);
}

// ---- usage reports --------------------------------------------------------

// The child writes standard output to a file and reports the wind-up on
// standard error; fixed names keep this working when the test program is
// started again for each death test (as under Wine).
void StartChild(const std::string& report) {
  ResetRunState();
  ResetHooksState();
  ResetPrintPagesState();
  OpenPrint(6, report);
  // The death test matches its pattern against standard error only, so the hook writes its mark
  // there while the report goes to the file.
  Hooks().windup = [] { std::fprintf(stderr, "WINDUP-HOOK-RAN\n"); };
  INIOPT();
  SetPrintWidthClass(2);
  INIPAG(60, 79, 1, false);
}

TEST(PrintPagesDeathTest, MisuseInsideTheHeadingsEndsTheProgram) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so each case builds its
    // heading lines inside its own body.
    void (*call)();
    const char* routine;
    const char* reason;
  } cases[] = {
      {"main_long",
       [] {
         // The text has 49 characters, the number the message repeats.
         const std::string_view l[] = {std::string_view("1234567890123456789012345678901234567890123456789")};
         MAIHDG(l, 1, true);
       },
       "MAIHDG", "MAIN HEADING LINE TOO LONG 49"},
      {"main_count", [] { MAIHDG({}, 6, true); }, "MAIHDG", "TOO MANY LINES IN MAIN HEADING 6"},
      {"sub_long",
       [] {
         const std::string_view l[] = {std::string_view("123456789012345678901234567890123456789012345")};
         SUBHDG(l, 1, true);
       },
       "SUBHDG", "SUB HEADING LINE IS TOO LONG 45"},
      {"tab_count", [] { TABHDG({}, 16); }, "TABHDG", "TOO MANY LINES IN TABLE HEADING 16"},
      {"tab_long",
       [] {
         // One character more than the width of 79 set by StartChild.
         const std::string line(80, 'x');
         const std::string_view l[] = {line};
         TABHDG(l, 1);
       },
       "TABHDG", "TABLE HEADING LINE TOO LONG 80"},
      {"page_size",
       [] {
         // Three main lines and one sub line already fill a page of 4, so the stop comes from
         // SUBHDG, after MAIHDG has accepted its lines.
         const std::string_view l[] = {"a", "b", "c"};
         INIPAG(4, 79, 1, false);
         MAIHDG(l, 3, true);
         SUBHDG(l, 1, true);
       },
       "SUBHDG", "PAGE SIZE LESS THAN HEADING SIZE 4"},
      {"heading_line",
       [] {
         const std::string_view l[] = {"a", "b", "c"};
         TABHDG(l, 3);
         CHGLIN(-3);
       },
       "CHGLIN", "LINE NUMBER WITHIN HEADING 3"},
      {"unit", [] { INIUNI(100); }, "INIUNI", "IMPERMISSIBLE FORTRAN UNIT NO. 100"},
      {"wide", [] { INIPAG(60, 133, 1, false); }, "INIPAG", "TOO MANY CHARACTERS PER LINE 133"},
  };
  for (const Case& c : cases) {
    const std::string report = PathOf((std::string("death_") + c.name).c_str());
    // A report left by an earlier run could otherwise satisfy the text checks below.
    std::filesystem::remove(report);
    EXPECT_EXIT(
        {
          StartChild(report);
          c.call();
          std::fprintf(stderr, "RETURNED\n");
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), "WINDUP-HOOK-RAN")
        << c.name;
    // The file is read after the child has ended, in the parent, which knows the report only by
    // its path.
    const std::string text = ReadAll(report);
    EXPECT_NE(text.find(" ***** ILLEGAL USE OF \"ZEPHAS\" MODULE *****\n"), std::string::npos) << c.name;
    EXPECT_NE(text.find("       SUBROUTINE: " + std::string(c.routine) + "\n"), std::string::npos) << c.name;
    EXPECT_NE(text.find("      " + std::string(c.reason) + "\n"), std::string::npos) << c.name << text;
    EXPECT_NE(text.find("WALKBACK"), std::string::npos) << c.name;
    std::filesystem::remove(report);
  }
}

}  // namespace
}  // namespace korvel
