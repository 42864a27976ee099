// The journal of a successful line-mode session replays to the same calls:
// the sessions that once wrote journals which did not (a loop cut off by
// "..", LOOP inside parentheses, a selection left open at the end of the
// input, withdrawn text lines), and random sessions over the test menus,
// each journal read back as the command file of a second run.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/ui/linemode_run.h"

namespace korvel {
namespace {

using testing::Body;
using testing::RunResult;

// The calls of accept callbacks with the values they read. Update, fill and
// listing calls come from dialogs being shown and lists being looked at, also
// in commands that were then withdrawn; the journal holds commands, so only
// what the commands made the application do is compared.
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

class Replay : public testing::LineModeRun {
 protected:
  // Makes the menu description the one the next runs use.
  void Use(const std::string& menu) {
    menu_ = menu;
    testing::WriteFile(folder_ + "/" + menu_, testing::ReadFile(testing::DataPath(menu_)));
  }
};

TEST_F(Replay, SessionsWhoseJournalsOnceFailedToReplay) {
  struct Case {
    const char* menu;
    const char* commands;
    const char* journal;  // the body the first run writes
    const char* calls;    // the accept calls of both runs
    int code = 0;         // the exit code of the first run
    // The body the replay writes, when it is not the first run's: a "#" at
    // the top level is not written again.
    const char* replayJournal = nullptr;
  };
  const Case cases[] = {
      // ".." ended a loop at PICK in which no command had completed: the
      // words that led to the loop were written as a line "PICK".
      {"lists.mnu", "PICK LOOP ..\nPICK NOTES y\nFILE EXIT\n", "PICK NOTES y\n",
       "KVINIT(Initiate+Acc)\nKVNOTS(Pck+Not+Acc)\n  REMARK(y)\nKVEXIT(Fil+Acc)\n"},
      {"linemode.mnu", "DEL LOOP H-S a ..\nFILE COMMENT\nFILE EXIT\n", "FILE COMMENT\n",
       "KVINIT(Initiate+Acc)\nKVNOTE(Fil+Com+Acc)\nKVEXIT(Fil+Acc)\n"},
      // An END with no command completed in the loop writes nothing either.
      {"lists.mnu", "PICK LOOP END\nPICK NOTES y\nFILE EXIT\n", "PICK NOTES y\n",
       "KVINIT(Initiate+Acc)\nKVNOTS(Pck+Not+Acc)\n  REMARK(y)\nKVEXIT(Fil+Acc)\n"},
      // The commands of a loop are written one by one as before.
      {"lists.mnu", "PICK LOOP NOTES a STEPS 4 END\nFILE EXIT\n", "PICK NOTES a\nPICK STEPS INCLUDE 4\n",
       "KVINIT(Initiate+Acc)\nKVNOTS(Pck+Not+Acc)\n  REMARK(a)\n"
       "KVMATR(Pck+Stp+Acc)\n  STEPS(4)\n  DIRS((none))\n  PROBS((none))\nKVEXIT(Fil+Acc)\n"},
      // LOOP inside parentheses is refused (a warning, which ends the
      // reading of the file, so the run ends in error); it once repeated
      // the rest of the input while the journal repeated "PICK NOTES ( )".
      {"lists.mnu", "PICK NOTES ( LOOP\n;\nEXIT\n", "", "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n", 2},
      // Refused, LOOP is ignored and the rest of its line goes on.
      {"lists.mnu", "PICK STEPS ( 1 LOOP 2 )\nFILE EXIT\n", "PICK STEPS ( INCLUDE 1 2 )\n",
       "KVINIT(Initiate+Acc)\nKVMATR(Pck+Stp+Acc)\n  STEPS(1 2)\n  DIRS((none))\n  PROBS((none))\n"
       "KVEXIT(Fil+Acc)\n"},
      {"lists.mnu", "PICK VALUES 1.5 LOOP 2.5 3.5\n", "PICK VALUES 1.5 2.5 3.5\n",
       "KVINIT(Initiate+Acc)\nKVPFLS(Pck+Val+Acc)\n  VALS(1.5 2.5 3.5)\nKVEXIT(Fil+Acc)\n"},
      // Rows a withdrawn "(" had added stayed in the matrix for the next
      // command.
      {"lists.mnu", "PICK STEPS ( 4 <<< 5 )\nPICK STEPS ( 6 7 ..\nPICK STEPS GROUP 1 10 3\nFILE EXIT\n",
       "PICK STEPS INCLUDE GROUP 1 10 3\n",
       "KVINIT(Initiate+Acc)\nKVMATR(Pck+Stp+Acc)\n  STEPS(1 4 7 10)\n  DIRS((none))\n  PROBS((none))\n"
       "KVEXIT(Fil+Acc)\n"},
      // A selection left open at the end of the command file had run its
      // operation and journalled nothing; the end of input now ends the
      // command as ".." does.
      {"lists.mnu", "PICK ELEM ( e4\n", "PICK ELEMENTS ( e4 )\n",
       "KVINIT(Initiate+Acc)\nKVSELE(Pck+Ele+Include+Acc)\n  ELEM(e4)\n  FIRST(-1)\nKVEXIT(Fil+Acc)\n"},
      // A comment straight after "#" was written at once with the "#",
      // which left the nested command's words to the interrupted one.
      {"linemode.mnu", "DEL H-S hs6 # % c\nFILE COMMENT\n8 x ON\nFILE EXIT\n",
       "    #\n% c\n          FILE COMMENT\nDELETE HOT-SPOT hs6 8 x ON\n",
       "KVINIT(Initiate+Acc)\nKVNOTE(Fil+Com+Acc)\nKVDELH(Del+Hot+Acc)\n  HOTNAME(hs6)\n  COUNT(8)\nKVEXIT(Fil+Acc)\n",
       0, "% c\nFILE COMMENT\nDELETE HOT-SPOT hs6 8 x ON\n"},
      // A command nested in the brackets of a selection came first in the
      // journal, before the operations the session had carried out ahead
      // of it.
      {"lists.mnu", "PICK ELEM ( INCLUDE e1 # PICK NOTES x\ne2 )\nFILE EXIT\n",
       "PICK ELEMENTS ( INCLUDE e1\n    # PICK NOTES x\ne2 )\n",
       "KVINIT(Initiate+Acc)\nKVSELE(Pck+Ele+Include+Acc)\n  ELEM(e1)\n  FIRST(-1)\nKVNOTS(Pck+Not+Acc)\n  REMARK(x)\n"
       "KVSELE(Pck+Ele+Include+Acc)\n  ELEM(e2)\n  FIRST(0)\nKVEXIT(Fil+Acc)\n"},
      // Lines of a withdrawn "(" sequence reached the next command.
      {"lists.mnu", "PICK NOTES (\nNOTES x ..\nPICK NOTES y\nFILE EXIT\n", "PICK NOTES y\n",
       "KVINIT(Initiate+Acc)\nKVNOTS(Pck+Not+Acc)\n  REMARK(y)\nKVEXIT(Fil+Acc)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    Use(c.menu);
    const RunResult first = Run("T", "cmd.jnl", c.commands);
    ASSERT_EQ(first.code, c.code) << first.err;
    EXPECT_EQ(Body(first.journal), c.journal);
    EXPECT_EQ(AcceptCalls(first.calls), c.calls);
    const RunResult replay = Run("T2", "T.jnl", "");
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(AcceptCalls(replay.calls), c.calls);
    EXPECT_EQ(Body(replay.journal), c.replayJournal != nullptr ? c.replayJournal : c.journal);
  }
}

// Pieces of sessions: whole commands, commands cut off by "..", "<<<" or the
// end of the input, loops, nested commands, comments and programming-mode
// parts, each a line or a few.
const char* const kListsPieces[] = {
    "PICK OBJECTS A*",
    "PICK OBJ ( B1 EXCL A2 )",
    "PICK OBJ ( INCL A1 A2 EXCL GROUP <<< B1 )",
    "PICK OBJ ONLY B1",
    "PICK OBJ ( A1 ..",
    "PICK OBJ ( A2\nB1 )",
    "PICK STEPS GROUP 1 10 3",
    "PICK STEPS ( 1 2 3 )",
    "PICK STEPS ( 4 <<< 5 )",
    "PICK STEPS ONLY 7",
    "PICK STEPS ( 1 ..",
    "PICK STEPS ( GROUP 2 8 2 EXCL 4 )",
    "PICK TABLE ( 10 0.5 20 0.25 )",
    "PICK TABLE ( 10 0.5 LIST INS 10 0.25 15 0.125 30 <<< )",
    "PICK TABLE ( 10 0.5 20 ..",
    "PICK VALUES 1.5 2.5 3.5",
    "PICK VALUES ;",
    "PICK VALUES 1 ..",
    "PICK NOTES ( first 'second line' )",
    "PICK NOTES third",
    "PICK NOTES (\na\nb\nc )",
    "PICK NOTES : : : )",
    "PICK NOTES )",
    "PICK NOTES ( x ..",
    "PICK NOTES ( x y <<<",
    "PICK NOTES y",
    "PICK NOTES ;",
    "PICK ELEMENTS ( EXCL e1 e2 INCL e3 LIST e1 )",
    "PICK ELEM EXCL e4",
    "PICK ELEM ( INCL e5 EXCL ..",
    "PICK ELEM ( e6",
    "PICK ELEM ( INCL e7 # PICK NOTES z\ne8 )",
    "PICK LOOP ..",
    "PICK LOOP END",
    "PICK LOOP NOTES a NOTES b END",
    "PICK LOOP STEPS 5 STEPS 6\nEND",
    "PICK LOOP OBJ A1 ..",
    "PICK LOOP NOTES ( p q ..",
    "PICK NOTES ( LOOP",
    "..",
    "<<<",
    "% a comment",
    "$ x = 2 $",
};

const char* const kLineModePieces[] = {
    "FILE OPEN",
    "FILE COMMENT",
    "FILE PRINT",
    "DEL H-S hs1 : 'My title' OFF",
    "DELETE HOT-SPOT hs2 5 'T2' ;",
    "DEL H-S hs4 7 \\\n  'a (b)' ON",
    "DEL H-S hs5 ..",
    "DEL H-S hs6 # FILE COMMENT\n8 'x' ON",
    "DEL H-S hs7 # % note\nFILE COMMENT\n9 'y' OFF",
    "DEL LOOP H-S a ..",
    "DEL LOOP H-S a 1 T ON H-S b 2 U OFF END",
    "DEL H-S LOOP c 3 V ON\n..",
    "RUN LOOP CHECK RUN1 CHECK RUN10 END",
    "RUN CHECK RUN2",
    "RUN LOOP ..",
    "..",
    "% a comment",
};

template <std::size_t N>
std::string Session(std::mt19937& random, const char* const (&pieces)[N]) {
  std::string session;
  const int count = 1 + static_cast<int>(random() % 6);
  for (int i = 0; i < count; ++i) session += std::string(pieces[random() % N]) + "\n";
  if (random() % 2 == 0) session += "FILE EXIT\n";
  return session;
}

TEST_F(Replay, RandomSessionsReplayToTheSameCalls) {
#ifdef _WIN32
  const int sessions = 40;  // each run is a new process under Wine: keep it short
#else
  const int sessions = 200;
#endif
  std::mt19937 random(20261215);
  int replayed = 0;
  for (int n = 0; n < sessions; ++n) {
    const bool lists = n % 2 == 0;
    const std::string session = lists ? Session(random, kListsPieces) : Session(random, kLineModePieces);
    SCOPED_TRACE("session " + std::to_string(n) + ":\n" + session);
    Use(lists ? "lists.mnu" : "linemode.mnu");
    const RunResult first = Run("T", "cmd.jnl", session);
    // Only a successful session has a journal that must replay.
    if (first.code != 0) continue;
    ++replayed;
    const RunResult replay = Run("T2", "T.jnl", "");
    ASSERT_EQ(replay.code, 0) << "journal:\n" << Body(first.journal) << replay.err;
    ASSERT_EQ(AcceptCalls(replay.calls), AcceptCalls(first.calls)) << "journal:\n" << Body(first.journal);
  }
  // Most sessions succeed: the pieces are sound input.
  EXPECT_GE(replayed, sessions / 2);
}

}  // namespace
}  // namespace korvel
