// An element run of the bundled example with the Weibull fit on: the run
// completes and every USE record holds a fitted long-term distribution of
// stress ranges.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "qb/src/records.h"
#include "modeldir/records.h"
#include "tests/fatigue/flat_text.h"
#include "tests/support/korvel_run.h"
#include "tests/session/model_fields.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

class KorvelLongTermRun : public KorvelRun {};

TEST_F(KorvelLongTermRun, WeibullFitOfAnElementRun) {
  const std::string folder = Folder("wbl");
  const std::string commands = std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                               "/' 'PANEL' VKB\n"
                               "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
                               "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n"
                               "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
                               "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
                               "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
                               "ASSIGN WAVE-STATISTICS 90 YTX-WW\n"
                               "DEFINE WEIBULL-PARAMETERS ON\n"
                               "RUN FATIGUE-CHECK 'W1' 'Weibull' ELEMENT-FATIGUE-CHECK YES\n"
                               "FILE EXIT\n";
  const KorvelResult r = Run(folder, "EXA", "NEW", commands);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(fatiguetest::Flat(r.out).find("Run W1 completed."), std::string::npos) << r.out;

  const std::string model = In(folder, "EXA.MOD");
  int uses = 0;
  InModel(model, [&] {
    int tab = 0;
    const int wbu = FieldOf("USE.WBU", tab), rea = FieldOf("USE.REA", tab);
    for (int iarec = JNOADR;;) {
      QBADAD(tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      ++uses;
      std::array<float, 3> w{};
      int n = 0;
      QBFRA1(JGET, tab, iarec, wbu, w, 3, n);
      float u = 0;
      QBFR1(JGET, tab, iarec, rea, u);
      SCOPED_TRACE(uses);
      EXPECT_GT(u, 0.0f);
      // Scale and shape of the range distribution, and the top range of the
      // fit beyond the scale.
      EXPECT_TRUE(std::isfinite(w[0]) && std::isfinite(w[1]) && std::isfinite(w[2]));
      EXPECT_GT(w[0], 0.0f);
      EXPECT_GT(w[1], 0.3f);
      EXPECT_LT(w[1], 3.0f);
      EXPECT_GT(w[2], w[0]);
    }
  });
  EXPECT_EQ(uses, 4);
}

#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel::sessiontest
