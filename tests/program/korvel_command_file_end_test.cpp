// A command file that stops early says so through the real program: a last
// command cut short is named as not run, and the interrupt key between two
// commands names the line the file stopped after; both end the run in error.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

// Both tests start from the same two model commands and judge the program by its exit code, output
// and error text. The first goes through Run, which returns once the program has ended; the second
// starts the program through the shell instead, because it has to signal it while it is still
// reading.
class KorvelCommandFileEnd : public KorvelRun {
 protected:
  static std::string Model() {
    return std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
           "/' 'PANEL' VKB\n"
           "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n";
  }
};

TEST_F(KorvelCommandFileEnd, ALastCommandCutShortIsNamedAsNotRunAndEndsTheRunInError) {
  for (const char* last : {"RUN FATIGUE-CHECK 'R5' 'x' ELEMENT-FATIGUE-CHECK", "PRINT", "DISPLAY",
                           "SET PLOT ON POSTSCRIPT A4", "DEFINE LONG-TERM-STRESS ON"}) {
    SCOPED_TRACE(last);
    // The command's length names the folder (PRINT gives cut-5, DISPLAY cut-7), so a command added
    // to the list needs a length of its own.
    const std::string folder = Folder("cut-" + std::to_string(std::string(last).size()));
    const KorvelResult r = Run(folder, "EXA", "NEW", Model() + last + "\n");
    EXPECT_NE(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(r.err, {"The command of line 3 of the command file cmd.jnl is not complete",
                                std::string("It was not run:\n    ") + last + "\n"}))
        << r.out << r.err;
    // The search starts at the echo of the cut command, so a "completed" from the model commands
    // does not count.
    EXPECT_EQ(r.out.find("completed", r.out.find(last)), std::string::npos) << r.out;
    const std::string journal = JournalBody(ReadFile(In(folder, "EXA.JNL")));
    EXPECT_NE(journal.find("FILE TRANSFER"), std::string::npos) << journal;
    EXPECT_EQ(journal.find(std::string(last).substr(0, 5)), std::string::npos) << journal;
  }
  // A file whose last command is whole ends as before.
  const std::string whole = Folder("whole");
  const KorvelResult w = Run(whole, "EXA", "NEW", Model() + "PRINT RUN-OVERVIEW RUNS\n");
  EXPECT_EQ(w.code, 0) << w.out << w.err;
  EXPECT_EQ(w.err.find("not complete"), std::string::npos) << w.err;
}

#ifndef _WIN32
TEST_F(KorvelCommandFileEnd, TheInterruptKeyBetweenTwoCommandsStopsTheFileWithItsLineAndAnError) {
  const std::string folder = Folder("interrupt");
  // Enough short commands that the key lands while the file is read.
  std::string commands = Model();
  for (int i = 0; i < 100000; ++i) commands += "SET COMPANY-NAME 'Company " + std::to_string(i) + "'\n";
  commands += "SET COMPANY-NAME 'The end'\n";
  WriteFile(In(folder, "cmd.jnl"), commands);
  // The outer & lets std::system return at once, while the inner shell stores the process id,
  // waits and then writes the exit code. Such a shell starts background commands with SIGINT
  // ignored, so the interrupt works only if the program installs its own handling.
  const std::string line = "cd '" + folder + "' && { '" + ProgramPath() +
                           "' /INTERFACE=LINE '/PREFIX= ' /NAME=EXA /STATUS=NEW /COMMAND-FILE=cmd.jnl "
                           "/FORCED-EXIT=ON < /dev/null > out.txt 2> err.txt & echo $! > pid.txt; wait $!; "
                           "echo $? > rc.txt; } &";
  ASSERT_EQ(std::system(line.c_str()), 0);
  bool reading = false;
  // Waits up to 30 s (600 x 50 ms) for an echo that proves the file is being read.
  for (int i = 0; i < 600 && !reading; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    reading = ReadFile(In(folder, "out.txt")).find("SET COMPANY-NAME 'Company 100'") != std::string::npos;
  }
  ASSERT_TRUE(reading) << ReadFile(In(folder, "out.txt"));
  const std::string pid = ReadFile(In(folder, "pid.txt"));
  ASSERT_EQ(std::system(("kill -INT " + pid).c_str()), 0);
  std::string rc;
  // rc.txt is filled only after the wait, so text in it means that out.txt and err.txt are final.
  for (int i = 0; i < 1200 && rc.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    rc = ReadFile(In(folder, "rc.txt"));
  }
  const std::string out = ReadFile(In(folder, "out.txt")), err = ReadFile(In(folder, "err.txt"));
  ASSERT_FALSE(rc.empty()) << "the program did not end\n" << err;
  EXPECT_NE(std::atoi(rc.c_str()), 0) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0) << err;
  // The line number is left open, since it depends on when the signal lands.
  EXPECT_TRUE(
      InOrder(err, {"The command file cmd.jnl was interrupted after line ", ": the rest of the file was not run."}))
      << err;
  EXPECT_EQ(out.find("SET COMPANY-NAME 'The end'"), std::string::npos) << "the rest of the file is not run";
}
#endif

#endif

}  // namespace
}  // namespace korvel::sessiontest
