// DISPLAY and PLOT of long-term responses through the module's menu file in
// the shipped program, with the PostScript plot device: the display keeps
// what PLOT needs in the model file, PLOT writes a page Ghostscript renders,
// and the display destination is the user's again afterwards.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/store.h"
#include "tests/respstat/longterm_env_fixture.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

using sessiontest::KorvelResult;
using sessiontest::OpenedModel;

class KorvelDisplay : public sessiontest::KorvelRun {
 protected:
  std::string folder_;
  KorvelResult RunRs(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
  // A model with the long-term responses HEAVE (a Weibull fit) and HV2
  // (without one) of a unit heave in one sea state, at direction 0; plots go
  // to the PostScript device, into the file LTR in the model's folder.
  void Start() {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder("disp");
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
  // The plot files written into the model's folder.
  std::vector<std::string> Plots() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("LTR", 0) == 0) found.push_back(e.path().string());
    }
    return found;
  }
};

std::vector<std::string> TextArray(std::string_view key) {
  std::vector<char> area(10 * 72, ' ');
  int n = 0, ierr = 0;
  HBGETA(key, 10, 1, n, area, ierr, 72);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.emplace_back(PaddedTrim(std::string_view(area.data() + 72 * i, 72)));
  return out;
}

TEST_F(KorvelDisplay, PlotBeforeAnyDisplayIsRefused) {
  Start();
  const KorvelResult r = RunRs("OLD", "PLOT\n");
  const std::string all = r.out + r.err;
  EXPECT_NE(all.find("No display has been performed"), std::string::npos) << all;
  EXPECT_TRUE(Plots().empty());
}

TEST_F(KorvelDisplay, LongTermResponsesAgainstProbabilityArePlottedAndKeptForPlot) {
  Start();
  KorvelResult r = RunRs("OLD", "DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE HV2 ) 0 LOG-Q 0\nPLOT\n");
  const std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_EQ(all.find("ERROR"), std::string::npos) << all;
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "Dis+LTR+RVa+Acc");
    EXPECT_EQ(OpenedModel::Text("DISPLAY ORIGIN"), "KELMARIN FREQ");
    EXPECT_EQ(OpenedModel::Text("DISPLAY ID Absc"), "Log-Q");
    EXPECT_EQ(TextArray("DISPLAY ID RVar"), (std::vector<std::string>{"HEAVE", "HV2"}));
    // PLOT draws on the plot device and gives the destination back.
    EXPECT_EQ(OpenedModel::Int("DISP DESTINA"), 1);
  }
  const std::vector<std::string> plots = Plots();
  ASSERT_EQ(plots.size(), 1u) << all;
  const std::string ps = korvel::testing::ReadFile(plots[0]);
  EXPECT_EQ(ps.rfind("%!PS", 0), 0u);
  // The page holds the frame, the axes, the curves and their texts, drawn
  // as strokes: Ghostscript renders it, and a good part of it is ink.
  if (kGhostscript.empty()) GTEST_SKIP() << "no Ghostscript";
  const std::string ppm = In(folder_, "ltr.ppm");
  const std::string line = "\"" + std::string(kGhostscript) +
                           "\" -q -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r60 -sOutputFile=\"" + ppm + "\" \"" + plots[0] +
                           "\"";
  ASSERT_EQ(std::system(line.c_str()), 0);
  const std::string image = korvel::testing::ReadFile(ppm);
  ASSERT_GT(image.size(), 1000u);
  std::size_t dark = 0;
  for (std::size_t i = image.size() % 3; i + 2 < image.size(); i += 3)
    if (static_cast<unsigned char>(image[i]) + static_cast<unsigned char>(image[i + 1]) +
            static_cast<unsigned char>(image[i + 2]) <
        300)
      ++dark;
  EXPECT_GT(dark, 2000u);
}

TEST_F(KorvelDisplay, RefreshAndPlotInALaterSessionRepeatTheDisplayAgainstDirection) {
  Start();
  KorvelResult r = RunRs("OLD", "DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0 WAVE-DIRECTION 4\n");
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  EXPECT_TRUE(Plots().empty());
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ID Absc"), "Wave Direction");
    EXPECT_EQ(OpenedModel::Real("DISPLAY ID Prob"), 4.0f);
  }
  // The kept values come back from the model file: the refresh draws on
  // the display device, PLOT on the plot device.
  r = RunRs("OLD", "DISPLAY REFRESH\nPLOT\n");
  const std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_EQ(all.find("No long term response is displayed"), std::string::npos) << all;
  EXPECT_EQ(Plots().size(), 1u) << all;
  OpenedModel m(In(folder_, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(OpenedModel::Int("DISP DESTINA"), 1);
}

TEST_F(KorvelDisplay, AFailedDisplayKeepsThePreviousForPlot) {
  Start();
  // HV2 has no level 3: nothing is drawn, and PLOT repeats the display of
  // HEAVE against the probability.
  KorvelResult r = RunRs("OLD",
                         "DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0 LOG-Q 0\n"
                         "DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE HV2 0 WAVE-DIRECTION 3\n");
  std::string all = r.out + r.err;
  EXPECT_NE(all.find("No long term response is displayed"), std::string::npos) << all;
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ID Absc"), "Log-Q");
  }
  r = RunRs("OLD", "PLOT\n");
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  EXPECT_EQ(Plots().size(), 1u);
}

TEST_F(KorvelDisplay, PlotAfterAnEnvironmentDisplayGoesToTheEnvironmentLibrary) {
  Start();
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    HBCHTC("DISPLAY ORIGIN", "ZUNLIB");
    HBCHTC("DISPLAY ACTION", "Dis+WSP+Acc");
  }
  const KorvelResult r = RunRs("OLD", "PLOT\n");
  const std::string all = r.out + r.err;
  // The library's own plot takes the command: it is not refused as missing.
  EXPECT_EQ(all.find("(ZUCPLO)"), std::string::npos) << all;
  EXPECT_EQ(all.find("No display has been performed"), std::string::npos) << all;
  OpenedModel m(In(folder_, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(OpenedModel::Int("DISP DESTINA"), 1);
}

TEST_F(KorvelDisplay, AModelWithoutShortTermResponsesHasNoneToDisplay) {
  Start();
  // The dialog's list is filled from the model's short-term responses.
  const KorvelResult r = RunRs("OLD", "DISPLAY SHORT-TERM-RESPONSE 5\n");
  const std::string all = r.out + r.err;
  EXPECT_NE(r.code, 0);
  EXPECT_NE(all.find("No Short term response exist"), std::string::npos) << all;
  OpenedModel m(In(folder_, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "");
}

TEST_F(KorvelDisplay, ASpecificPointIsPlottedInItsPlane) {
  Start();
  const KorvelResult r = RunRs("OLD",
                               "CREATE SPECIFIC-POINT P1 'Deck corner' 3 -2 7\n"
                               "DISPLAY SPECIFIC-POINT P1 XZ-PLANE\nPLOT\n");
  const std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_EQ(Plots().size(), 1u) << all;
  OpenedModel m(In(folder_, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "Dis+SPP+Acc");
  EXPECT_EQ(OpenedModel::Text("DISPLAY ID Plane"), "XZ Plane");
}

}  // namespace
}  // namespace korvel
