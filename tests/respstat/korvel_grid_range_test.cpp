// Response spectra on a frequency range that is not the transfer
// function's, through the module's menu file in the shipped program: a
// transfer function known at 0.2, 0.6 and 1.0 rad/s and wave spectra made
// on the default range 0.1 to 1.0 (starting below the data) and on 1.2 to
// 2.0 (wholly above it). Every ordinate of the response spectrum is the
// squared linear interpolation of the amplitude times the sea's ordinate,
// 0 outside the data, computed here independently.
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "tests/respstat/stored_function.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelGridRange : public sessiontest::KorvelRun {};

using Function = StoredFunction;

// The amplitude 1, 2, 3 at 0.2, 0.6, 1.0 rad/s, linear between, 0 outside.
double Amplitude(double w) {
  if (w < 0.2 - 1e-6 || w > 1.0 + 1e-6) return 0.0;
  return w <= 0.6 ? 1.0 + (w - 0.2) / 0.4 : 2.0 + (w - 0.6) / 0.4;
}

TEST_F(KorvelGridRange, ARangeBeyondTheTransferFunctionGivesInterpolatedOrdinatesAndZeroOutside) {
  const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
  const std::string folder = Folder("range");
  std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
  const KorvelResult r = Run(folder, "M", "NEW",
                             "CREATE RESPONSE-VARIABLE HEAVE 'Three points' USER-SPECIFIED ZERO-SPEED 0 ( "
                             "0 0.2 1 0  0 0.6 2 0  0 1.0 3 0 )\n"
                             "CREATE WAVE-SPECTRUM LOW 'Default range' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n"
                             "DEFINE FREQUENCY-RANGE 1.2 2.0\n"
                             "CREATE WAVE-SPECTRUM HIGH 'Above the data' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n"
                             "CREATE RESPONSE-SPECTRUM HEAVE 0 LOW NONE\n"
                             "CREATE RESPONSE-SPECTRUM HEAVE 0 HIGH NONE\n"
                             "FILE EXIT\n",
                             "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  const std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  sessiontest::OpenedModel m(In(folder, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  const Function low = ReadFunction("LOW"), high = ReadFunction("HIGH");
  const Function below = ReadFunction("INRS   1"), above = ReadFunction("INRS   2");
  ASSERT_TRUE(low.found && high.found && below.found && above.found) << all;
  ASSERT_GT(low.x.size(), 20u);
  ASSERT_EQ(below.y.size(), low.x.size());
  EXPECT_LT(low.x.front(), 0.2f);
  EXPECT_GT(high.x.front(), 1.0f);
  // The range that starts below the data: 0 before 0.2, the interpolation
  // from there on, the first point after 0.2 included.
  int inside = 0;
  for (std::size_t i = 0; i < low.x.size(); ++i) {
    const double h = Amplitude(low.x[i]), want = h * h * low.y[i];
    EXPECT_NEAR(below.y[i], want, 1e-4 * std::fabs(want) + 1e-12) << "w = " << low.x[i];
    if (h > 0.0) ++inside;
  }
  EXPECT_GT(inside, 10);
  // The range wholly above the data: nothing responds.
  for (std::size_t i = 0; i < above.y.size(); ++i) EXPECT_EQ(above.y[i], 0.0f) << "w = " << high.x[i];
  ASSERT_GE(above.par.size(), 6u);
  EXPECT_EQ(above.par[1], 0.0f) << "m0";
  EXPECT_EQ(above.par[5], 0.0f) << "Hs";
}

}  // namespace
}  // namespace korvel
