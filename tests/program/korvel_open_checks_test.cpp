// The checks of an old model at its open, through the shipped program: a
// model that records a directory of fatigue results the file does not hold
// (left by an interrupted FILE TRANSFER of an older version) gets it made
// at the open, said, and no later command meets a fatal stop of the
// database.
#include <gtest/gtest.h>

#include <string>

#include "qb/src/directory.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

class KorvelOpenChecks : public KorvelRun {
 protected:
  static bool Has(const KorvelResult& r, const std::string& text) {
    return (r.out + r.err).find(text) != std::string::npos;
  }
};

TEST_F(KorvelOpenChecks, AResultDirectoryThatWasNeverMadeIsMadeAtTheOpen) {
  const std::string folder = Folder("dirs");
  const KorvelResult made = Run(folder, "M", "NEW",
                                std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                    "/' 'PANEL' VKB\nFILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\nFILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  {
    // Directory 3, the first of the fatigue results, taken off the file.
    OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    int unit = 11, dir = 3, ierr = 0;  // the unit OpenedModel opens the file on
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0;
    QBDIRO(unit, dir, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    QBDIRS(unit, dir, 5, ierr);
    ASSERT_EQ(ierr, 0);
  }
  const KorvelResult r = Run(folder, "M", "OLD",
                             "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n"
                             "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1\nASSIGN WAVE-STATISTICS 0 YTX-WW\n"
                             "RUN FATIGUE-CHECK 'E1' 'Check' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n");
  EXPECT_FALSE(Has(r, "FATAL")) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"Directory     3 of the fatigue results (Stress results data I)",
                              "is not on the model file: a FILE TRANSFER was stopped before it was made."}));
  EXPECT_EQ(r.code, 0) << r.out << r.err;

  // The model opens again without the message.
  const KorvelResult again = Run(folder, "M", "OLD", "FILE EXIT\n");
  EXPECT_EQ(again.code, 0) << again.out << again.err;
  EXPECT_FALSE(Has(again, "is not on the model file")) << again.out;
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
