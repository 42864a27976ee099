// The exit code of a batch run whose command file stops at a refused
// command: the rest of the file is not read, and the run ends in error
// unless the console takes over; interactive runs end as they always did.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/linemode_run.h"

namespace korvel {
namespace {

using testing::RunResult;

class BatchLineMode : public testing::LineModeRun {
 protected:
  BatchLineMode() : LineModeRun("batch.mnu") {}
};

const char* const kStart = "KVINIT(Initiate+Acc)\n";
const char* const kEndOfInput = "END OF INPUT  --  FORCED EXIT OF PROGRAM";
const char* const kForced = "Program exit requested from command line";

TEST_F(BatchLineMode, ACommandFileStoppedAtARefusedCommandEndsInError) {
  WriteFile(folder_ + "/sub.jnl", "CHECK REFUSED\nFILE COMMENT\n");
  struct Case {
    const char* name;
    const char* commands;
    const char* extra;  // options after the command file
    const char* input;  // the console
    int code;
    std::string calls;  // after the start
    const char* end;    // how the run says it ends
  };
  const Case cases[] = {
      // The accept routine answers status 1: the lines after it are not read.
      {"refused accept", "CHECK REFUSED\nFILE COMMENT\nFILE EXIT\n", "/FORCED-EXIT=ON", "", 2,
       "KVREFU(Chk+Ref+Acc)\nKVEXIT(Fil+Acc)\n", kForced},
      // A new try asked for keeps the dialog where it was; still nothing more is read.
      {"new try", "CHECK AGAIN 1\nFILE COMMENT\nFILE EXIT\n", "/FORCED-EXIT=ON", "", 2,
       "KVREFU(Chk+Agn+Acc)\nKVEXIT(Fil+Acc)\n", kForced},
      // Without FORCED-EXIT an empty console ends the run at once.
      {"end of input", "CHECK REFUSED\nFILE COMMENT\nFILE EXIT\n", "", "", 2, "KVREFU(Chk+Ref+Acc)\nKVEXIT(Fil+Acc)\n",
       kEndOfInput},
      // A refusal in a file the command file reads stops both.
      {"nested file", "@sub\nFILE COMMENT\nFILE EXIT\n", "/FORCED-EXIT=ON", "", 2,
       "KVREFU(Chk+Ref+Acc)\nKVEXIT(Fil+Acc)\n", kForced},
      // Any aborted command stops the file, not only a refused routine.
      {"LOOP at the top", "LOOP\nFILE COMMENT\nFILE EXIT\n", "/FORCED-EXIT=ON", "", 2, "KVEXIT(Fil+Acc)\n", kForced},
      // The console takes over after the refusal: what it does decides.
      {"console goes on", "CHECK REFUSED\nFILE COMMENT\n", "", "FILE COMMENT\nFILE EXIT\n", 0,
       "KVREFU(Chk+Ref+Acc)\nKVNOTE(Fil+Com+Acc)\nKVEXIT(Fil+Acc)\n", ""},
      {"console then ends", "CHECK REFUSED\n", "", "FILE COMMENT\n", 0,
       "KVREFU(Chk+Ref+Acc)\nKVNOTE(Fil+Com+Acc)\nKVEXIT(Fil+Acc)\n", kEndOfInput},
      // A file read from the console stops as before, and the run ends as before.
      {"file from the console", "% the rest from the console\n", "", "@sub\n", 0,
       "KVREFU(Chk+Ref+Acc)\nKVEXIT(Fil+Acc)\n", kEndOfInput},
      // "@" alone halts the reading: no refusal.
      {"@ alone", "FILE COMMENT\n@\nFILE COMMENT\n", "/FORCED-EXIT=ON", "", 0, "KVNOTE(Fil+Com+Acc)\nKVEXIT(Fil+Acc)\n",
       kForced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Run("B", "cmd.jnl", c.commands, c.extra, c.input);
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    EXPECT_EQ(r.calls, kStart + c.calls);
    // What the user sees is the end such a run always had.
    EXPECT_EQ(r.err.find("INPUT FILE ERROR"), std::string::npos) << r.err;
    if (*c.end != '\0') {
      EXPECT_NE((r.out + r.err).find(c.end), std::string::npos) << r.out << r.err;
    }
  }
}

// A selection operation its routine refuses is a refused command: the run
// goes on with the next operation or line and ends in error. Inside
// parentheses the refused operation leaves the journal, which then replays
// to the calls that succeeded.
TEST_F(BatchLineMode, ARefusedSelectionOperationEndsTheRunInError) {
  struct Case {
    const char* name;
    const char* commands;
    const char* extra;
    const char* input;
    int code;
    const char* journal;  // the body
  };
  const Case cases[] = {
      {"single operation", "CHECK ELEMENTS bad\nCHECK ELEMENTS e1\nFILE EXIT\n", "/FORCED-EXIT=ON", "", 2,
       "CHECK ELEMENTS bad\nCHECK ELEMENTS e1\n"},
      {"inside parentheses", "CHECK ELEMENTS ( bad e1 )\nFILE EXIT\n", "/FORCED-EXIT=ON", "", 2,
       "CHECK ELEMENTS ( e1 )\n"},
      {"end of the file without exit", "CHECK ELEMENTS ( bad\n", "/FORCED-EXIT=ON", "", 2, "CHECK ELEMENTS ( )\n"},
      // The console takes over after the refusal in the file: it decides.
      {"console goes on", "CHECK ELEMENTS ( bad )\n", "", "FILE EXIT\n", 0, "CHECK ELEMENTS ( )\n"},
      // A console that is no terminal counts as the file does.
      {"refused on the console", "FILE COMMENT\n", "", "CHECK ELEMENTS ( bad )\nFILE EXIT\n", 2,
       "FILE COMMENT\nCHECK ELEMENTS ( )\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Run("B", "cmd.jnl", c.commands, c.extra, c.input);
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    EXPECT_NE(r.calls.find("KVSELE(Chk+Ele+Include+Acc)\n  ELEM(bad)\n"), std::string::npos) << r.calls;
    EXPECT_EQ(testing::Body(r.journal), c.journal);
    if (c.code != 0) {
      EXPECT_NE((r.out + r.err).find("A command of this run was refused"), std::string::npos) << r.out << r.err;
    }
  }
  const RunResult first = Run("B", "cmd.jnl", "CHECK ELEMENTS ( bad e1 )\nFILE EXIT\n");
  ASSERT_EQ(first.code, 2) << first.out << first.err;
  const RunResult replay = Run("R", "B.jnl", "");
  EXPECT_EQ(replay.code, 0) << replay.out << replay.err;
  EXPECT_EQ(replay.calls,
            std::string(kStart) + "KVSELE(Chk+Ele+Include+Acc)\n  ELEM(e1)\n  FIRST(-1)\nKVEXIT(Fil+Acc)\n");
}

}  // namespace
}  // namespace korvel
