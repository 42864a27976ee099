// Message buffer, fields, appending, issuing, levels, log and status record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/run.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

// Opens PATH as a new print file on UNIT; returns the I/O status.
int OpenPrint(int unit, const std::filesystem::path& path) {
  int status = 0;
  OPNPRT(unit, "", path.string(), "", "NEW", status);
  return status;
}

// One call of the message sink. A text line arrives with kind -1; the call that closes a message
// has a kind of 0 or more, and tests read the outcome from that last entry.
struct SinkCall {
  int kind;
  int code;
  std::string text;
};

// The sink is a plain function with no object to hold its results, so the record lives in a
// function-local static. It outlasts a single test, which is why SetUp clears it.
std::vector<SinkCall>& Calls() {
  static std::vector<SinkCall> calls;
  return calls;
}

// The text is copied because a string_view does not own its characters, and the tests look at it
// after the sink has returned.
void RecordingSink(int kind, int code, std::string_view text) { Calls().push_back({kind, code, std::string(text)}); }

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// A text whose characters show their position: A..Z repeated.
std::string Alphabet(std::size_t n) {
  std::string s;
  // Index 25 gives Z and index 26 starts again at A, so Alphabet(81) ends in C (80 % 26 = 2). A
  // piece cut one character too early or too late therefore compares unequal.
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

// A file of this test in a folder of the message tests' own, so that tests
// running in parallel neither share files nor see them come and go.
std::filesystem::path TestFile(const std::string& suffix) {
  const std::filesystem::path folder = RunFolder() / "korvel_messages_tests";
  std::filesystem::create_directories(folder);
  // The file name comes from the running test, so this may be called only from a test or its
  // fixture: current_test_info() is null when no test is running.
  return folder / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix);
}

// Every test starts from a module set up as the program does it: five star
// columns, highest severity 2, default severity 2. Usage reports go to a file
// on the output unit so that their texts can be checked.
class MessagesTest : public ::testing::Test {
 protected:
  static constexpr int kReportUnit = 77;

  void SetUp() override {
    ResetRunState();
    ResetMessagesState();
    ResetHooksState();
    Calls().clear();
    Hooks().messageSink = RecordingSink;
    report_path_ = TestFile("_reports.txt");
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // report file.
    ASSERT_EQ(OpenPrint(kReportUnit, report_path_), 0);
    int in = 5;
    int out = kReportUnit;
    // The output unit is redirected before Setup, so that a usage report made during the set-up
    // itself also lands in the file.
    IOUNIT(1, in, out);
    Setup(0, 5, 2);
    MSGDSU(2);
  }

  void TearDown() override {
    ResetRunState();
    ResetHooksState();
  }

  // TIDMEL takes its counts by reference and may correct them. The by-value parameters here absorb
  // such corrections; tests that check or pass corrected values call TIDMEL directly.
  void Setup(int unit, int nstars, int mstaru) { TIDMEL(unit, nstars, mstaru); }

  std::vector<std::string> Reports() {
    // The unit is closed before reading so that everything written to it is in the file. Call this
    // once the reports of interest have been made.
    UnitClose(kReportUnit);
    return ReadLines(report_path_);
  }

