// Line mode at a terminal: the program runs in a tmux session, so that its
// standard input is a terminal, and the test types lines into it as a
// person would. A refused line is reported and the prompt comes back; the
// session goes on and ends normally.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

class KorvelTerminal : public KorvelRun {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "tmux is not available in the Windows build: the terminal tests run natively only";
#else
    if (std::system("tmux -V > /dev/null 2>&1") != 0) {
      GTEST_SKIP() << "tmux is not installed (scripts/test installs it): the terminal tests need it";
    }
    KorvelRun::SetUp();
    // A tmux server of the test's own: its socket in the test's folder
    // where the path is short enough for a socket, else named after it.
    const std::string path = (root_ / "tmux.sock").string();
    socket_ = path.size() < 100 ? "-S '" + path + "'" : "-L korvel-" + root_.filename().string();
#endif
  }
  void TearDown() override {
    if (!socket_.empty()) Tmux("kill-server > /dev/null 2>&1");
    KorvelRun::TearDown();
  }

  int Tmux(const std::string& arguments) const { return std::system(("tmux " + socket_ + " " + arguments).c_str()); }

  // Starts korvel in line mode in FOLDER on a NEW model T1 with standard
  // input at the tmux terminal; standard output and error go to out.txt,
  // the exit code to rc.txt.
  void Start(const std::string& folder) {
    folder_ = folder;
    const std::string command = "cd '" + folder + "' && '" + ProgramPath() +
                                "' /INTERFACE=LINE '/PREFIX= ' /NAME=T1 /STATUS=NEW > out.txt 2>&1; echo $? > rc.txt";
    ASSERT_EQ(Tmux("new-session -d -x 200 -y 50 \"" + command + "\""), 0);
    ASSERT_TRUE(WaitFor("Current Graphics Device")) << Output();
  }

  std::string Output() const { return WithoutCr(ReadFile(In(folder_, "out.txt"))); }

  // Waits until TEXT stands in the output after what was there before the
  // last line was typed (a generous bound: the program answers at once).
  bool WaitFor(const std::string& text, std::size_t from = 0) const {
    for (int i = 0; i < 600; ++i) {
      if (Output().find(text, from) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Types LINE and Enter, then waits for TEXT in what the program answers.
  void Type(const std::string& line, const std::string& answer) {
    const std::size_t before = Output().size();
    ASSERT_EQ(Tmux("send-keys -t 0 -l \"" + line + "\""), 0);
    ASSERT_EQ(Tmux("send-keys -t 0 Enter"), 0);
    ASSERT_TRUE(WaitFor(answer, before)) << "after typing " << line << ":\n" << Output().substr(before);
  }

  // The exit code the program ended with, or -1 when it did not end.
  int ExitCode() const {
    for (int i = 0; i < 600; ++i) {
      const std::string rc = ReadFile(In(folder_, "rc.txt"));
      if (!rc.empty() && rc.back() == '\n') return std::atoi(rc.c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  std::string socket_, folder_;
};

TEST_F(KorvelTerminal, RefusedLinesAreReportedAndTheSessionGoesOnToANormalEnd) {
  const std::string folder = Folder("t");
  // A command file read from the terminal stops at its refused line and
  // says so; the prompt comes back.
  WriteFile(In(folder, "two.jnl"), "SET COMPANY-NAME 'First'\nFOO\nSET COMPANY-NAME 'Never'\n");
  Start(folder);
  Type("FOO", "The input was refused");
  // A matrix typed without "(" takes one row; the next row is refused.
  Type("CREATE WAVE-SPREADING-FUNCTION 'USR' 'User' USER-DEFINED 30 1 -30 2 0 3", "-30");
  Type("@ two.jnl", "The rest of the file was not run");
  Type("SET COMPANY-NAME 'Acme'", "#");
  Type("FILE EXIT", "terminated");
  EXPECT_EQ(ExitCode(), 0) << Output();
  const std::string out = Output();
  EXPECT_TRUE(
      InOrder(out, {"FOO does not match", "The input was refused", "-30 does not match",
                    "Line 2 of the command file two.jnl was refused:\n    FOO\n", "The rest of the file was not run"}));
  EXPECT_EQ(out.find("FORCED EXIT"), std::string::npos) << out;
  // The right commands are applied and journalled, the refused ones are not.
  const std::string journal = JournalBody(ReadFile(In(folder, "T1.JNL")));
  EXPECT_TRUE(InOrder(journal, {"CREATE WAVE-SPREADING-FUNCTION USR User USER-DEFINED ONLY 30 1\n",
                                "SET COMPANY-NAME First\n", "SET COMPANY-NAME Acme\n"}))
      << journal;
  EXPECT_EQ(journal.find("FOO"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("Never"), std::string::npos) << journal;
  OpenedModel model(In(folder, "T1.MOD"));
  ASSERT_EQ(model.status(), 0);
  EXPECT_EQ(OpenedModel::Text("COMPANY NAME"), "Acme");
}

// At the terminal a text longer than its field is refused and the dialog
// asks for that field again; the value typed then is the one stored.
TEST_F(KorvelTerminal, ATooLongTextIsRefusedAndTheDialogAsksAgain) {
  const std::string folder = Folder("t");
  Start(folder);
  Type("SET PRINT FILE PORTRAIT 60 24 './" + std::string(100, 'd') + "/' 'RES'", "File Prefix?");
  Type("'./' 'RES'", "#");
  Type("FILE EXIT", "terminated");
  EXPECT_EQ(ExitCode(), 0) << Output();
  EXPECT_TRUE(InOrder(Output(), {"File Prefix: Specified text is too long (103 characters).",
                                 "It must not be longer than 72 characters.", "The input was refused", "File Prefix?"}))
      << Output();
  const std::string journal = JournalBody(ReadFile(In(folder, "T1.JNL")));
  EXPECT_NE(journal.find("SET PRINT FILE PORTRAIT 60 24 ./ RES\n"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("dddd"), std::string::npos) << journal;
}

// Started without options, the start-up prompts explain themselves at "?"
// and HELP (which is no prefix), and an OLD model that does not exist is
// said so in plain words before the prompts ask again.
TEST_F(KorvelTerminal, TheStartUpPromptsExplainThemselvesAndAMissingModelIsAskedAgain) {
  const std::string folder = Folder("t");
  folder_ = folder;
  const std::string command = "cd '" + folder + "' && '" + ProgramPath() + "' > out.txt 2>&1; echo $? > rc.txt";
  ASSERT_EQ(Tmux("new-session -d -x 200 -y 50 \"" + command + "\""), 0);
  ASSERT_TRUE(WaitFor("Database File Prefix?")) << Output();
  Type("HELP", "The folder of the model file, ending in its separator");
  Type("?", "Database File Prefix?");
  Type("", "Database File Name?");
  Type("?", "The name of the model without its extension");
  Type("NOSUCH", "Database File Status?");
  Type("?", "OLD opens an existing model");
  const std::size_t before = Output().size();
  Type("", "The model file NOSUCH.MOD does not exist.");
  ASSERT_TRUE(WaitFor("Database File Prefix?", before)) << Output().substr(before);
  Type("", "Database File Name?");
  Type("T1", "Database File Status?");
  Type("NEW", "Current Graphics Device");
  Type("FILE EXIT", "terminated");
  EXPECT_EQ(ExitCode(), 0) << Output();
  const std::string out = Output();
  EXPECT_EQ(out.find("HELPKORVEL"), std::string::npos) << out;
  EXPECT_EQ(out.find("An error occured during initialization"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(In(folder, "T1.MOD")));
  EXPECT_FALSE(std::filesystem::exists(In(folder, "NOSUCH.MOD")));
}

#ifdef KORVEL_EXAMPLE_DIR
// Ctrl-C interrupts the running command, not the program: a fatigue run
// stops between two elements, ends as a failed run of which nothing is
// kept, and the prompt comes back. At the prompt, with no command running,
// the key stops nothing. The session ends normally and the model opens.
TEST_F(KorvelTerminal, CtrlCInterruptsTheRunningCommandAndTheModelStaysGood) {
  const std::string folder = Folder("t");
  // Every element of the example at the 12 headings of the file: a run
  // long enough to be interrupted.
  std::string model = std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                      "/' 'PANEL' VKB\nFILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
                      "SELECT ELEMENTS DEFAULT ONLY ALL\n";
  for (int heading = 0; heading < 360; heading += 30) {
    model += "ASSIGN WAVE-DIRECTION-PROBABILITY " + std::to_string(heading) + ".0 0.0833333\n";
    model += "ASSIGN WAVE-STATISTICS " + std::to_string(heading) + ".0 YTX-NA\n";
  }
  WriteFile(In(folder, "model.jnl"), model);
  Start(folder);
  Type("@ model.jnl", "Number of Elements in DEFAULT selection");
  ASSERT_TRUE(WaitFor("ASSIGN WAVE-STATISTICS 330.0 YTX-NA")) << Output();
  // The key at the prompt.
  ASSERT_EQ(Tmux("send-keys -t 0 C-c"), 0);
  Type("SET COMPANY-NAME 'Still here'", "#");
  const std::size_t before = Output().size();
  ASSERT_EQ(Tmux("send-keys -t 0 -l \"RUN FATIGUE-CHECK 'R1' 'Cut short' ELEMENT-FATIGUE-CHECK NO\""), 0);
  ASSERT_EQ(Tmux("send-keys -t 0 Enter"), 0);
  ASSERT_TRUE(WaitFor("Performing fatigue check", before)) << Output().substr(before);
  ASSERT_EQ(Tmux("send-keys -t 0 C-c"), 0);
  ASSERT_TRUE(WaitFor("was interrupted: it is deleted", before)) << Output().substr(before);
  Type("PRINT RUN-OVERVIEW RUNS", "#");
  Type("FILE EXIT", "terminated");
  EXPECT_EQ(ExitCode(), 0) << Output();
  const std::string out = Output();
  EXPECT_TRUE(InOrder(out.substr(before), {"The fatigue check was interrupted (Ctrl-C) before it ended.",
                                           "Run R1 was interrupted: it is deleted, and the model is as it was",
                                           "No runs are executed or all runs are deleted."}))
      << out.substr(before);
  EXPECT_EQ(out.find("Run R1 completed"), std::string::npos) << out;
  EXPECT_EQ(out.find("H I G H E S T"), std::string::npos) << out;
  OpenedModel opened(In(folder, "T1.MOD"));
  ASSERT_EQ(opened.status(), 0);
  EXPECT_EQ(OpenedModel::Text("COMPANY NAME"), "Still here");
}

// An input that names several alternatives lists them and the prompt asks
// again; a wildcard that matches one alternative of a single-choice list
// chooses it.
TEST_F(KorvelTerminal, AnAmbiguousInputListsItsCandidatesAndAWildcardChoosesOne) {
  const std::string folder = Folder("t");
  WriteFile(In(folder, "model.jnl"), std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                         "/' 'PANEL' VKB\nFILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n");
  Start(folder);
  Type("@ model.jnl", "Closing input file: model.jnl");
  Type("ASSIGN WAVE-STATISTICS 30 YTX-NA", "It may name");
  Type("33* YTX-NA", "#");
  Type("FILE EXIT", "terminated");
  EXPECT_EQ(ExitCode(), 0) << Output();
  EXPECT_TRUE(InOrder(Output(), {"Ambiguous input: 30", "It may name 30.0, 300.0: type more of it."})) << Output();
  const std::string journal = JournalBody(ReadFile(In(folder, "T1.JNL")));
  EXPECT_NE(journal.find("ASSIGN WAVE-STATISTICS 330.0 YTX-NA"), std::string::npos) << journal;
}

// DEFINE SHELL-FATIGUE-CONSTANTS shows the value each field keeps, so that
// ";" after one K-factor keeps the others as they were, and "?" says what a
// field means and its unit. (";" is typed as "\;": tmux reads a bare one as
// the end of its own command.)
TEST_F(KorvelTerminal, TheShellFatigueConstantsShowTheirValuesAndExplainEachField) {
  const std::string folder = Folder("t");
  WriteFile(In(folder, "model.jnl"), std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                         "/' 'PANEL' VKB\nFILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n");
  Start(folder);
  Type("@ model.jnl", "Closing input file: model.jnl");
  Type("DEFINE SHELL-FATIGUE-CONSTANTS", "Default SN Curve? /YTXC-I/");
  Type("YTXC-I 25 1 11 1", "Weld Factor Kw? /1.5/");
  Type("?", "Weld stress concentration factor (no unit) on every shell stress; 1 for none.");
  Type("\\;", "#");  // tmux takes a bare ";" for its own separator
  Type("DEFINE SHELL-FATIGUE-CONSTANTS YTXC-I 25 1 11 1 1.5 1 1 1", "Unit Length Factor? /1.0/");
  Type("?", "Unit length factor: the model's length units in one m (1 for m, 1000 for mm)");
  Type("1", "Stress Scaling Factor? /1.0/");
  Type("?", "1e6 brings stresses in MPa to the N/m2 of the S-N curves.");
  Type("\\;", "#");  // tmux takes a bare ";" for its own separator
  Type("FILE EXIT", "terminated");
  EXPECT_EQ(ExitCode(), 0) << Output();
  const std::string journal = JournalBody(ReadFile(In(folder, "T1.JNL")));
  EXPECT_TRUE(InOrder(journal, {"DEFINE SHELL-FATIGUE-CONSTANTS YTXC-I 25 1 11 1 1.5 1.0 1.0 1.0 1.0 1.0\n",
                                "DEFINE SHELL-FATIGUE-CONSTANTS YTXC-I 25 1 11 1 1.5 1 1 1 1 1.0\n"}))
      << journal;
}

// ASSIGN SN-CURVE at the terminal: "?" at the check positions says why a
// shell shows the chord and brace positions of a tubular joint, "?" at the
// curve lists the model's curves, and the assignment is reported once.
TEST_F(KorvelTerminal, TheCurvePromptListsTheCurvesAndTheAssignmentIsReportedOnce) {
  const std::string folder = Folder("t");
  WriteFile(In(folder, "model.jnl"), std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                         "/' 'PANEL' VKB\nFILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n");
  Start(folder);
  Type("@ model.jnl", "Closing input file: model.jnl");
  Type("ASSIGN SN-CURVE 5001", "Check Positions?");
  std::size_t from = Output().size();
  Type("?", "named as the chord and brace sides of a tubular joint.");
  const std::string positions = Output().substr(from);
  EXPECT_TRUE(InOrder(positions, {"CHORD-SIDE-0.0000", "BRACE-SIDE-0.0000", "BRACE-SIDE-1.0000", "CHORD-SIDE-1.0000",
                                  "The curve goes to every check position, whichever is chosen."}))
      << positions;
  Type("CHORD-SIDE-0.0000", "SN Curve? /YTXC-I/");
  from = Output().size();
  Type("?", "those of the library and those made with CREATE SN-CURVE.");
  const std::string curves = Output().substr(from);
  for (const char* curve : {"ABS-B-A", "DOE-E", "YTX2010_D-AIR", "YTXC-I ", "YTXC-II ", "YTXCIIIb"}) {
    EXPECT_NE(curves.find(curve), std::string::npos) << curve << curves;
  }
  Type("YTXC-II", "assigned to element. 5001.");
  Type("FILE EXIT", "terminated");
  EXPECT_EQ(ExitCode(), 0) << Output();
  const std::string out = Output();
  const std::string said = "SN curve YTXC-II assigned to element. 5001.";
  const std::size_t first = out.find(said);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find(said, first + 1), std::string::npos) << out;
  const std::string journal = JournalBody(ReadFile(In(folder, "T1.JNL")));
  EXPECT_NE(journal.find("ASSIGN SN-CURVE 5001 CHORD-SIDE-0.0000 YTXC-II\n"), std::string::npos) << journal;
}
#endif

}  // namespace
}  // namespace korvel::sessiontest
