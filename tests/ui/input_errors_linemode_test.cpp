// Line-mode input at the edges: GROUP walks too long to run, whole numbers
// and reals at the edge of their range, a programming-mode part that fails
// and a line longer than the reader's, each run from a command file (and
// the console) through the line-mode driver; and a value an item cannot
// store for the application.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/linemode_run.h"
#include "ui/channel.h"
#include "ui/interp.h"
#include "ui/items.h"

namespace korvel {
namespace {

using testing::Body;
using testing::RunResult;

class EdgesLineMode : public testing::LineModeRun {
 protected:
  EdgesLineMode() : LineModeRun("edges.mnu") {}
};

const char* const kInputFileError = "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM";

// Each of these ends the run as a rejected input, before the walk adds a
// value and with nothing sent to the application but the start and exit.
TEST_F(EdgesLineMode, GroupWalksTooLongToRunAreRefusedBeforeAnythingIsAdded) {
  struct Case {
    const char* commands;
    const char* message;
    const char* calls = "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n";
  };
  const Case cases[] = {
      // A step of 1e-300 once ran without end, filling the memory.
      {"SET PROB GROUP 1 2 1e-300\n",
       "The group STEP value: 1e-300 will create more than 100000 values\n"
       "Group FROM: 1    Group TO: 2\n"},
      // Whole-number values take whole steps only.
      {"SET STEPS GROUP 1 2 1e-300\n", "The group STEP value: 1e-300 must be a whole number\n"},
      {"SET STEPS GROUP 1 10 2.5\n", "The group STEP value: 2.5 must be a whole number\n"},
      // Two hundred million rows, and ten million, took seconds and
      // hundreds of megabytes.
      {"SET STEPS GROUP -2147483648 1 10\n", "The group STEP value: 10 will create more than 100000 values\n"},
      {"SET STEPS GROUP -100000000 1 10\n", "The group STEP value: 10 will create more than 100000 values\n"},
      {"SET STEPS GROUP 0 100000 1\n", "The group STEP value: 1 will create more than 100000 values\n"},
      // The multiple-selection list walks values to match them.
      {"SET OBJ GROUP -2147483648 1 10\n", "The group STEP value: 10 will create more than 100000 values\n",
       "KVINIT(Initiate+Acc)\nKVOBJS(Obj+Fil)\nKVEXIT(Fil+Acc)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    const RunResult r = Run("G", "cmd.jnl", c.commands);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(kInputFileError), std::string::npos) << r.err;
    EXPECT_EQ(r.calls, c.calls);
  }
  // The longest walk the limit allows runs whole.
  const RunResult r = Run("G", "cmd.jnl", "SET STEPS GROUP 1 100000 1\nSET PROB GROUP 0 1 0.25\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVMATR(Set+Stp+Acc)\n  STEPS((none))\n  DIRS((none))\n  PROBS((none))\n"
            "KVMATR(Set+Prb+Acc)\n  STEPS((none))\n  DIRS((none))\n  PROBS(0 0.25 0.5 0.75 1)\n"
            "KVEXIT(Fil+Acc)\n");
}

// The help names 2147483647 and -2147483647 as the largest and smallest
// acceptable whole numbers: the routine reads them, they are journalled and
// replay. The values once read 0, and in a matrix column one such value
// left the whole column undefined, in a run that ended with exit code 0.
TEST_F(EdgesLineMode, WholeNumbersAndRealsAtTheEdgeOfTheRangeReachTheRoutine) {
  const char* const commands =
      "SET COUNT H1 2147483647\n"
      "SET COUNT H2 -2147483647\n"
      "SET STEPS ( 2147483647 -2147483647 5 )\n"
      "SET PROB ( 3.4028234663852886e38 -3.4028234663852886e38 )\n"
      "FILE EXIT\n";
  const char* const calls =
      "KVINIT(Initiate+Acc)\n"
      "KVDELH(Set+Cnt+Acc)\n  HOTNAME(H1)\n  COUNT(2147483647)\n"
      "KVDELH(Set+Cnt+Acc)\n  HOTNAME(H2)\n  COUNT(-2147483647)\n"
      "KVMATR(Set+Stp+Acc)\n  STEPS(2147483647 -2147483647 5)\n  DIRS((none))\n  PROBS((none))\n"
      "KVMATR(Set+Prb+Acc)\n  STEPS((none))\n  DIRS((none))\n  PROBS(3.40282e+38 -3.40282e+38)\n"
      "KVEXIT(Fil+Acc)\n";
  const RunResult first = Run("T", "cmd.jnl", commands);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.calls, calls);
  const RunResult replay = Run("T2", "T.jnl", "");
  ASSERT_EQ(replay.code, 0) << replay.err;
  EXPECT_EQ(replay.calls, calls);
  // One past the edge is no acceptable value: an input error.
  for (const char* outside : {"SET COUNT H3 -2147483648\n", "SET COUNT H3 2147483648\n", "SET STEPS 2147483648\n"}) {
    SCOPED_TRACE(outside);
    const RunResult r = Run("E", "cmd.jnl", outside);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(kInputFileError), std::string::npos) << r.err;
    EXPECT_EQ(r.calls, "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n");
  }
}

// A failed programming-mode part drops the rest of its line and is an input
// error: the run once went on and ended with exit code 0.
TEST_F(EdgesLineMode, AFailedProgrammingPartIsAnInputError) {
  const RunResult r = Run("P", "cmd.jnl", "$pi=3$\nSET COUNT H1 5\nFILE EXIT\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE((r.out + r.err).find("pi is a constant"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.err.find(kInputFileError), std::string::npos) << r.err;
  EXPECT_EQ(r.calls, "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n");
  // The tokens before the failed part do not run either.
  const RunResult before = Run("P", "cmd.jnl", "SET COUNT H1 $pi=3$ 5\n");
  EXPECT_EQ(before.code, 2);
  EXPECT_EQ(before.calls, "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n");
  // A part that runs is no error.
  const RunResult good = Run("P", "cmd.jnl", "$ x = 2 $\nSET COUNT H1 5\nFILE EXIT\n");
  ASSERT_EQ(good.code, 0) << good.err;
  EXPECT_EQ(good.calls, "KVINIT(Initiate+Acc)\nKVDELH(Set+Cnt+Acc)\n  HOTNAME(H1)\n  COUNT(5)\nKVEXIT(Fil+Acc)\n");
}

// A line longer than the 999 characters a read takes is refused whole, from
// a command file and from the console: cut in two, its tail ran (and
// replayed) as a command of its own.
TEST_F(EdgesLineMode, ALineLongerThanTheReaderTakesIsRefusedWhole) {
  // 999 characters: "SET COUNT H1" and blanks up to the count at the end.
  const std::string head = "SET COUNT H1";
  const std::string fits = head + std::string(999 - head.size() - 1, ' ') + "7";
  ASSERT_EQ(fits.size(), 999u);
  const RunResult ok = Run("L", "cmd.jnl", fits + "\nFILE EXIT\n");
  ASSERT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(ok.calls, "KVINIT(Initiate+Acc)\nKVDELH(Set+Cnt+Acc)\n  HOTNAME(H1)\n  COUNT(7)\nKVEXIT(Fil+Acc)\n");
  // One more blank: the count is the 1000th character.
  const std::string tooLong = head + std::string(999 - head.size(), ' ') + "7";
  const char* const message = "The input line has 1000 characters, more than the 999 that a line may hold";
  const RunResult file = Run("L", "cmd.jnl", tooLong + "\nFILE EXIT\n");
  EXPECT_EQ(file.code, 2);
  EXPECT_NE(file.err.find(message), std::string::npos) << file.err;
  EXPECT_NE(file.err.find(kInputFileError), std::string::npos) << file.err;
  EXPECT_EQ(file.calls, "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n");
  const RunResult console = Run("L", "cmd.jnl", "% the rest from the console\n", "", tooLong + "\nFILE EXIT\n");
  EXPECT_EQ(console.code, 2);
  EXPECT_NE(console.err.find(message), std::string::npos) << console.err;
  EXPECT_EQ(console.calls, "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n");
}

// A value an item holds but cannot store for the application is shown and
// ends a line-mode run as an input error, never lost without a word.
TEST(ValueNotStored, IsShownAndEndsTheLineModeRunAsAnInputError) {
  testing::ResetInterface();
  int stars = 2, highest = 2;
  TIDMEL(0, stars, highest);
  std::unique_ptr<WxMenuItem> root(WxRootNew());
  WxMenuItem* dialog = DialogBoxNew(root.get());
  auto* field = WxAs<WxInputField>(FieldNew(dialog, kWxInteger));
  field->labels = {"Count"};
  field->ident = {"COUNT"};
  field->value = "1e10";
  EXPECT_EXIT(
      {
        FieldItemtoAi(field);
        WxTtyTakeInputError();
      },
      ::testing::ExitedWithCode(2), "The value 1e10 of Count cannot be stored");
  testing::ResetInterface();
}

}  // namespace
}  // namespace korvel