  bool ReportsContain(const std::string& text) {
    for (const std::string& line : Reports())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Takes every line out of the buffer, trimmed.
  static std::vector<std::string> TakeLines() {
    std::vector<std::string> lines;
    // A negative length means the buffer is empty, while 0 is a stored blank line that must be
    // kept. A buffer of "kept line" and "" gives lengths 9, 0 and then -1.
    for (;;) {
      char text[80];
      int len = 0;
      MSGGET(text, len);
      if (len < 0) break;
      // The length is passed explicitly because the 80-character array is not a null-terminated
      // string.
      lines.emplace_back(text, static_cast<std::size_t>(len));
    }
    return lines;
  }

  std::filesystem::path report_path_;
};

TEST_F(MessagesTest, LongLinesSplitWithContinuationMarks) {
  const std::string t81 = Alphabet(81);
  const std::string t300 = Alphabet(300);
  // A stored line holds 80 columns. With 81 characters the first line takes 78 plus " &" and the
  // second takes "& " plus the remaining 3. Middle pieces carry both marks and so hold 76: 300
  // characters split into 78 + 76 + 76 + 70.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {Alphabet(80), {Alphabet(80)}},
      {t81, {t81.substr(0, 78) + " &", "& " + t81.substr(78)}},
      {t300,
       {t300.substr(0, 78) + " &", "& " + t300.substr(78, 76) + " &", "& " + t300.substr(154, 76) + " &",
        "& " + t300.substr(230)}},
      {"short   ", {"short"}},
  };
  for (const Case& c : cases) {
    MSGPUT(c.text);
    EXPECT_EQ(TakeLines(), c.lines) << c.text.size() << " characters";
  }
  EXPECT_EQ(t300.substr(230).size(), 70u);
}

TEST_F(MessagesTest, TwentyFifthLineEmptiesTheBufferWithoutStopping) {
  for (int k = 1; k <= 24; ++k) MSGPUT("line " + std::to_string(k));
  MSGPUT("line 25");
  // The 24 older lines are gone and the new one is kept, so the overflow costs the old contents
  // and not the line being added.
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"line 25"});
  EXPECT_TRUE(ReportsContain("CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24"));
}

TEST_F(MessagesTest, ContinuationLinesBeyondTheLastAreDropped) {
  for (int k = 1; k <= 22; ++k) MSGPUT("x");
  MSGPUT(Alphabet(300));
  const std::vector<std::string> lines = TakeLines();
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[23], "& " + Alphabet(300).substr(78, 76) + " &");
}

TEST_F(MessagesTest, FindsFieldsOfEveryForm) {
  // Columns count from 1 and the width includes the point and the letter: "x = $$$.$$ m" has its
  // field at column 5, 6 wide with 2 decimals. The decimals are the $ signs after the point or
  // letter, so "$$$." is an F field with none. A point with no $ beside it is not a field.
  struct Case {
    const char* line;
    int column, width, decimals;
    char letter;
  } cases[] = {
      {"$$$$", 1, 4, 0, 'I'},      {"x = $$$.$$ m", 5, 6, 2, 'F'},   {"$$E$$$$", 1, 7, 4, 'E'},
      {"took $$$.", 6, 4, 0, 'F'}, {"value G$$$", 7, 4, 3, 'G'},     {"at .$$ now", 4, 3, 2, 'F'},
      {"$$$F$", 1, 5, 1, 'F'},     {"no field. Ever", 0, 0, 0, ' '},
  };
  for (const Case& c : cases) {
    MSGCLR();
    MSGPUT(c.line);
    // None of these start values is an expected result, so a match proves that FINDLC sets every
    // output, even when it finds no field.
    int line = -1, column = -1, width = -1, decimals = -1;
    char letter = '?';
    FINDLC(line, column, width, decimals, letter);
    EXPECT_EQ(letter, c.letter) << c.line;
    EXPECT_EQ(column, c.column) << c.line;
    EXPECT_EQ(width, c.width) << c.line;
    EXPECT_EQ(decimals, c.decimals) << c.line;
  }
  EXPECT_TRUE(ReportsContain("$$ FIELD NOT FOUND, J="));
}

