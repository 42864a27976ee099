// The dialogs' lists through the real program: a name made, changed or
// deleted is offered, or no longer offered, by the next command's list of
// its kind in the same session, without the model being opened again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

// Plays four command scripts through the real program, each in one uninterrupted session on a new
// model, so that a name list filled at first use and never refilled would refuse a later name. The
// table in the test pairs each script with texts that its output must hold in order. The loop puts
// a shared model set-up before the script and FILE EXIT after it, then judges the exit code, two
// refusal messages and the ordered texts.
class KorvelListRefill : public KorvelRun {};

// The kind only labels failures. The commands must end in a newline, because FILE EXIT is appended
// to them directly.
struct Sequence {
  const char* kind;
  std::string commands;
  // Texts the output holds in this order.
  std::vector<std::string> said;
};

TEST_F(KorvelListRefill, EveryKindIsOfferedByTheNextCommandOnceMadeChangedOrDeleted) {
  // The leading blank parts this from the quoted description before it, and the final newline ends
  // the CREATE command.
  const std::string scatter = " SCATTER-DIAGRAM PROBABILITY ( 1 5 0.5 2 5 0.5 )\n";
  // Names come in turns: S1 is assigned before S2 is created, so S2 would be absent from a list
  // kept since S1's command.
  const std::vector<Sequence> sequences{
      {"wave statistics made and assigned",
       "CREATE WAVE-STATISTICS 'S1' 'One'" + scatter + "ASSIGN WAVE-STATISTICS 0.0 S1\n" +
           "CREATE WAVE-STATISTICS 'S2' 'Two'" + scatter + "ASSIGN WAVE-STATISTICS 0.0 S2\n" +
           "PRINT WAVE-STATISTICS S2\n",
       {"scatter diagram S2", "ASSIGN WAVE-STATISTICS 0.0 S2", "PRINT WAVE-STATISTICS S2"}},
      {"wave statistics changed and deleted",
       "ASSIGN WAVE-STATISTICS 0 YTX-WW\nCREATE WAVE-STATISTICS 'S3' 'Three'" + scatter +
           "CHANGE WAVE-STATISTICS S3 'Three b' SCATTER-DIAGRAM ( 3 8 1 )\nDELETE WAVE-STATISTICS S3\n" +
           "CREATE WAVE-STATISTICS 'S4' 'Four'" + scatter + "DELETE WAVE-STATISTICS S4\n",
       {"CHANGE WAVE-STATISTICS S3", "DELETE WAVE-STATISTICS S3", "DELETE WAVE-STATISTICS S4"}},
      {"S-N curves",
       "CREATE SN-CURVE 'U1' USER 'One' 3 100 6.3 HORISONTAL-TAIL\nPRINT SN-CURVE U1\n"
       "CREATE SN-CURVE 'U2' USER 'Two' 3 100 6.3 HORISONTAL-TAIL\nPRINT SN-CURVE U2\nDELETE SN-CURVE U1\n",
       {"SN-curve U1 created", "SN-curve U2 created", "PRINT SN-CURVE U2"}},
      {"runs",
       "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
       "RUN FATIGUE-CHECK 'R1' 'First' ELEMENT-FATIGUE-CHECK NO\n"
       "PRINT FATIGUE-CHECK-RESULTS 'R1' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL\n"
       "RUN FATIGUE-CHECK 'R2' 'Second' ELEMENT-FATIGUE-CHECK NO\n"
       "PRINT FATIGUE-CHECK-RESULTS 'R2' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL\n"
       "DELETE RUN 'R1'\n",
       {"Run R1 completed", "Run R2 completed", "DELETE RUN 'R1'"}},
  };
  int n = 0;
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.kind);
    // Folders refill1 to refill4 keep the names of one sequence out of the next.
    const std::string folder = Folder("refill" + std::to_string(++n));
    const KorvelResult r = Run(folder, "M", "NEW",
                               std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                   "/' 'PANEL' VKB\n"
                                   "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
                                   "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n"
                                   "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0\n" +
                                   s.commands + "FILE EXIT\n");
    const std::string all = Unwrapped(r.out + r.err);
    EXPECT_EQ(r.code, 0) << all;
    // Some expected texts are the commands themselves and do not show that a name was accepted;
    // these two checks and the exit code do.
    EXPECT_EQ(all.find("does not match alternative list"), std::string::npos) << all;
    EXPECT_EQ(all.find("Cannot match"), std::string::npos) << all;
    std::size_t at = 0;
    for (const std::string& text : s.said) {
      at = all.find(text, at);
      EXPECT_NE(at, std::string::npos) << text << "\n" << all;
      // Going on with npos as the start would make every later search fail too.
      if (at == std::string::npos) break;
    }
  }
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
