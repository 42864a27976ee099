// The journal of a session replays to the session's calls when a command
// is nested in another: a "#" command given where a command word was still
// to come, with the interrupted command's words on the next line, and a
// PICK inside the list of a selection, also where the list refuses it after
// an operation of the selection has run.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/linemode_run.h"

namespace korvel {
namespace {

using testing::Body;
using testing::RunResult;

// The calls of accept callbacks with the values they read (update, fill
// and listing calls come from dialogs shown, also for withdrawn commands).
std::string AcceptCalls(const std::string& calls) {
  std::string kept;
  bool keeping = false;
  std::size_t from = 0;
  while (from < calls.size()) {
    std::size_t nl = calls.find('\n', from);
    if (nl == std::string::npos) nl = calls.size() - 1;
    const std::string line = calls.substr(from, nl + 1 - from);
    if (line[0] != ' ') keeping = line.find("+Acc)") != std::string::npos && line.find("+List+") == std::string::npos;
    if (keeping) kept += line;
    from = nl + 1;
  }
  return kept;
}

class ReplayNested : public testing::LineModeRun {
 protected:
  void Use(const std::string& menu) {
    menu_ = menu;
    testing::WriteFile(folder_ + "/" + menu_, testing::ReadFile(testing::DataPath(menu_)));
  }
};

TEST_F(ReplayNested, ANestedCommandsJournalReplaysToTheSessionsCalls) {
  struct Case {
    const char* menu;
    const char* commands;
    int code;             // the exit code of the first run
    const char* journal;  // the body the first run writes
    const char* calls;    // the accept calls of both runs
    const char* said;     // in the first run's messages ("" nothing asked)
  };
  const Case cases[] = {
      // A refused input inside the brackets of a selection whose first
      // operation had run: the operation is journalled, so the replay makes
      // the accept the session made.
      {"picklist.mnu", "PICK ELEM ( INCL A1 PICK ELEM EXCL A2 )\nFILE EXIT\n", 2,
       "PICK ELEMENTS ( INCLUDE INCLUDE A1 )\n",
       "KVINIT(Initiate+Acc)\nKVSELE(Pck+Ele+Include+Acc)\n  ELEM(A1)\n  FIRST(-1)\nKVEXIT(Fil+Acc)\n",
       "Element: Cannot match: PICK"},
      // The words of a nested PICK taken as objects of the list.
      {"lists.mnu", "PICK ELEM ( INCL PICK ELEM EXCL e4 @\nFILE EXIT\n", 0,
       "PICK ELEMENTS ( INCLUDE PICK ELEM EXCLUDE e4 )\n",
       "KVINIT(Initiate+Acc)\nKVSELE(Pck+Ele+Include+Acc)\n  ELEM(PICK)\n  FIRST(-1)\n"
       "KVSELE(Pck+Ele+Include+Acc)\n  ELEM(ELEM)\n  FIRST(0)\nKVSELE(Pck+Ele+Exclude+Acc)\n  ELEM(e4)\n"
       "  FIRST(0)\nKVEXIT(Fil+Acc)\n",
       ""},
      // The interrupted DELETE completed on the next line after a nested
      // comment command: both are journalled and replayed.
      {"linemode.mnu", "DELETE # FILE COMMENT\n HOT-SPOT hs2 5 'T2' ;\nFILE EXIT\n", 0,
       "    # FILE COMMENT\nDELETE HOT-SPOT hs2 5 T2 ON\n",
       "KVINIT(Initiate+Acc)\nKVNOTE(Fil+Com+Acc)\nKVDELH(Del+Hot+Acc)\n  HOTNAME(hs2)\n  COUNT(5)\n"
       "KVEXIT(Fil+Acc)\n",
       ""},
      // Left without its last field at the end of the file, the DELETE is
      // not run and the run says so and ends in error; the comment stays.
      {"linemode.mnu", "DELETE # FILE COMMENT\n HOT-SPOT hs2 5 'T2'\n", 2, "    # FILE COMMENT\n",
       "KVINIT(Initiate+Acc)\nKVNOTE(Fil+Com+Acc)\nKVEXIT(Fil+Acc)\n",
       "The command of line 2 of the command file cmd.jnl is not complete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    Use(c.menu);
    const RunResult first = Run("T", "cmd.jnl", c.commands);
    EXPECT_EQ(first.code, c.code) << first.err;
    EXPECT_NE(first.err.find(c.said), std::string::npos) << first.err;
    EXPECT_EQ(Body(first.journal), c.journal);
    EXPECT_EQ(AcceptCalls(first.calls), c.calls);
    const RunResult replay = Run("T2", "T.jnl", "");
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(AcceptCalls(replay.calls), c.calls) << Body(replay.journal);
  }
}

}  // namespace
}  // namespace korvel