TEST_F(MessagesTest, FillsFieldsAndOverflowsWithStars) {
  // A value that does not fit turns the whole field into stars, and so does a real number in an
  // integer field. "$$E$$$" is 6 wide, too narrow for 3.142E+00, while "$$$$$E$$$$" is 10 wide and
  // holds 1.2346E+06 exactly. In ".$$" there is no column for a leading zero, so 0.5 becomes .50.
  struct Case {
    const char* line;
    void (*fill)();
    const char* expected;
  } cases[] = {
      {"[$$$$]", [] { MSGCHR("ABCDEF"); }, "[****]"},
      {"[$$$$]", [] { MSGCHR("AB"); }, "[AB  ]"},
      {"[$$$$]", [] { MSGCHR("   "); }, "[    ]"},
      {"[$$$$]", [] { MSGINT(123456); }, "[****]"},
      {"[$$$$]", [] { MSGINT(-5); }, "[  -5]"},
      {"[$$$.$$]", [] { MSGREA(3.14159f); }, "[  3.14]"},
      {"[$$E$$$]", [] { MSGREA(3.14159f); }, "[******]"},
      {"[$$$$F$$]", [] { MSGDBL(-2.5); }, "[  -2.50]"},
      {"[$$$$$$G$$$]", [] { MSGDBL(12.5); }, "[  12.5    ]"},
      {"[$$$$$E$$$$]", [] { MSGDBL(1234567.0); }, "[1.2346E+06]"},
      {"[$$$.]", [] { MSGREA(7.0f); }, "[  7.]"},
      {"[.$$]", [] { MSGREA(0.5f); }, "[.50]"},
      {"[$$$$]", [] { MSGREA(1.0f); }, "[****]"},
  };
  for (const Case& c : cases) {
    MSGCLR();
    MSGPUT(c.line);
    c.fill();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{c.expected}) << c.line;
  }
}

TEST_F(MessagesTest, FillsInOrderAndAppendsWhenNoFieldIsLeft) {
  MSGPUT("Element $$$$$ has $$$ nodes");
  // The two fields take 12 and 8 from left to right, right-aligned in 5 and 3 columns. The three
  // values that follow find no field and are appended, each after one blank.
  MSGINT(12);
  MSGINT(8);
  MSGINT(99);
  MSGCHR("done");
  MSGREA(2.5f);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"Element    12 has   8 nodes 99 done 2.5"});
  EXPECT_TRUE(ReportsContain("$$ FIELD NOT FOUND, J="));
}

TEST_F(MessagesTest, FieldsOfOlderMessagesAreNotFilled) {
  MSGPUT("old $$$$");
  // Issuing the message retires its unfilled field. The 7 is therefore appended to "new" and does
  // not go back to "$$$$".
  MSGUSE(0);
  MSGPUT("new");
  MSGINT(7);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"new 7"});
}

TEST_F(MessagesTest, AppendWrapsAtABlankBeforeTheStarColumnsLimit) {
  const std::string column69 = Repeat('x', 69);
  // With five star columns an appended line may reach 73 columns: 69 + 1 + 3 fits, 69 + 1 + 5 does
  // not. The text breaks at its last blank that fits, and that blank is dropped: 60 + 1 + "one
  // two" is 68 columns, but adding " three" would make 74. A negative blank count acts as 0.
  struct Case {
    std::string line;
    int nblank;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {column69, 1, "AB CD", {column69 + " AB", "CD"}},
      {column69, 1, "ABCDE", {column69, "ABCDE"}},
      {column69, 1, "ABC", {column69 + " ABC"}},
      {Repeat('x', 60), 1, "one two three four", {Repeat('x', 60) + " one two", "three four"}},
      {"end", 0, ")", {"end)"}},
      {"end", -4, "x", {"endx"}},
      {Repeat('x', 73), 0, "y", {Repeat('x', 73), "y"}},
  };
  for (const Case& c : cases) {
    MSGCLR();
    MSGPUT(c.line);
    MSGADD(c.nblank, c.text);
    EXPECT_EQ(TakeLines(), c.lines) << c.text;
  }
}

