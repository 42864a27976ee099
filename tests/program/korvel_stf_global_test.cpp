// The stress transfer functions of an element in global axes through the
// shipped program on the bundled example: the principal and the equivalent
// stress do not depend on the axes, so at every frequency the curves in
// global axes equal those in local axes; and the viewer file names the
// program, its version and release in its header as the fatigue output's
// viewer file does.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/program/curve_series.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

// The text after LABEL on its line, trimmed; "?" when the line is missing.
std::string HeaderValue(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return "?";
  std::string v = text.substr(at + label.size(), text.find('\n', at) - at - label.size());
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

class KorvelStfGlobal : public KorvelRun {};

TEST_F(KorvelStfGlobal, AxisFreeStressesInGlobalAxesEqualThoseInLocalAxesAtEveryFrequency) {
  const std::string dir = Folder("global");
  const KorvelResult run =
      Run(dir, "EXA", "NEW",
          std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
              "/' 'PANEL' VKB\n"
              "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
              "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'Stf' NEW FREQUENCY ELEMENT 5001 RESULT-POINT LOCAL "
              "( 1 7 ) ( SP1 SEQ ) ( 30 )\n"
              "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'Stf' OLD FREQUENCY ELEMENT 5001 RESULT-POINT GLOBAL "
              "( 1 7 ) ( SP1 SEQ ) ( 30 )\n"
              "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::string text = ReadFile(In(dir, "Stf.vtf"));
  const auto data = SeriesData(text);
  ASSERT_EQ(data.size(), 8u) << text;
  for (std::size_t c = 0; c < 4; ++c) {
    const auto &local = data[c], &global = data[c + 4];
    ASSERT_EQ(local.size(), 20u);
    ASSERT_EQ(global.size(), 20u);
    for (std::size_t f = 0; f < 20; ++f) {
      EXPECT_GT(local[f].second, 0.0) << "curve " << c << " frequency " << f;
      EXPECT_NEAR(global[f].second, local[f].second, 1e-4 * local[f].second) << "curve " << c << " frequency " << f;
    }
  }
  // The program's own data, as the fatigue output's viewer file has them.
  EXPECT_NE(HeaderValue(text, "# Program        : KORVEL"), "") << text.substr(0, 600);
  EXPECT_NE(HeaderValue(text, "# Program id     : "), "") << text.substr(0, 600);
  EXPECT_NE(HeaderValue(text, "# Program id     : "), "?") << text.substr(0, 600);
  EXPECT_NE(HeaderValue(text, "# Release date   : "), "") << text.substr(0, 600);
  EXPECT_NE(HeaderValue(text, "# Release date   : "), "?") << text.substr(0, 600);
  const std::string version = HeaderValue(text, "# Program id     : ");
  EXPECT_NE(text.find("*INTERNALSTRING 30001\nKORVEL      " + version + "\n"), std::string::npos)
      << text.substr(0, 600);
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
