// End-to-end runs of the line-mode driver in a child process: start-up
// answers from the options, a command file, the journal it writes, and the
// replay of that journal.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/linemode_run.h"

namespace korvel {
namespace {

using testing::Body;
using testing::LineModeRun;
using testing::ReadFile;
using testing::RunResult;
using testing::WithoutCr;
using testing::WriteFile;

const char* const kSession =
    "% a comment line\n"
    "FILE OPEN\n"
    "DEL H-S hs1 : 'My title' OFF\n"
    "RUN LOOP CHECK RUN1 CHECK RUN10 END\n"
    "DELETE HOT-SPOT hs2 5 'T2' ;\n"
    "FILE PRINT\n"
    "DEL H-S hs4 7 \\\n"
    "  'a (b)' ON\n";

TEST_F(LineModeRun, CommandFileRunWritesJournalThatReplaysTheSameSession) {
  const RunResult first = Run("T", "cmd.jnl", kSession);
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVRESF(Fil+Opn+Acc)\n"
            "KVNEXT(Fil+Opn+Acc)\n"
            "KVDELH(Del+Hot+Upd)\n"
            "KVDELH(Del+Hot+Acc)\n  HOTNAME(hs1)\n  COUNT(3)\n"
            "KVFILL(Run+Fil)\n"
            "KVRUNC(+Chk+Acc)\n  RUN(RUN1)\n"
            "KVRUNC(+Chk+Acc)\n  RUN(RUN10)\n"
            "KVDELH(Del+Hot+Upd)\n"
            "KVDELH(Del+Hot+Acc)\n  HOTNAME(hs2)\n  COUNT(5)\n"
            "KVPRNT(Fil+Prt+Acc)\n"
            "KVDELH(Del+Hot+Upd)\n"
            "KVDELH(Del+Hot+Acc)\n  HOTNAME(hs4)\n  COUNT(7)\n"
            "KVEXIT(Fil+Acc)\n");
  EXPECT_EQ(Body(first.journal),
            "% a comment line\n"
            "FILE OPEN\n"
            "DELETE HOT-SPOT hs1 3 'My title' OFF\n"
            "RUN CHECK RUN1\n"
            "RUN CHECK RUN10\n"
            "DELETE HOT-SPOT hs2 5 T2 ON\n"
            "FILE PRINT\n"
            "DELETE HOT-SPOT hs4 7 'a (b)' ON\n");
  EXPECT_EQ(first.journal.rfind("%% \n%% Opened   : ", 0), 0u);
  // Printed output reaches standard output in line mode.
  EXPECT_NE(first.out.find("Printed line one\n"), std::string::npos);
  EXPECT_NE(first.out.find("Program exit requested from command line"), std::string::npos);