TEST_F(MessagesTest, AppendToAnEmptyBufferStartsABlankLine) {
  MSGADD(3, "   ");
  char text[80];
  // Starting from 99 shows that the length of 0 really is stored. The second call then gives -1
  // for an empty buffer and blanks the whole array.
  int len = 99;
  MSGGET(text, len);
  EXPECT_EQ(len, 0);
  MSGGET(text, len);
  EXPECT_EQ(len, -1);
  EXPECT_EQ(std::string(text, 80), Repeat(' ', 80));

  // On an empty buffer the leading blanks are kept, so the line begins with two of them. The
  // pieces add up to 68 columns, below the wrapping limit of 73, so they stay on one line.
  MSGADI(2, -42);
  MSGADR(1, 3.14159f, "Pretty", 0);
  MSGADP(1, 0.000015, "Pretty", 0);
  MSGADP(1, 100.0, "Pretty", 0);
  MSGADR(1, -1.5f, "(F4.1)", 0);
  MSGADR(1, 12345.0f, "(F4.1)", 0);
  MSGADR(1, 2.0f, "(F4.1", 0);  // a broken format fills the whole 30-column text
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"  -42 3.14159 1.5E-05 100.0 -1.5 **** " + Repeat('*', 30)});
}

TEST_F(MessagesTest, IssuesWithStarPrefixesAndClosingKinds) {
  // Severities are cut to the highest allowed, 2, so 5 shows two stars. Kinds from 100 up come
  // from severities given with an offset of 100: 102 closes with 101 where 2 closes with 1. -1
  // selects the default severity, and the illegal -7 is reported and then handled the same way.
  struct Case {
    int isev;
    const char* prefix;
    int kind;
  } cases[] = {
      {5, "   ** ", 1}, {102, "   ** ", 101}, {99, "   ** ", 101},   {-1, "   ** ", 1}, {0, "      ", 0},
      {1, "    * ", 0}, {100, "      ", 100}, {-100, "      ", 110}, {-7, "   ** ", 1},
  };
  for (const Case& c : cases) {
    Calls().clear();
    MSGPUT("first");
    MSGPUT("second");
    MSGUSE(c.isev);
    ASSERT_EQ(Calls().size(), 3u) << c.isev;
    EXPECT_EQ(Calls()[0].kind, -1);
    EXPECT_EQ(Calls()[0].code, -1);
    // Stars are right-aligned in the star columns and followed by a blank, and only the first line
    // of a message gets them. Lines are padded to 100 columns: 6 + 5 + 89 here, 6 + 6 + 88 for the
    // second.
    EXPECT_EQ(Calls()[0].text, (std::string(c.prefix) + "first").append(89, ' ')) << c.isev;
    EXPECT_EQ(Calls()[1].text, (std::string(6, ' ') + "second").append(88, ' '));
    EXPECT_EQ(Calls()[2].kind, c.kind) << c.isev;
    EXPECT_EQ(Calls()[2].code, -1);
    EXPECT_EQ(Calls()[2].text, " ");
  }
  EXPECT_TRUE(ReportsContain("ILLEGAL VALUE OF ISEV=       -7"));
}

TEST_F(MessagesTest, ThresholdsTurnSeveritiesIntoKinds) {
  // The limit is raised to 5 because with a limit of 2 every higher severity would be cut down
  // before it could reach the error threshold of 4.
  Setup(0, 5, 5);
  struct Case {
    int isev, kind;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {104, 102}, {9, 2}};
  for (const Case& c : cases) {
    Calls().clear();
    MSGPUT("m");
    MSGUSE(c.isev);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back().kind, c.kind) << c.isev;
  }
  MSGSEV(2, 2);  // refused: IWAR must stay below IERR
  Calls().clear();
  MSGPUT("m");
  MSGUSE(3);
  // Kind 1 for severity 3 shows that the refused call left the earlier thresholds in force.
  EXPECT_EQ(Calls().back().kind, 1);
  EXPECT_TRUE(ReportsContain("CALL IGNORED: IWAR MUST BE < IERR. IERR:        2"));
}

TEST_F(MessagesTest, EmptyMessageSendsNothing) {
  // With nothing in the buffer not even the closing call is sent.
  MSGUSE(2);
  EXPECT_TRUE(Calls().empty());
  MSGPUT("$$$");
  MSGINT(1);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"  1"});
}

