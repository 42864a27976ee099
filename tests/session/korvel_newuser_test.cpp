// What a new user meets first, through the real program: a command file
// that stops at a refused line says which line it was; a command that is not
// built fails; values that make a computation meaningless are refused with
// their range; a NEW model over an old one says where the old one went;
// the program started without options says how to start it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

// A command file stops at its first refused line, ends with a non-zero
// exit, and names the line; nothing after it runs or is journalled.
TEST_F(KorvelRun, ACommandFileStopsAtItsRefusedLineAndNamesIt) {
  struct Case {
    const char* name;
    std::string refused;            // the second line of the file
    std::vector<std::string> said;  // in this order, before the line is named
  };
  const std::vector<Case> cases{
      {"word", "FOO", {"FOO does not match"}},
      // A routine that refuses (a plot with no model to draw) stops the file.
      {"no model", "FILE PLOT", {"WARNING - This database does not contain any superelements."}},
      // A value the routine refuses stops the file as well.
      {"value", "CREATE SN-CURVE 'M1' USER 'Neg' -3 100 7 DEFAULT-TAIL", {"is out of range"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = Folder(std::string("f") + std::to_string(&c - cases.data()));
    const KorvelResult r =
        Run(folder, "T1", "NEW", "SET COMPANY-NAME 'First'\n" + c.refused + "\nSET COMPANY-NAME 'Later'\nFILE EXIT\n");
    EXPECT_NE(r.code, 0) << r.out << r.err;
    const std::string all = r.out + r.err;
    std::vector<std::string> expected = c.said;
    expected.push_back("Line 2 of the command file cmd.jnl was refused:\n    " + c.refused + "\n");
    expected.push_back("The rest of the file was not run.");
    for (const std::string& text : expected) EXPECT_NE(all.find(text), std::string::npos) << text << " in:\n" << all;
    const std::string journal = JournalBody(ReadFile(In(folder, "T1.JNL")));
    EXPECT_NE(journal.find("SET COMPANY-NAME First\n"), std::string::npos) << journal;
    EXPECT_EQ(journal.find(c.refused.substr(0, 8)), std::string::npos) << journal;
    EXPECT_EQ(journal.find("Later"), std::string::npos) << journal;
    OpenedModel model(In(folder, "T1.MOD"));
    ASSERT_EQ(model.status(), 0);
    EXPECT_EQ(OpenedModel::Text("COMPANY NAME"), "First");
  }
}

// Each value is refused with the quantity, the value and its range, and
// nothing is stored: the S-N slope, the thickness correction, the JONSWAP
// peak factor and widths, and probabilities that add up to nothing.
TEST_F(KorvelRun, MeaninglessValuesAreRefusedWithTheirRange) {
  constexpr const char* kCurve = "CREATE SN-CURVE 'U1' USER 'Test' 3 100 7 DEFAULT-TAIL\n";
  struct Case {
    const char* name;
    std::string setup, refused;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases{
      {"slope",
       "",
       "CREATE SN-CURVE 'M1' USER 'Neg' -3 100 7 DEFAULT-TAIL",
       {"The slope m0 = -3.0 is out of range: it must be 1 or more", "SN-curve M1 is NOT created"}},
      {"thickness",
       kCurve,
       "ASSIGN THICKNESS-CORRECTION U1 STANDARD-T-CURVE -25",
       {"The reference thickness = -25.0 is out of range: it must be above 0",
        "The thickness correction of SN-curve U1 is NOT assigned"}},
      {"gamma",
       "",
       "ASSIGN WAVE-SPECTRUM-SHAPE YTX-NA JONSWAP -3.3 0.07 0.09 ALL",
       {"The peak enhancement factor gamma = -3.3 is out of range: it must be",
        "The Jonswap spectrum is NOT assigned"}},
      {"gamma zero",
       "",
       "ASSIGN WAVE-SPECTRUM-SHAPE YTX-NA JONSWAP 0 0.07 0.09 ALL",
       {"The peak enhancement factor gamma = 0.0 is out of range"}},
      {"width",
       "",
       "ASSIGN WAVE-SPECTRUM-SHAPE YTX-NA JONSWAP 3.3 0 0.09 ALL",
       {"The peak width sigma A = 0.0 is out of range: it must be above 0"}},
      {"probabilities",
       "",
       "CREATE WAVE-STATISTICS 'P0' 'None' SCATTER-DIAGRAM PROBABILITY ( 1 5 0 2 5 0 )",
       {"The total probability = 0.0 is out of range: it must be above 0. The", "scatter diagram is not stored"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = Folder(std::string("v") + std::to_string(&c - cases.data()));
    OfferedMenu(folder);
    const KorvelResult r =
        Run(folder, "T1", "NEW", c.setup + c.refused + "\nFILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=korvel.mnu");
    EXPECT_NE(r.code, 0) << r.out << r.err;
    const std::string all = r.out + r.err;
    for (const std::string& text : c.said) EXPECT_NE(all.find(text), std::string::npos) << text << " in:\n" << all;
    EXPECT_NE(all.find("The rest of the file was not run."), std::string::npos) << all;
  }
}

// A NEW model over an existing file keeps the old one as NAME.MOD.bak and
// the journal of its sessions beside it as NAME.JNL.bak, and says so; a
// journal without its model is kept the same way.
TEST_F(KorvelRun, NewModelOverAnOldOneSaysWhereTheOldOneAndItsJournalAreKept) {
  const std::string folder = Folder("again");
  const KorvelResult first = Run(folder, "T1", "NEW", "SET COMPANY-NAME 'Old'\nFILE EXIT\n", "");
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(first.out.find(".bak"), std::string::npos) << first.out;
  const std::string journal = ReadFile(In(folder, "T1.JNL"));
  ASSERT_NE(JournalBody(journal).find("SET COMPANY-NAME Old"), std::string::npos) << journal;
  const KorvelResult r = Run(folder, "T1", "NEW");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"The model file T1.MOD existed already: the old model is kept as",
                              "T1.MOD.bak (an older .bak is replaced), and a new model is made.",
                              "The journal of its sessions is kept as T1.JNL.bak."}))
      << r.out;
  EXPECT_TRUE(std::filesystem::exists(In(folder, "T1.MOD.bak")));
  EXPECT_EQ(ReadFile(In(folder, "T1.JNL.bak")), journal);
  EXPECT_EQ(JournalBody(ReadFile(In(folder, "T1.JNL"))).find("COMPANY-NAME Old"), std::string::npos);

  const std::string lone = Folder("lone");
  WriteFile(In(lone, "T2.JNL"), "SET COMPANY-NAME 'Kept'\n");
  const KorvelResult alone = Run(lone, "T2", "NEW");
  EXPECT_EQ(alone.code, 0) << alone.out << alone.err;
  EXPECT_TRUE(InOrder(alone.out, {"The journal file T2.JNL existed already: it is kept as",
                                  "T2.JNL.bak (an older .bak is replaced), and a new journal is made."}))
      << alone.out;
  EXPECT_EQ(ReadFile(In(lone, "T2.JNL.bak")), "SET COMPANY-NAME 'Kept'\n");
}

// The units of a curve are said where it is entered: the prompts of the
// create dialog name N/m2, the program's stress unit.
TEST_F(KorvelRun, ThePromptsOfACurveSayItsUnits) {
  const std::string folder = Folder("units");
  const KorvelResult r = Run(folder, "T1", "NEW", "", "",
                             "CREATE SN-CURVE U1 USER 'u' 3\n100\n7\nDEFAULT-TAIL\n"
                             "CREATE SN-CURVE A1 LOGA 'a' 3\n30.164\n7\nDEFAULT-TAIL\nFILE EXIT\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"S0 (N/m2)?", "SN-curve U1 created", "LogA logA0 (N/m2)?", "SN-curve A1 created"}))
      << r.out;
}

#ifdef KORVEL_EXAMPLE_DIR
// A curve typed in MPa against the example's stresses in N/m2 gives usage
// factors near 1e18: the run says that the units may not match. The same
// curve in N/m2 (log a + 6 m) gives no such warning.
TEST_F(KorvelRun, AUsageFactorFarTooHighSaysTheUnitsMayNotMatch) {
  const struct {
    const char* loga;
    bool warned;
  } cases[] = {{"12.164", true}, {"30.164", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loga);
    const std::string folder = Folder(std::string("u") + c.loga);
    const KorvelResult r =
        Run(folder, "T1", "NEW",
            ExampleModelCommands() + "CREATE SN-CURVE MY-D LOGA 'd' 3 " + c.loga + " 7 DEFAULT-TAIL\n" +
                "DEFINE SHELL-FATIGUE-CONSTANTS MY-D 20 1 11 1.5 1.5 1.5 1.5 1 1 1\n"
                "RUN FATIGUE-CHECK 'R1' 'Units' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Run R1 completed."), std::string::npos) << r.out;
    const bool warned = r.out.find("the S-N curves' units may not match the stresses'.") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << r.out;
    if (c.warned) {
      EXPECT_TRUE(InOrder(
          r.out, {"H I G H E S T", "The highest usage factor of the run is", "the library", "curves are for N/m2"}))
          << r.out;
    }
  }
}
#endif

#ifndef _WIN32
// A model file that may not be written is refused with the reason and what
// to check, not with a pointer to a message that is not there.
TEST_F(KorvelRun, AReadOnlyModelSaysWhyItCannotBeOpened) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write to a read-only file: no refusal to show";
  const std::string folder = Folder("readonly");
  ASSERT_EQ(Run(folder, "T1", "NEW", "FILE EXIT\n", "").code, 0);
  std::filesystem::permissions(In(folder, "T1.MOD"), std::filesystem::perms::owner_read);
  const KorvelResult r = Run(folder, "T1", "OLD");
  std::filesystem::permissions(In(folder, "T1.MOD"), std::filesystem::perms::owner_all);
  EXPECT_NE(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"The model file T1.MOD cannot be opened:", "it cannot be opened for reading and writing",
                              "check that the file", "and its folder may be written to."}));
  EXPECT_EQ(r.out.find("see the message above"), std::string::npos) << r.out;
}

