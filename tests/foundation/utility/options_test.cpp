// Command-line options: the parser's syntax and messages, the stored values
// and their queries, the argument file and re-joining split arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/options.h"

namespace korvel {
namespace {

// One expected stored value: ClGetStr's status and text, and ClGetInt's
// status and value.
struct Stored {
  const char* name;
  // 0 means a text was found, 1 that the name has none, either because the option was given bare
  // or because it is absent.
  int strStatus;
  // No value and an empty value differ: /PREFIX alone gives nullopt, /NAME="" gives an empty
  // string with status 0.
  std::optional<std::string> text;
  // -1 means there is a text but it is not an integer, as for WINDOWS. In the tables here a status
  // other than 0 goes with the value 0.
  int intStatus;
  std::int32_t value;
};

// One text to parse with its full outcome. The output is compared as a whole, so an empty string
// demands that the parser prints nothing.
struct ParseCase {
  const char* input;
  int errors;
  const char* output;
  std::vector<Stored> stored;
  std::vector<const char*> notSet;
};

class Options : public ::testing::Test {
 protected:
  void SetUp() override { ResetOptionsState(); }
  void TearDown() override { ResetOptionsState(); }

  static void Check(const Stored& s) {
    int status = 99;
    EXPECT_EQ(ClGetStr(s.name, status), s.text) << s.name;
    EXPECT_EQ(status, s.strStatus) << s.name;
    // status still holds the answer of ClGetStr here, so ClGetInt has to set it again for the next
    // check to hold.
    EXPECT_EQ(ClGetInt(s.name, status), s.value) << s.name;
    EXPECT_EQ(status, s.intStatus) << s.name;
  }