TEST_F(MessagesTest, PrefixAndLineAreCutAtOneHundredColumns) {
  int nstars = 30;
  int mstaru = 2;
  TIDMEL(0, nstars, mstaru);
  MSGPUT(Repeat('y', 80));
  MSGUSE(2);
  ASSERT_EQ(Calls().size(), 2u);
  // Thirty star columns and a blank make a prefix of 31, which leaves 69 of the 80 characters
  // before column 100.
  EXPECT_EQ(Calls()[0].text, Repeat(' ', 28) + "** " + Repeat('y', 69));
}

TEST_F(MessagesTest, SetupCorrectsItsArguments) {
  int nstars = 1;
  int mstaru = 3;
  // One star column cannot show three stars, so nstars is raised to 3 and written back to the
  // caller.
  TIDMEL(0, nstars, mstaru);
  EXPECT_EQ(nstars, 3);
  nstars = 12;
  mstaru = 15;
  TIDMEL(0, nstars, mstaru);
  EXPECT_EQ(mstaru, 10);
  EXPECT_EQ(nstars, 12);
  MSGDSU(11);  // clipped to 10
  Calls().clear();
  MSGPUT("m");
  MSGUSE(-1);
  // Twelve star columns with the clipped default of 10 stars give two blanks, ten stars and one
  // blank: 13 characters.
  EXPECT_EQ(Calls()[0].text.substr(0, 13), "  ********** ");
  // The lines are fetched once and searched three times, since each call of ReportsContain would
  // close the unit and read the file again.
  const std::vector<std::string> reports = Reports();
  auto has = [&](const std::string& t) {
    for (const std::string& l : reports)
      if (l.find(t) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:        3"));
  EXPECT_TRUE(has("MSTARU TOO LARGE. MAX VALUE USED:       10"));
  EXPECT_TRUE(has("ILLEGAL VALUE OF LSTARU. USING:       10"));
}

TEST_F(MessagesTest, LevelsNestAndReportAnUnbalancedOn) {
  auto shown = [] {
    Calls().clear();
    MSGPUT("m");
    MSGUSE(2);
    return !Calls().empty();
  };
  // OFF calls are counted per level: after two of them one ON still holds messages back and the
  // second releases them. OFF at level 4 also holds back lower severities, here 2.
  MSGLVL("OFF", 4);
  MSGLVL("OFF", 4);
  EXPECT_FALSE(shown());
  MSGLVL("ON", 4);
  EXPECT_FALSE(shown());
  MSGLVL("ON", 4);
  EXPECT_TRUE(shown());
  // This ON has no OFF left to match, which is what triggers the report.
  MSGLVL("ON", 4);
  EXPECT_TRUE(ReportsContain("ILLEGAL \"ON: CALL. LEVEL=        4"));
  MSGLVL("off", 1);  // only severities 0 and 1
  EXPECT_TRUE(shown());
  MSGLVL("RESET", 0);
  MSGLVL("OFF", -3);
  EXPECT_TRUE(shown());
}

TEST_F(MessagesTest, SeveritiesAndLevelsBeyondNineUseTheLastCounter) {
  int nstars = 10;
  int mstaru = 10;
  // Both limits are 10 so that severity 10 is not cut down to 9 before it meets the counters.
  TIDMEL(0, nstars, mstaru);
  auto shown = [](int isev) {
    Calls().clear();
    MSGPUT("m");
    MSGUSE(isev);
    return !Calls().empty();
  };
  MSGLVL("OFF", 9);
  EXPECT_FALSE(shown(10));
  EXPECT_FALSE(shown(250));
  MSGLVL("ON", 9);
  // Level 40 shares the counter of level 9, so this also holds back severity 9.
  MSGLVL("OFF", 40);
  EXPECT_FALSE(shown(9));
  MSGLVL("ON", 40);  // balanced: no report
  EXPECT_TRUE(shown(10));
  EXPECT_FALSE(ReportsContain("ILLEGAL \"ON: CALL."));
}

TEST_F(MessagesTest, LogWritesOneRecordPerLine) {
  const std::filesystem::path log = TestFile(".MLG");
  ASSERT_EQ(OpenPrint(71, log), 0);
  Setup(71, 5, 2);
  // Each record gets one leading blank and keeps its trailing ones. An empty line in the middle is
  // still a record, but nothing is written for an empty or blank rest after the last line end, nor
  // for an empty text.
  struct Case {
    std::string text;
    std::vector<std::string> records;
  } cases[] = {
      {"A\n\nB", {" A", " ", " B"}},
      {"last\n", {" last"}},
      {"  text   \n  ", {"   text   "}},
      {"", {}},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    MSGLOG(c.text);
    expected.insert(expected.end(), c.records.begin(), c.records.end());
  }
  // The console sink passes each shown message to the log.
  Hooks().messageSink = nullptr;
  MSGPUT("Model saved");
  MSGPUT("second line");
  MSGUSE(2);
  // The records show the sink's prefix after the log's own leading blank, with the padding of the
  // issued line removed.
  expected.push_back("    ** Model saved");
  expected.push_back("       second line");
  UnitClose(71);
  EXPECT_EQ(ReadLines(log), expected);
}

TEST_F(MessagesTest, NoLogWithoutAUnit) {
  const std::filesystem::path log = TestFile(".MLG");
  // The file is open on a unit the module was not given, so a stray record would have somewhere to
  // show up.
  ASSERT_EQ(OpenPrint(72, log), 0);
  Setup(-1, 5, 2);
  MSGLOG("dropped");
  UnitClose(72);
  EXPECT_TRUE(ReadLines(log).empty());
}

TEST_F(MessagesTest, StatusTraceLinesAndQueries) {
  // The option name is matched without regard to case: it is set as "s" and queried as "S".
  MSGOPT("s", 1);
  int trace = 0;
  MSGOPQ("S", trace);
  EXPECT_EQ(trace, 1);
  // The word in the line follows the severity and not the code: 0 is OK, 1 WARNING, 2 ERROR,
  // anything else UNKNOWN. An empty name drops its part of the text. Severity 7 counts as bad,
  // being nonzero, but not as an error.
  struct Case {
    const char* in;
    const char* set_by;
    int code, sev;
    const char* line;
    int is_error;
  } cases[] = {
      {"KVRESF", "QBTAB", 5, 2, "ERROR (status 5) set by QBTAB in KVRESF", 1},
      {"", "", 0, 0, "OK (status 0)", 0},
      {"A", "", -3, 1, "WARNING(status -3) in A", 0},
      {"", "B", 9, 7, "UNKNOWN (status 9) set by B", 0},
  };
  for (const Case& c : cases) {
    MSGCLR();
    MSGSTS(c.in, c.set_by, c.code, c.sev);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{c.line});
    EXPECT_EQ(MsgStatusIsError(), c.is_error);
    EXPECT_EQ(MSGSTE(), c.is_error == 1);
    EXPECT_EQ(MsgStatusIsBad(), c.sev != 0 ? 1 : 0);
    int code = 0, sev = 0;
    MSGSTG(code, sev);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(sev, c.sev);
  }
  MSGTRC("KVINIT", "QBOPEN", "opening");
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"TRACE: opening set by QBOPEN in KVINIT"});
  MSGOPT("S", 0);
  MSGSTS("X", "Y", 1, 1);
  MSGTRC("X", "Y", "z");
  EXPECT_TRUE(TakeLines().empty());

  MsgStatusSet(nullptr, "SETTER", 4, 2);
  Chars<40> in;
  Chars<40> set_by;
  MSGSTN(in, set_by);
  // A null name is stored as blanks; view() shows the full 40 columns, where str() leaves the
  // padding out.
  EXPECT_EQ(in.view(), std::string(40, ' '));
  EXPECT_EQ(set_by.str(), "SETTER");
  EXPECT_EQ(MsgStatusCode(), 4);
  MSGSTR();
  EXPECT_EQ(MsgStatusSeverity(), 0);
  EXPECT_EQ(MsgStatusCode(), 0);
}