  const RunResult replay = Run("T2", "T.jnl", "");
  EXPECT_EQ(replay.code, 0) << replay.err;
  EXPECT_EQ(replay.calls, first.calls);
  EXPECT_EQ(Body(replay.journal), Body(first.journal));
}

TEST_F(LineModeRun, NestedAbortedAndNestedFileCommands) {
  WriteFile(folder_ + "/sub.jnl", "FILE OPEN\nFILE COMMENT\nFILE PRINT\nFILE COMMENT\n");
  const RunResult r = Run("N", "cmd.jnl",
                          "DELETE HOT-SPOT hs2 # FILE COMMENT\n"
                          "5 'T2' ;\n"
                          "DEL H-S hs3 ..\n"
                          "@sub 3\n"
                          "FILE COMMENT\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVDELH(Del+Hot+Upd)\n"
            "KVNOTE(Fil+Com+Acc)\n"
            "KVDELH(Del+Hot+Acc)\n  HOTNAME(hs2)\n  COUNT(5)\n"
            "KVDELH(Del+Hot+Upd)\n"
            "KVRESF(Fil+Opn+Acc)\nKVNEXT(Fil+Opn+Acc)\n"
            "KVNOTE(Fil+Com+Acc)\n"
            "KVPRNT(Fil+Prt+Acc)\n"
            "KVEXIT(Fil+Acc)\n");
  EXPECT_EQ(Body(r.journal),
            "    # FILE COMMENT\n"
            "DELETE HOT-SPOT hs2 5 T2 ON\n"
            "FILE OPEN\n"
            "FILE COMMENT\n"
            "FILE PRINT\n");
  EXPECT_NE(r.out.find("Reading from file: sub.jnl\n"), std::string::npos);
}

TEST_F(LineModeRun, ErrorExitsAreNonZeroAndNormalEndsAreZero) {
  // A rejected input ends the run with the input-file-error banner.
  const RunResult rejected = Run("E", "cmd.jnl", "FILE NOSUCH\n");
  EXPECT_NE(rejected.code, 0);
  EXPECT_NE(rejected.err.find("Input: NOSUCH does not match alternative list\n"), std::string::npos);
  EXPECT_NE(rejected.err.find("INPUT FILE ERROR -- FORCED EXIT OF PROGRAM"), std::string::npos);
  // End of input without FORCED-EXIT: the banner on standard error, code 0.
  const RunResult ended = Run("F", "cmd.jnl", "FILE OPEN\n", "");
  EXPECT_EQ(ended.code, 0);
  EXPECT_NE(ended.err.find("END OF INPUT  --  FORCED EXIT OF PROGRAM"), std::string::npos);
  // An exit command ends normally.
  const RunResult exited = Run("X", "cmd.jnl", "FILE EXIT\n", "");
  EXPECT_EQ(exited.code, 0);
  EXPECT_EQ(exited.calls, "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n");
}

TEST_F(LineModeRun, ParentProcessHearsEachPromptAndTheEndOfTheRun) {
  const std::string parent = "/PARENT-NETADDR=4711 /PARENT-NODE=here /NETDEBUG";
  const RunResult talk = Run("P", "cmd.jnl", "FILE OPEN\n", parent, "FILE COMMENT\n");
  EXPECT_EQ(talk.code, 0) << talk.err;
  // The line read from the console ran like any other; the end of the
  // input runs the exit command.
  EXPECT_EQ(talk.calls,
            "KVINIT(Initiate+Acc)\nKVRESF(Fil+Opn+Acc)\nKVNEXT(Fil+Opn+Acc)\nKVNOTE(Fil+Com+Acc)\nKVEXIT(Fil+Acc)\n");
  // Without a connection the prompt meant for the parent is shown in the
  // buffer's dump layout, once for the one line read.
  const std::size_t first = talk.out.find("  Prompt :\n");
  EXPECT_NE(first, std::string::npos) << talk.out;
  EXPECT_EQ(talk.out.find("  Prompt :\n", first + 1), std::string::npos) << talk.out;
  // The trace names the command, and its last step is the end event.
  const std::string trace = WithoutCr(ReadFile(folder_ + "/4711.dbg"));
  EXPECT_NE(trace.find("PrTlkReceiveCommand cmd: FILE COMMENT\n"), std::string::npos) << trace;
  EXPECT_TRUE(
      trace.ends_with("PrTlkReceiveCommand exit\n"
                      "PrTlkSendEvent start\n"
                      "PrTlkSendEvent exit, process not opened\n"))
      << trace;
  // Without the parent options nobody is told about prompts.
  const RunResult alone = Run("Q", "cmd.jnl", "FILE OPEN\n", "", "FILE COMMENT\n");
  EXPECT_EQ(alone.code, 0) << alone.err;
  EXPECT_EQ(alone.calls, talk.calls);
  EXPECT_EQ(alone.out.find("Prompt :"), std::string::npos) << alone.out;
}

TEST_F(LineModeRun, ANestedCommandAtTheFirstItemKeepsTheInterruptedWords) {
  // "#" given at the pull-down the first word chose: the nested command is
  // dropped from the store after it is written, the interrupted one is not.
  const RunResult r = Run("H", "cmd.jnl",
                          "DELETE # FILE COMMENT\n"
                          "HOT-SPOT hs2 5 'T2' ;\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Body(r.journal),
            "    # FILE COMMENT\n"
            "DELETE HOT-SPOT hs2 5 T2 ON\n");
}

TEST_F(LineModeRun, LineCountsContinueTheOpenFile) {
  // "@ 1" reads one more line of the file left open, "@" alone the rest.
  WriteFile(folder_ + "/sub.jnl", "FILE OPEN\nFILE COMMENT\nFILE PRINT\n");
  const RunResult r = Run("L", "cmd.jnl", "@sub 1\n", "", "@ 1\nFILE OPEN\n@\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVRESF(Fil+Opn+Acc)\nKVNEXT(Fil+Opn+Acc)\n"
            "KVNOTE(Fil+Com+Acc)\n"
            "KVRESF(Fil+Opn+Acc)\nKVNEXT(Fil+Opn+Acc)\n"
            "KVPRNT(Fil+Prt+Acc)\n"
            "KVEXIT(Fil+Acc)\n");
  EXPECT_EQ(r.out.find("Cannot open file"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Closing input file: sub.jnl\n"), std::string::npos) << r.out;
}

TEST_F(LineModeRun, StartUpAnswersRefuseNestedCommandsAndInputFiles) {
  const struct {
    const char* name;
    const char* refused;
  } cases[] = {
      {"#N", "# cannot be used at this stage\n"},
      {"@N", "@ cannot be used at this stage\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(c.name, "cmd.jnl", "FILE OPEN\n");
    EXPECT_NE(r.err.find(c.refused), std::string::npos) << c.name << "\n" << r.err;
    // The answer was not taken: the start-up stops before the model is
    // initiated, and nothing after it runs.
    EXPECT_NE(r.code, 0) << c.name;
    EXPECT_EQ(r.calls, "") << c.name;
  }
}

TEST_F(LineModeRun, CommandInputFileControlsAndTheirMessages) {
  // Lines ending in CR LF, the last one without a line end.
  WriteFile(folder_ + "/sub.jnl", "FILE COMMENT\r\nFILE PRINT");
  const RunResult r =
      Run("C", "cmd.jnl", "FILE OPEN\n", "", "@nosuch\n@sub 0\n@?\n@sub 1\n@?\n@ 1.5\n@..\n@..\n@sub\n@\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVRESF(Fil+Opn+Acc)\nKVNEXT(Fil+Opn+Acc)\n"
            "KVNOTE(Fil+Com+Acc)\n"
            "KVNOTE(Fil+Com+Acc)\n"
            "KVPRNT(Fil+Prt+Acc)\n"
            "KVEXIT(Fil+Acc)\n");
  const char* const shown[] = {
      "Cannot open file: nosuch.jnl\n",
      "Reading from file: sub.jnl\n",
      "Please specify a positive number of lines to read.\n",
      "Reading command input from sub.jnl at line 1\n",
      "Reading from start of file: sub.jnl\n",
      "Reading command input from sub.jnl at line 2\n",
      "Cannot understand input:   @1.5Please use HELP COMMAND-INPUT-FILE to get more information.\n",
      "Closing input file: sub.jnl\n",
      "Cannot close a command input file. No file is open.\n",
      "Reading from file: sub.jnl\n",
      "FILE PRINT\n",
      "Closing input file: sub.jnl\n",
      "No input file is open.\n",
  };
  std::size_t at = 0;
  for (const char* text : shown) {
    const std::size_t found = r.out.find(text, at);
    ASSERT_NE(found, std::string::npos) << text << "\n" << r.out.substr(at);
    at = found + 1;
  }
}

TEST_F(LineModeRun, AFileThatNamesItselfIsNotReadAgain) {
  const RunResult r = Run("S", "cmd.jnl", "FILE OPEN\n@cmd\nFILE PRINT\n");
  // The refused "@" stops the file: FILE PRINT is not run, and the run ends in error.
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.out.find("cmd.jnl  is already in use as an input file\n"
                       "It is not possible to read recursively from the same file.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.calls, "KVINIT(Initiate+Acc)\nKVRESF(Fil+Opn+Acc)\nKVNEXT(Fil+Opn+Acc)\nKVEXIT(Fil+Acc)\n");
}

// A value given to a dialog's field in line mode is accepted as the window
// side accepts it: the field's own accept routine runs with the field's
// code, and a field with Init brings the dialog up to date through the
// dialog's update routine.
class FieldEventsLineMode : public LineModeRun {
 protected:
  FieldEventsLineMode() : LineModeRun("field_events.mnu") {}
};

TEST_F(FieldEventsLineMode, FieldAcceptAndInitUpdateRunAsTheirValuesAreGiven) {
  const RunResult r = Run("T", "cmd.jnl", "DELETE HOT-SPOT hs1 5 'T2'\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVDELH(Del+Hot+Upd)\n"
            "KVDELH(Del+Hot+Nam+Acc)\n  HOTNAME(hs1)\n  COUNT(0)\n"
            "KVDELH(Del+Hot+Cnt+Upd)\n"
            "KVDELH(Del+Hot+Acc)\n  HOTNAME(hs1)\n  COUNT(5)\n"
            "KVEXIT(Fil+Acc)\n");
  EXPECT_EQ(Body(r.journal), "DELETE HOT-SPOT hs1 5 T2\n");
}

}  // namespace
}  // namespace korvel
