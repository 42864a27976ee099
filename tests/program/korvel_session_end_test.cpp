// Sessions ended from outside, through the real program in a child
// process: the terminal closed (SIGHUP) or the program told to end
// (SIGTERM) keeps the commands that finished, closes the model sound, ends
// in error and says why in the message log; the interrupt key pressed while
// the session starts ends it before its first command.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#if defined(KORVEL_EXAMPLE_DIR) && !defined(_WIN32)

class KorvelSessionEnd : public KorvelRun {
 protected:
  // Starts korvel in FOLDER on the OLD model EXA with the command file
  // cmd.jnl holding COMMANDS; standard input is INPUT (a shell redirection),
  // the exit code goes to rc.txt.
  void Start(const std::string& folder, const std::string& commands, const std::string& input) {
    WriteFile(In(folder, "cmd.jnl"), commands);
    Launch(folder, "/COMMAND-FILE=cmd.jnl " + input);
    for (int i = 0; i < 600 && Pid().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(Pid().empty());
  }
  // Starts korvel in the background in FOLDER on the OLD model EXA with
  // OPTIONS (and redirections); its process number goes to pid.txt, its
  // exit code to rc.txt. The outputs of an earlier run in the folder (the
  // one that made the model wrote out.txt) are removed first, so that what
  // the test waits for is this run's.
  void Launch(const std::string& folder, const std::string& options) {
    folder_ = folder;
    for (const char* file : {"out.txt", "err.txt", "pid.txt", "rc.txt"}) std::filesystem::remove(In(folder, file));
    const std::string line = "cd '" + folder + "' && { '" + ProgramPath() +
                             "' /INTERFACE=LINE '/PREFIX= ' /NAME=EXA /STATUS=OLD " + options +
                             " > out.txt 2> err.txt & echo $! > pid.txt; wait $!; echo $? > rc.txt; } &";
    ASSERT_EQ(std::system(line.c_str()), 0);
  }
  std::string Pid() const {
    const std::string pid = ReadFile(In(folder_, "pid.txt"));
    return !pid.empty() && pid.back() == '\n' ? pid : std::string();
  }
  std::string Out() const { return ReadFile(In(folder_, "out.txt")); }
  bool WaitFor(const std::string& text, int millisecondSteps = 50) const {
    for (int i = 0; i < 30000 / millisecondSteps; ++i) {
      if (Out().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(millisecondSteps));
    }
    return false;
  }
  void Signal(const char* name) const {
    ASSERT_EQ(std::system(("kill -" + std::string(name) + " " + Pid()).c_str()), 0);
  }
  // The exit code, or -1 when the program did not end.
  int ExitCode() const {
    for (int i = 0; i < 1200; ++i) {
      const std::string rc = ReadFile(In(folder_, "rc.txt"));
      if (!rc.empty() && rc.back() == '\n') return std::atoi(rc.c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  // The transferred example in FOLDER, with waves, as EXA.
  std::string Model(const std::string& name) {
    const std::string folder = Folder(name);
    const KorvelResult made = Run(folder, "EXA", "NEW", ExampleModelCommands() + "FILE EXIT\n");
    EXPECT_EQ(made.code, 0) << made.out << made.err;
    return folder;
  }

  std::string folder_;
};

TEST_F(KorvelSessionEnd, ASessionEndedFromOutsideKeepsItsFinishedCommandsAndSaysWhy) {
  const std::string work =
      "CREATE SN-CURVE 'HUPSN' USER 'One' 3 100 6.3 HORISONTAL-TAIL\n"
      "RUN FATIGUE-CHECK 'HUPRUN' 'Kept' ELEMENT-FATIGUE-CHECK NO\n";
  struct Case {
    const char* signal;
    const char* meaning;
    bool atPrompt;  // the signal comes at the prompt, else while the command file runs
  };
  for (const Case c : {Case{"HUP", "SIGHUP: the terminal of the session was closed", true},
                       Case{"TERM", "SIGTERM: the system or another program asked", true},
                       Case{"TERM", "SIGTERM: the system or another program asked", false}}) {
    SCOPED_TRACE(std::string(c.signal) + (c.atPrompt ? " at the prompt" : " in the command file"));
    const std::string folder = Model(std::string(c.signal) + (c.atPrompt ? "-prompt" : "-file"));
    std::string commands = work;
    if (!c.atPrompt) {
      for (int i = 0; i < 100000; ++i) commands += "SET COMPANY-NAME 'Company " + std::to_string(i) + "'\n";
    }
    ASSERT_EQ(std::system(("mkfifo '" + In(folder, "in.fifo") + "'").c_str()), 0);
    // Standard input is a pipe that stays open and silent, as a terminal
    // nobody types at: the session waits at its prompt.
    Start(folder, commands, "0<> in.fifo");
    ASSERT_TRUE(WaitFor(c.atPrompt ? "Run HUPRUN completed." : "SET COMPANY-NAME 'Company 100'")) << Out();
    if (c.atPrompt) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Signal(c.signal);
    const int code = ExitCode();
    EXPECT_NE(code, -1) << "the program did not end";
    EXPECT_NE(code, 0) << Out();
    // A death by the signal is told by the shell as 128 + its number.
    EXPECT_LT(code, 128) << Out();
    const std::string log = ReadFile(In(folder, "KORVEL.MLG"));
    EXPECT_TRUE(InOrder(log, {"The session was ended from outside (", c.meaning,
                              "The commands that finished are kept: the model is saved and closed."}))
        << log;
    // The next session finds what the ended one made.
    const KorvelResult next = Run(folder, "EXA", "OLD",
                                  "SET PRINT SCREEN PORTRAIT 60 200 './' 'RES'\nPRINT RUN-OVERVIEW RUNS\n"
                                  "PRINT SN-CURVE HUPSN\nFILE EXIT\n");
    EXPECT_EQ(next.code, 0) << next.out << next.err;
    EXPECT_NE(next.out.find("HUPRUN"), std::string::npos) << next.out;
    EXPECT_EQ(next.out.find("No runs are executed"), std::string::npos) << next.out;
    EXPECT_EQ(next.out.find("Cannot match"), std::string::npos) << next.out << next.err;
    EXPECT_EQ(next.err.find("Cannot match"), std::string::npos) << next.err;
  }
}

TEST_F(KorvelSessionEnd, TheInterruptKeyWhileTheSessionStartsEndsItBeforeItsFirstCommand) {
  const std::string folder = Model("early");
  // The command file is a pipe: the session has started (its model open)
  // and waits for the file's first line when the key comes; the lines are
  // handed over after it.
  ASSERT_EQ(std::system(("mkfifo '" + In(folder, "cmd.fifo") + "'").c_str()), 0);
  Launch(folder, "/COMMAND-FILE=cmd.fifo /FORCED-EXIT=ON < /dev/null");
  ASSERT_TRUE(WaitFor("Current Graphics Device")) << Out();
  for (int i = 0; i < 600 && Pid().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Signal("INT");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Opened without waiting: a program that ended already at the key (before
  // it opened its command file) takes no lines.
  const std::string lines = "CREATE SN-CURVE 'EARLY' USER 'One' 3 100 6.3 HORISONTAL-TAIL\nFILE EXIT\n";
  for (int i = 0; i < 600 && ReadFile(In(folder, "rc.txt")).empty(); ++i) {
    const int pipe = ::open(In(folder, "cmd.fifo").c_str(), O_WRONLY | O_NONBLOCK);
    if (pipe >= 0) {
      EXPECT_EQ(::write(pipe, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
      ::close(pipe);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const int code = ExitCode();
  ASSERT_NE(code, -1) << "the program did not end";
  const std::string out = Out(), err = ReadFile(In(folder, "err.txt"));
  EXPECT_NE(code, 0) << out << err;
  EXPECT_NE((out + err).find("The interrupt key was pressed while the session started"), std::string::npos)
      << out << err;
  EXPECT_EQ(out.find("SN-curve EARLY created"), std::string::npos) << out;
  EXPECT_EQ(JournalBody(ReadFile(In(folder, "EXA.JNL"))).find("EARLY"), std::string::npos);
  // The model opens as it was: the curve was never made.
  const KorvelResult next = Run(folder, "EXA", "OLD", "PRINT SN-CURVE EARLY\nFILE EXIT\n");
  EXPECT_NE(next.code, 0) << next.out;
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