TEST_F(MessagesTest, StatusUseDerivesTheSeverityFromTheMode) {
  Setup(0, 5, 5);  // so that IERR (4) stays an error
  // Among these rows the mode is the lowest severity that adds 100 to the kind: severity 2 gives
  // 102 in mode 2 but 2 in mode 3. Mode -1 shows nothing, and -5 behaves like mode 1. The unknown
  // severity 7 is treated as 0, so it gives 100 in mode 0 and 0 in mode 1.
  struct Case {
    int sev, mode;
    int kind;  // -1: nothing shown
  } cases[] = {
      {2, 0, 102}, {2, 2, 102}, {2, 3, 2},   {2, -1, -1}, {2, -5, 102}, {1, 1, 101},
      {1, 2, 1},   {1, 3, 1},   {7, 0, 100}, {7, 1, 0},   {0, -5, 0},   {1, -5, 101},
  };
  for (const Case& c : cases) {
    Calls().clear();
    MSGPUT("status message");
    MSGSTS("IN", "BY", 3, c.sev);
    MSGSTU(c.mode);
    if (c.kind < 0) {
      EXPECT_TRUE(Calls().empty());
    } else {
      ASSERT_FALSE(Calls().empty()) << c.sev << " " << c.mode;
      EXPECT_EQ(Calls().back().kind, c.kind) << c.sev << " " << c.mode;
    }
    // Both the status and the buffer are cleared in every case, also when mode -1 showed nothing;
    // otherwise the next message would start with old lines.
    EXPECT_EQ(MsgStatusSeverity(), 0);
    EXPECT_TRUE(TakeLines().empty());
  }
}