  static void Run(const ParseCase& c) {
    // Rows must not see each other's values: an ARGINFO=NONE left over would silence the messages
    // the next row expects, and positional arguments would go on counting.
    ResetOptionsState();
    ::testing::internal::CaptureStdout();
    const int errors = ClParseText(c.input);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output) << c.input;
    EXPECT_EQ(errors, c.errors) << c.input;
    for (const Stored& s : c.stored) Check(s);
    // ClIsSet also gives 0 for an ambiguous name, so P can stand in this list as well as names
    // that were not stored.
    for (const char* name : c.notSet) EXPECT_EQ(ClIsSet(name), 0) << c.input << ": " << name;
  }
};

TEST_F(Options, TableOptionsByKind) {
  // Names and keywords may be shortened, also within their hyphenated parts: /PL-F=CGM is stored
  // as PLOT-FORMAT with CGM-BINARY. What NO in front does depends on the option: HEADER becomes
  // NONE, FORCED-EXIT becomes OFF, READ-SUPERELEMENT has no text but the integer 0, and NOSTATUS
  // is merely stored under its own name.
  const ParseCase cases[] = {
      {"/INT=W", 0, "", {{"INTERFACE", 0, "WINDOWS", -1, 0}}, {}},
      {"/int=x", 0, "", {{"INTERFACE", 0, "x", -1, 0}}, {}},  // not a keyword: kept, -1 below
      {" -l ", 0, "", {{"INTERFACE", 0, "LINE", -1, 0}}, {}},
      {"-Line", 0, "", {{"INTERFACE", 0, "LINE", -1, 0}}, {}},
      {"/NOHEADER", 0, "", {{"HEADER", 0, "NONE", -1, 0}}, {}},
      {"/NOFORCED-EXIT", 0, "", {{"FORCED-EXIT", 0, "OFF", -1, 0}}, {}},
      {"/FORCED-EXIT=whatever", 0, "", {{"FORCED-EXIT", 0, "ON", -1, 0}}, {}},
      {"/NOSTATUS", 0, "", {{"NOSTATUS", 1, std::nullopt, 1, 0}}, {"STATUS"}},
      {"/DISPLAY-DEVICE=FOO", 0, "", {{"DISPLAY-DEVICE", 0, "FOO", -1, 0}}, {}},
      {"/DISPLAY-DEVICE=svga-1", 0, "", {{"DISPLAY-DEVICE", 0, "SVGA-1024x768", -1, 0}}, {}},
      {"/PLOT-COLOUR=O", 0, "", {}, {"PLOT-COLOUR"}},  // ON and OFF: ignored silently
      {"/PL-F=CGM", 0, "", {{"PLOT-FORMAT", 0, "CGM-BINARY", -1, 0}}, {}},
      {"/COMM-F=cmd.jnl", 0, "", {{"COMMAND-FILE", 0, "cmd.jnl", -1, 0}}, {}},
      {"/READ=15", 0, "", {{"READ-SUPERELEMENT", 0, "15", 0, 15}}, {}},
      {"/NORE", 0, "", {{"READ-SUPERELEMENT", 1, std::nullopt, 0, 0}}, {}},
      {"/EYEDIR-X=-1.5D0", 0, "", {{"EYEDIR-X", 0, "-1.5D0", -1, 0}}, {}},
      {"/nam=lower", 0, "", {{"NAME", 0, "lower", -1, 0}}, {}},
      {"/PREFIX", 0, "", {{"PREFIX", 1, std::nullopt, 1, 0}}, {}},
      {"/NETDBG", 0, "", {{"NETDBG", 1, std::nullopt, 1, 0}}, {"NETDEBUG"}},
      {"/NETDEBUG", 0, "", {{"NETDEBUG", 0, "ON", -1, 0}}, {"NETDBG"}},
  };
  for (const ParseCase& c : cases) Run(c);
}

TEST_F(Options, MessagesForBadInput) {
  // A rejected option is counted and not stored, and the parse goes on with the next one: /P=1
  // /READ=x /STAT=NEW gives two errors and still sets STATUS. Integers have an upper limit too, as
  // 2147483647, the largest signed 32-bit number, is refused.
  const ParseCase cases[] = {
      {"-LINEX", 1, "Cmd.Line: -LINE must stand by itself.\n", {}, {"INTERFACE"}},
      {"-lx /NAME=a", 1, "Cmd.Line: -l must stand by itself.\n", {{"NAME", 0, "a", -1, 0}}, {}},
      {"/P=1", 1, "Cmd.Line: Ambiguous match: /P has been ignored.\n", {}, {"PREFIX", "P"}},
      {"/READ=1.5", 1, "Cmd.Line: /READ-SUPERELEMENT(=1.5) must have an integer value.\n", {}, {"READ-SUPERELEMENT"}},
      {"/READ", 1, "Cmd.Line: /READ-SUPERELEMENT must have an integer value.\n", {}, {}},
      {"/WINDOW-SIZE=2147483647", 1, "Cmd.Line: /WINDOW-SIZE(=2147483647) must have an integer value.\n", {}, {}},
      {"/EYEDIR-Y=abc", 1, "Cmd.Line: /EYEDIR-Y(=abc) must have a numerical value.\n", {}, {}},
      {"/EYEDIR-Z", 1, "Cmd.Line: /EYEDIR-Z must have a numerical value.\n", {}, {}},
      {"/STATUS", 1, "Cmd.Line: /STATUS must have a value.\n", {}, {"STATUS"}},
      // A missing value ends the parse of the text.
      {"/NAME=", 1, "Cmd.Line: Missing value after /NAME= \n", {}, {"NAME"}},
      {"/NAME= /PREFIX=x", 1, "Cmd.Line: Missing value after /NAME= \n", {}, {"PREFIX"}},
      {"/ /NAME=x", 1, "Cmd.Line: Missing command line argument after / \n", {{"NAME", 0, "x", -1, 0}}, {}},
      {"/P=1 /READ=x /STAT=NEW",
       2,
       "Cmd.Line: Ambiguous match: /P has been ignored.\n"
       "Cmd.Line: /READ-SUPERELEMENT(=x) must have an integer value.\n",
       {{"STATUS", 0, "NEW", -1, 0}},
       {}},
      // ARGINFO=NONE silences the messages, which still count.
      {"/ARGINFO=NONE /P=1", 1, "", {{"ARGINFO", 0, "NONE", -1, 0}}, {}},
      {"/ARGINFO=WHAT /P=1", 1, "", {}, {}},
  };
  for (const ParseCase& c : cases) Run(c);
}

TEST_F(Options, ValuesPositionalsAndRepeats) {
  // Quotes of either kind let a value hold blanks and slashes, and a quote left open runs to the
  // end of the text. A repeated option keeps its last value. Integers may be written with an
  // exponent, so 1D2 reads as 100.
  const ParseCase cases[] = {
      {"/NAME=\"a model\"", 0, "", {{"NAME", 0, "a model", -1, 0}}, {}},
      {"/NAME = 'x/y z'/PREFIX=p", 0, "", {{"NAME", 0, "x/y z", -1, 0}, {"PREFIX", 0, "p", -1, 0}}, {}},
      {"/NAME=\"\"", 0, "", {{"NAME", 0, "", -1, 0}}, {}},
      {"/NAME=\"open to the end", 0, "", {{"NAME", 0, "open to the end", -1, 0}}, {}},
      {"/NAME=a /NAME=b", 0, "", {{"NAME", 0, "b", -1, 0}}, {}},
      {"/PREF/STAT=NEW", 0, "", {{"PREFIX", 1, std::nullopt, 1, 0}, {"STATUS", 0, "NEW", -1, 0}}, {}},
      {"one two/three four",
       0,
       "",
       // "/three" is an (unlisted) option: a positional argument ends at a slash.
       {{"ARG1", 0, "one", -1, 0},
        {"ARG2", 0, "two", -1, 0},
        {"ARG3", 0, "four", -1, 0},
        {"THREE", 1, std::nullopt, 1, 0}},
       {"ARG4"}},
      {"\"C:\\My Models\\a\" b", 0, "", {{"ARG1", 0, "C:\\My Models\\a", -1, 0}, {"ARG2", 0, "b", -1, 0}}, {}},
      {"/PRINT-PAGESIZE=60", 0, "", {{"PRINT-PAGESIZE", 0, "60", 0, 60}}, {}},
      {"/PRINT-PAGESIZE=abc", 0, "", {{"PRINT-PAGESIZE", 0, "abc", -1, 0}}, {}},
      {"/PRINT-PAGESIZE=1D2", 0, "", {{"PRINT-PAGESIZE", 0, "1D2", 0, 100}}, {}},
  };
  for (const ParseCase& c : cases) Run(c);

  // A null pointer and a text of blanks both give -1, which keeps "nothing to parse" apart from 0,
  // a parse without errors.
  EXPECT_EQ(ClParseText(nullptr), -1);
  EXPECT_EQ(ClParseText(" \t "), -1);
}

TEST_F(Options, PositionalsCountAcrossTexts) {
  ClParseText("a b");
  // The count of positional arguments carries on from the first text, so c becomes ARG3 and not
  // ARG1 again.
  ClParseText("c d");
  int status = 0;
  EXPECT_EQ(ClGetStr("ARG3", status), std::optional<std::string>("c"));
  EXPECT_EQ(ClIsSet("ARG4"), 0);
  // Several stored names match "ARG": ambiguous.
  EXPECT_EQ(ClGetStr("ARG", status), std::nullopt);
  // 2 is the status of an ambiguous name, distinct from 1 for a name without a value.
  EXPECT_EQ(status, 2);
  EXPECT_EQ(ClIsSet("ARG"), 0);
}

TEST_F(Options, ArgInfoAllEchoesEachStoredValue) {
  ::testing::internal::CaptureStdout();
  // Echoing starts with ARGINFO itself, so /NAME=before leaves no line although it is stored. The
  // ambiguous /P is the one error and is reported as a message instead of an echo.
  EXPECT_EQ(ClParseText("/NAME=before /ARGINFO=ALL /FORCED-EXIT /PREFIX /P=1"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "     /ARGINFO = ALL\n"
            "     /FORCED-EXIT = ON\n"
            "     /PREFIX = (Not specified)\n"
            "Cmd.Line: Ambiguous match: /P has been ignored.\n");
}

TEST_F(Options, ParseArgsSummarisesErrors) {
  struct Case {
    std::vector<const char*> args;
    int errors;
    const char* summary;
  } cases[] = {
      {{"/NAME=x"}, 0, ""},
      {{"/P=1"}, 1, "1 error in parsing of command line arguments.\n"},
      {{"/P=1", "/READ=x"}, 2, "2 errors in parsing of command line arguments.\n"},
  };
  for (const Case& c : cases) {
    ResetOptionsState();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ClParseArgs(static_cast<int>(c.args.size()), c.args.data()), c.errors);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string summary = c.summary;
    // The messages for the single errors are printed first, so only the end of the output is
    // compared with the summary.
    EXPECT_EQ(out.substr(out.size() - summary.size()), summary);
  }
}

TEST_F(Options, StoreHoldsAHundredArguments) {
  for (int i = 0; i < kArgumentCapacity; ++i) {
    // ClPutInt returns the position of the entry, so H0 to H99 must fill the store in order.
    // ASSERT stops at the first mismatch, since the rest of the test needs a full store.
    ASSERT_EQ(ClPutInt(("H" + std::to_string(i)).c_str(), i), i);
  }
  ::testing::internal::CaptureStdout();
  // NAME would be entry 101 and is refused, which is the one error; H7 already has an entry and
  // takes the new value.
  EXPECT_EQ(ClParseText("/NAME=x /H7=70"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
  int status = 0;
  EXPECT_EQ(ClGetInt("H7", status), 70);  // existing names can still change
  EXPECT_EQ(ClIsSet("NAME"), 0);
}

TEST_F(Options, HandlesThroughPutInt) {
  ClPutInt("HWND", 4242);
  int status = 0;
  EXPECT_EQ(ClGetInt("HWND", status), 4242);
  EXPECT_EQ(status, 0);
  // The name arrives with four trailing blanks, which CLOINT must ignore to find HWND.
  Chars<8> name("HWND");
  std::int32_t value = 0;
  CLOINT(name, value, status);
  EXPECT_EQ(value, 4242);
  EXPECT_EQ(status, 0);
}

TEST_F(Options, BlankPaddedQueries) {
  // The first argument is stored as EXECUTABLE. The second holds two options in one string, which
  // the parser must separate itself.
  const char* argv[] = {"korvel", "/NAME=MODEL12345 /ARGINFO=NONE"};
  EXPECT_EQ(ClParse(nullptr, 2, argv), 0);
  struct Case {
    const char* name;
    std::size_t width;
    const char* expected;
    int status;
  } cases[] = {
      {"NAME    ", 12, "MODEL12345", 0},
      {"NAME", 5, "MODEL", -4},  // cut: status -4
      {"PREFIX", 4, "", 1},
      {"EXECUTABLE", 8, "korvel", 0},
  };
  for (const Case& c : cases) {
    // The question marks show whether CLOTXT fills the whole field: PREFIX was not given, so its
    // four characters must turn blank.
    std::string field(c.width, '?');
    int status = 99;
    CLOTXT(c.name, field, status);
    // The expected text is padded to 12 characters and then cut to the field's width, so no row
    // may use a width above 12.
    EXPECT_EQ(field, Chars<12>(c.expected).view().substr(0, c.width)) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
  // Each argument is put into the line with a blank before it, the first one included. CLLINE cuts
  // the same line to the 12 characters of its field.
  EXPECT_EQ(ClGetLine(), " korvel /NAME=MODEL12345 /ARGINFO=NONE");
  std::string line(12, '?');
  CLLINE(line);
  EXPECT_EQ(line, " korvel /NAM");
}

TEST_F(Options, ArgumentFileSectionsAndPrecedence) {
  const std::string file = std::string(KORVEL_TEST_DATA) + "/options_sections.arg";
  // The path needs the quotes because a slash would otherwise start a new option. The string must
  // stay alive until ClParse returns, as argv only points into it.
  const std::string raw = "/NAME=cli /ARGFILE=\"" + file + "\"";
  const char* argv[] = {"korvel", raw.c_str()};
  ::testing::internal::CaptureStdout();
  // The program name selects the section of the argument file. The bad line in the file adds to
  // the error count that ClParse returns.
  EXPECT_EQ(ClParse("Korvel", 2, argv), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Cmd.Line: /READ-SUPERELEMENT(=abc) must have an integer value.\n"
            "Cannot interpret: /READ=abc\n");
  // Within one text a later /NAME replaces an earlier one, but a value from the file does not
  // replace one from the command line, so cli stays.
  const Stored expected[] = {
      {"NAME", 0, "cli", -1, 0},    // the command line wins
      {"STATUS", 0, "NEW", -1, 0},  // a line without "/" gets one
      {"PREFIX", 0, "pre", -1, 0},  // not from other sections or before the first
      {"COMMAND-FILE", 0, "cmds.jnl", -1, 0},
      {"HEADER", 0, "SHORT", -1, 0},  // the VANTO section is read as well
  };
  for (const Stored& s : expected) Check(s);
  EXPECT_EQ(ClIsSet("READ-SUPERELEMENT"), 0);

  // After the file, values replace again.
  ClParseText("/NAME=later");
  int status = 0;
  EXPECT_EQ(ClGetStr("NAME", status), std::optional<std::string>("later"));
}

TEST_F(Options, ArgumentFileMissing) {
  // -1 stands both for no file named and for a file that cannot be found; the message below tells
  // the second case.
  EXPECT_EQ(ClReadArgFile("KORVEL"), -1);  // no ARGFILE given
  ::testing::internal::CaptureStdout();
  ClParseText("/ARGINFO=ALL /ARGFILE=\"no-such-korvel.arg\"");
  EXPECT_EQ(ClReadArgFile("KORVEL"), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "     /ARGINFO = ALL\n"
            "     /ARGFILE = no-such-korvel.arg\n"
            "Arg. file :  no-such-korvel.arg not found\n");
}

TEST_F(Options, OptionLookup) {
  // index is the option's place in the table, so putting a new option before these shifts the
  // numbers. -1 means several options match, -2 that none does. PRINT-PAGESIZE gives -2 here, yet
  // the parser stores it: unlisted names are kept too.
  struct Case {
    const char* name;
    int index;
    int negated;
  } cases[] = {
      {"EXECUTABLE", 0, 0}, {"noheader", 1, 1}, {"INPUT-FILE", 33, 0}, {"NOINPUT", 33, 1},        {"P", -1, 0},
      {"NOSTATUS", -2, 0},  {"ARGINFO", 20, 0}, {"ARG", -1, 0},        {"PRINT-PAGESIZE", -2, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that ClFindOption sets the flag even when it finds no option.
    int negated = -1;
    EXPECT_EQ(ClFindOption(c.name, negated), c.index) << c.name;
    EXPECT_EQ(negated, c.negated) << c.name;
  }
}

TEST_F(Options, SplitArgumentsAreJoinedForTheParser) {
  // Values and positional arguments with a blank or a slash are put in double quotes, or in single
  // quotes when they hold a double quote themselves. Options without a value stay bare.
  struct Case {
    std::vector<const char*> args;
    const char* line;
  } cases[] = {
      {{"/NAME=my model"}, "/NAME=\"my model\""},
      {{"/ARGFILE=/home/u/run.arg"}, "/ARGFILE=\"/home/u/run.arg\""},
      {{"/NAME=it\"s"}, "/NAME='it\"s'"},
      {{"dir/model", "-l", "/FORCED-EXIT"}, "\"dir/model\" -l /FORCED-EXIT"},
      {{"/NAME="}, "/NAME=\"\""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClJoinArguments(static_cast<int>(c.args.size()), c.args.data()), c.line);
  }

  // What the parser reads back is what the shell handed over.
  const char* args[] = {"/NAME=my model", "/ARGFILE=/home/u/run.arg", "dir/model"};
  // Without the added quotes the value would end at the blank, and model would be read as a
  // positional argument, pushing dir/model out of ARG1.
  EXPECT_EQ(ClParseText(ClJoinArguments(3, args).c_str()), 0);
  const Stored expected[] = {
      {"NAME", 0, "my model", -1, 0},
      {"ARGFILE", 0, "/home/u/run.arg", -1, 0},
      {"ARG1", 0, "dir/model", -1, 0},
  };
  for (const Stored& s : expected) Check(s);

  // An option given with nothing after "=" has an empty value, and the
  // options after it are still read.
  ResetOptionsState();
  // Joined as they stand, these would end the parse with a missing value after /PREFIX= and lose
  // NAME. The joiner writes /PREFIX="" so that both are read.
  const char* empty[] = {"/PREFIX=", "/NAME=T1"};
  EXPECT_EQ(ClParseText(ClJoinArguments(2, empty).c_str()), 0);
  // Status 0 with an empty text, where a bare /PREFIX would give status 1 and no text.
  Check({"PREFIX", 0, "", -1, 0});
  Check({"NAME", 0, "T1", -1, 0});
}

}  // namespace
}  // namespace korvel
