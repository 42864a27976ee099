// The long-term response of the numerical fit (NO-WEIBULL-FIT) with four
// probability levels against the probability level, through the module's
// menu file in the shipped program with the PostScript plot device: the
// curve has the four levels' points and no point of the empty fifth slot,
// so the plot draws four markers and a line of three segments, as for the
// Weibull fit's curve of the same levels, and no line back to the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/respstat/longterm_env_fixture.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;
using sessiontest::OpenedModel;

class KorvelLongTermLevels : public sessiontest::KorvelRun {
 protected:
  std::string folder_;
  KorvelResult RunRs(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
  // HEAVE (a Weibull fit) and HV2 (the numerical fit) of a unit heave in
  // one sea state at direction 0 with the four levels 2, 4, 6, 8; plots
  // go to the PostScript device, into files LTR in the model's folder.
  void Start() {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder("levels");
    std::filesystem::copy_file(menu, In(folder_, "respstat.mnu"));
    const std::string tf = "USER-SPECIFIED ZERO-SPEED 0 ( 0 0.01 1 0  0 10 1 0 )\n";
    KorvelResult r = RunRs(
        "NEW", "CREATE RESPONSE-VARIABLE HEAVE 'Unit heave' " + tf + "CREATE RESPONSE-VARIABLE HV2 'Unit heave' " + tf);
    ASSERT_EQ(r.code, 0) << r.out + r.err;
    Environment(In(folder_, "M.MOD"), 1.0f, true);
    {
      OpenedModel m(In(folder_, "M.MOD"));
      ASSERT_EQ(m.status(), 0);
      HBCHIC("PLOT DEVICE ", 90);
      HBCHIC("PLOT COLOUR ", 1);
      HBCHTC("FIL PLO PRFX", " ");
      HBCHTC("FIL PLO NAME", "LTR");
    }
    r = RunRs("OLD",
              "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0\n"
              "CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT HV2 0\n");
    ASSERT_EQ(r.code, 0) << r.out + r.err;
  }
  // The plot file of one display of NAME against the probability level.
  std::string Plot(const std::string& name) {
    for (const auto& e : std::filesystem::directory_iterator(folder_))
      if (e.path().filename().string().rfind("LTR", 0) == 0) std::filesystem::remove(e.path());
    const KorvelResult r =
        RunRs("OLD", "DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE ( " + name + " ) 0 LOG-Q 0\nPLOT\n");
    EXPECT_EQ(r.code, 0) << r.out + r.err;
    for (const auto& e : std::filesystem::directory_iterator(folder_))
      if (e.path().filename().string().rfind("LTR", 0) == 0) return korvel::testing::ReadFile(e.path().string());
    return {};
  }
};

// The first curve of a page, drawn in the first colour after black: the
// number of its point markers and of the segments of its line. The page's
// vector lines read "flag dx1 dy1 .. dxN dyN N [mx my] VxR": N relative
// steps after a relative move; a marker's steps are a few units long, the
// line's reach across the axes.
struct Curve {
  int markers = 0, segments = -1;
};

Curve FirstCurve(const std::string& ps) {
  Curve c;
  std::istringstream in(ps.substr(std::min(ps.size(), ps.find("%%EndProlog"))));
  bool inside = false;
  for (std::string l; std::getline(in, l);) {
    if (l.size() > 4 && l.substr(l.size() - 4) == " RGB") {
      if (inside) break;
      inside = l != "0 0 0 RGB";
      continue;
    }
    if (!inside) continue;
    std::istringstream words(l);
    std::vector<double> v;
    std::string last;
    for (std::string w; words >> w;) {
      try {
        v.push_back(std::stod(w));
      } catch (...) {
        last = w;
      }
    }
    if (last != "VxV" && last != "VxR") continue;
    const std::size_t moves = last == "VxR" ? 2 : 0;
    if (v.size() < moves + 2) continue;
    const int n = static_cast<int>(v[v.size() - moves - 1]);
    if (n < 1 || static_cast<std::size_t>(2 * n) + moves + 2 != v.size()) continue;
    double longest = 0.0;
    for (int k = 1; k <= 2 * n; ++k) longest = std::max(longest, std::fabs(v[static_cast<std::size_t>(k)]));
    if (longest > 100.0) {
      c.segments = n;
      break;
    }
    ++c.markers;
  }
  return c;
}

TEST_F(KorvelLongTermLevels, TheNumericalFitsCurveHasItsFourLevelsOnly) {
  Start();
  const std::string weibull = Plot("HEAVE"), numerical = Plot("HV2");
  ASSERT_EQ(weibull.rfind("%!PS", 0), 0u) << weibull.substr(0, 200);
  ASSERT_EQ(numerical.rfind("%!PS", 0), 0u) << numerical.substr(0, 200);
  // Four points, joined by three segments, for either fit.
  for (const auto& [what, ps] : {std::pair{"Weibull fit", weibull}, std::pair{"numerical fit", numerical}}) {
    const Curve c = FirstCurve(ps);
    EXPECT_EQ(c.markers, 4) << what;
    EXPECT_EQ(c.segments, 3) << what;
  }
}

}  // namespace
}  // namespace korvel