TEST_F(MessagesTest, UsageReportListsTheBuffer) {
  MSGPUT("kept line");
  MSGPUT("");
  // This call announces the next usage error, so that it is reported without ending the process.
  // It covers one report only.
  MSGILL("NO ABORT", "", 0);
  MSGILL("QBTEST", "BAD COUNT:", 17);
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "***** ILLEGAL USE OF \"TIDMEL\" MODULE *****",
                           "      SUBROUTINE: QBTEST",
                           "      BAD COUNT:       17",
                           "      CONTENTS OF MESSAGE BUFFER:",
                           "      kept line",
                           " ",
                           " ",
                       }));
  // The report leaves the buffer as it was.
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"kept line", ""}));
}

TEST_F(MessagesTest, InterfaceEntriesIgnoreEmptyTexts) {
  MsgPut(nullptr);
  MsgPut("");
  MsgAddText(1, nullptr);
  MsgPut("count");
  MsgAddText(1, "is");
  MsgAddInt(1, 3);
  // The null and empty texts leave no trace: a blank line stored by MsgPut would come out ahead of
  // this one.
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"count is 3"});
  MSGOPR(29);
  EXPECT_EQ(TakeLines().size(), 1u);
}

TEST_F(MessagesTest, VersionTexts) {
  // The texts come back in fixed-width fields padded with blanks, so they are compared through
  // str(), which drops the padding.
  Chars<8> name;
  Chars<40> description;
  Chars<8> version;
  Chars<4> update;
  Chars<4> notes;
  Chars<12> date;
  VERSION_9(name, description, version, update, notes, date);
  EXPECT_EQ(name.str(), "TIDMEL");
  EXPECT_EQ(description.str(), "Message and simple error handling");
  EXPECT_EQ(version.str(), "6.1-07");
  EXPECT_EQ(date.str(), "13-APR-2011");
}

}  // namespace
}  // namespace korvel