// Without options the Linux build, which has line mode only, starts in
// line mode, says how the program is started and asks for the model.
TEST_F(KorvelRun, WithoutOptionsTheProgramSaysHowToStartItAndAsks) {
  const std::string folder = Folder("bare");
  const std::string previous = std::filesystem::current_path().string();
  ASSERT_TRUE(platform::ChangeDirectory(folder));
  const int raw = std::system(("\"" + ProgramPath() + "\" > out.txt 2> err.txt < /dev/null").c_str());
  platform::ChangeDirectory(previous);
  const std::string out = ReadFile(In(folder, "out.txt"));
  EXPECT_TRUE(WIFEXITED(raw)) << out;
  EXPECT_NE(out.find("This build has no window mode: the program runs in line mode."), std::string::npos) << out;
  EXPECT_NE(out.find("/INTERFACE=LINE /NAME=<model> /STATUS=NEW|OLD [/COMMAND-FILE=<file>]"), std::string::npos);
  EXPECT_NE(out.find("docs/commands.md"), std::string::npos);
  EXPECT_NE(out.find("Database File Prefix?"), std::string::npos) << out;
  EXPECT_EQ(ReadFile(In(folder, "err.txt")).find("STARTUP ERROR"), std::string::npos);
}
#endif

}  // namespace
}  // namespace korvel::sessiontest
