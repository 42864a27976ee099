// DISPLAY and PLOT of transfer functions through the module's menu file in
// the shipped program, with the PostScript plot device: the first-order
// motions of the WAMIT generator's box barge as phase and amplitude, and
// the second-order motions of a barge of the results-file generator as a
// surface and along a line of their frequency plane. The display keeps
// what PLOT needs in the model file, and PLOT and a refresh in a later
// session draw the same display again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/store.h"
#include "resfile/builder/hydro_builder.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"
#include "tests/support/test_files.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

using sessiontest::KorvelResult;
using sessiontest::OpenedModel;

std::vector<std::string> TextArray(std::string_view key) {
  std::vector<char> area(10 * 72, ' ');
  int n = 0, ierr = 0;
  HBGETA(key, 10, 1, n, area, ierr, 72);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.emplace_back(PaddedTrim(std::string_view(area.data() + 72 * i, 72)));
  return out;
}

// A PostScript page without its creation time, which two plots of one
// display may differ in when a second passes between them.
std::string Page(const std::string& ps) {
  std::string page = korvel::testing::ReadFile(ps);
  if (const auto at = page.find("%%CreationDate:"); at != std::string::npos) page.erase(at, page.find('\n', at) - at);
  return page;
}

class KorvelTransfer : public sessiontest::KorvelRun {
 protected:
  std::string folder_;
  KorvelResult RunRs(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
  void Prepare(const std::string& name) {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder(name);
    std::filesystem::copy_file(menu, In(folder_, "respstat.mnu"));
  }
  // Plots go to the PostScript device, into files TF... of the folder.
  void PlotToPostScript() {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    HBCHIC("PLOT DEVICE ", 90);
    HBCHIC("PLOT COLOUR ", 1);
    HBCHTC("FIL PLO PRFX", " ");
    HBCHTC("FIL PLO NAME", "TF");
  }
  std::vector<std::string> Plots() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("TF", 0) == 0) found.push_back(e.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  // Renders PS into PNG (kept beside it for a look) and counts its dark
  // pixels; -1 without Ghostscript.
  long Rendered(const std::string& ps, const std::string& png) const {
    if (kGhostscript.empty()) return -1;
    const std::string line =
        "\"" + std::string(kGhostscript) + "\" -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r60 -sOutputFile=\"" + png +
        "\" \"" + ps + "\" && \"" + std::string(kGhostscript) +
        "\" -q -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r60 -sOutputFile=\"" + png + ".ppm\" \"" + ps + "\"";
    if (std::system(line.c_str()) != 0) return 0;
    const std::string image = korvel::testing::ReadFile(png + ".ppm");
    long dark = 0;
    for (std::size_t i = image.size() % 3; i + 2 < image.size(); i += 3)
      if (static_cast<unsigned char>(image[i]) + static_cast<unsigned char>(image[i + 1]) +
              static_cast<unsigned char>(image[i + 2]) <
          300)
        ++dark;
    return dark;
  }
};

TEST_F(KorvelTransfer, TheBargesRollIsPlottedAsPhaseAndAmplitudeInDegrees) {
  Prepare("rv1");
  wamitgen::BargeSet set;
  set.periods.clear();
  for (int p = 20; p >= 4; --p) set.periods.push_back(static_cast<double>(p));
  ASSERT_TRUE(wamitgen::WriteBargeSet(set, In(folder_, "barge")));
  KorvelResult r = RunRs("NEW", "FILE READ ' ' 'barge' WAMIT-OUTPUT\n");
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  PlotToPostScript();
  r = RunRs("OLD",
            "DEFINE PRESENTATION-OPTION : : PHASE-AMPLITUDE DEGREES : : : : : :\n"
            "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ROLL 90\n"
            "PLOT\n");
  std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_EQ(all.find("is displayed"), std::string::npos) << all;
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "Dis+RVa+Acc");
    EXPECT_EQ(OpenedModel::Text("DISPLAY ID Order"), "First Order");
    EXPECT_EQ(TextArray("DISPLAY ID RVar"), (std::vector<std::string>{"ROLL"}));
    EXPECT_EQ(OpenedModel::Int("DISP DESTINA"), 1);
  }
  // A later session's PLOT repeats it from the kept values.
  r = RunRs("OLD", "PLOT\n");
  all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  const std::vector<std::string> plots = Plots();
  ASSERT_EQ(plots.size(), 2u) << all;
  const std::string ps = korvel::testing::ReadFile(plots[0]);
  EXPECT_EQ(ps.rfind("%!PS", 0), 0u);
  EXPECT_EQ(Page(plots[0]), Page(plots[1])) << "PLOT draws the same page again";
  const long dark = Rendered(plots[0], In(folder_, "roll.png"));
  if (dark < 0) GTEST_SKIP() << "no Ghostscript";
  EXPECT_GT(dark, 3000);
}

// A model made of created response variables holds no second-order
// transfer function: its first-order display opens, draws and plots all the
// same, while a second-order display is refused for want of any.
TEST_F(KorvelTransfer, AModelWithoutSecondOrderFunctionsDisplaysItsFirstOrderOnes) {
  Prepare("first");
  const std::string tf = "USER-SPECIFIED ZERO-SPEED 0 ( 0 0.2 0.5 0  0 0.6 2 0  0 1.2 1 0 )\n";
  KorvelResult r = RunRs("NEW", "CREATE RESPONSE-VARIABLE HEAVE 'Unit heave' " + tf);
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  PlotToPostScript();
  r = RunRs("OLD", "DISPLAY RESPONSE-VARIABLE FIRST-ORDER HEAVE 0\nPLOT\n");
  std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_EQ(all.find("No Second order response variable exist"), std::string::npos) << all;
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "Dis+RVa+Acc");
    EXPECT_EQ(TextArray("DISPLAY ID RVar"), (std::vector<std::string>{"HEAVE"}));
  }
  const std::vector<std::string> plots = Plots();
  ASSERT_EQ(plots.size(), 1u) << all;
  EXPECT_EQ(korvel::testing::ReadFile(plots[0]).rfind("%!PS", 0), 0u);

  for (const std::string kind : {"SURFACE HEAVE 0 0", "GRAPH HEAVE 0 0 0.3"}) {
    r = RunRs("OLD", "DISPLAY RESPONSE-VARIABLE SECOND-ORDER " + kind + "\n");
    all = r.out + r.err;
    EXPECT_NE(r.code, 0) << kind << all;
    EXPECT_NE(all.find("No Second order response variable exist"), std::string::npos) << kind << all;
  }
  OpenedModel m(In(folder_, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(OpenedModel::Text("DISPLAY ID Order"), "First Order") << "the refused displays keep the first";
  const long dark = Rendered(plots[0], In(folder_, "heave.png"));
  if (dark < 0) GTEST_SKIP() << "no Ghostscript";
  EXPECT_GT(dark, 3000);
}

// With all bodies on the plot the display asks for its bodies: the body
// chosen is drawn and kept for PLOT; a name that is no body ends the
// command file, and with a single body again the list is not asked.
TEST_F(KorvelTransfer, WithAllBodiesOnThePlotTheDisplayDrawsTheBodiesChosen) {
  Prepare("bodies");
  wamitgen::BargeSet set;
  set.periods.clear();
  for (int p = 20; p >= 4; --p) set.periods.push_back(static_cast<double>(p));
  ASSERT_TRUE(wamitgen::WriteBargeSet(set, In(folder_, "barge")));
  KorvelResult r = RunRs("NEW", "FILE READ ' ' 'barge' WAMIT-OUTPUT\n");
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  PlotToPostScript();
  std::string body;
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    body = OpenedModel::Text("BODY NAME");
  }
  ASSERT_FALSE(body.empty());
  r = RunRs("OLD",
            "DEFINE PRESENTATION-OPTION ALL : : : : : : : : :\n"
            "DISPLAY RESPONSE-VARIABLE ( '" +
                body +
                "' ) FIRST-ORDER ROLL 90\n"
                "PLOT\n");
  std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "Dis+RVa+Acc");
    EXPECT_EQ(TextArray("DISPLAY ID MBody"), (std::vector<std::string>{body}));
    EXPECT_EQ(OpenedModel::Text("DISPLAY ID Body"), body);
  }
  const std::vector<std::string> plots = Plots();
  ASSERT_EQ(plots.size(), 1u) << all;
  const long dark = Rendered(plots[0], In(folder_, "bodies.png"));

  r = RunRs("OLD", "DISPLAY RESPONSE-VARIABLE NOBODY FIRST-ORDER ROLL 90\n");
  all = r.out + r.err;
  EXPECT_NE(r.code, 0) << all;
  EXPECT_NE(all.find("Bodies: Cannot match: NOBODY"), std::string::npos) << all;
  EXPECT_NE(all.find("was refused"), std::string::npos) << all;

  r = RunRs("OLD",
            "DEFINE PRESENTATION-OPTION SINGLE : : : : : : : : :\n"
            "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ROLL 90\n");
  EXPECT_EQ(r.code, 0) << r.out + r.err;
  if (dark < 0) GTEST_SKIP() << "no Ghostscript";
  EXPECT_GT(dark, 3000);
}

// The results-file barge with three sections: the diagram of the vertical
// shear force's transfer functions at two frequencies, and a speed-reduction
// curve, each kept for PLOT.
TEST_F(KorvelTransfer, ASectionalForceDiagramAndASpeedReductionCurveArePlotted) {
  Prepare("sfd");
  HydroSpec spec = BoxBarge();
  spec.sections = 3;
  ASSERT_TRUE(BuildHydroFile(spec, In(folder_, "BARGE.VKB")));
  KorvelResult r = RunRs("NEW", "FILE READ ' ' 'BARGE' VKB-BINARY\n");
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  PlotToPostScript();
  r = RunRs("OLD",
            "DISPLAY SECTIONAL-FORCE-DIAGRAM 3 90 ( 0.2 0.3 ) 1 3\n"
            "PLOT\n"
            "CREATE SPEED-REDUCTION-CURVE SPD 'Curve' ( 2 0.25  4 0.2  6 0.1 )\n"
            "DISPLAY SPEED-REDUCTION-CURVE SPD\n");
  std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_EQ(all.find("is displayed"), std::string::npos) << all;
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "Dis+SPC+Acc");
    EXPECT_EQ(OpenedModel::Int("DISPLAY ID DoF"), 3);
    EXPECT_EQ(OpenedModel::Int("DISPLAY ID USeq"), 3);
    EXPECT_EQ(OpenedModel::Real("DISP ID WavDir"), 90.0f);
    EXPECT_EQ(TextArray("DISPLAY ID SPC"), (std::vector<std::string>{"SPD"}));
  }
  // The speed-reduction curves are kept with the display, so PLOT in a
  // later session draws them again.
  r = RunRs("OLD", "PLOT\n");
  all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  const std::vector<std::string> plots = Plots();
  ASSERT_EQ(plots.size(), 2u) << all;
  for (const std::string& ps : plots) {
    const long dark = Rendered(ps, ps + ".png");
    if (dark < 0) GTEST_SKIP() << "no Ghostscript";
    EXPECT_GT(dark, 3000) << ps;
  }
}

// The results-file barge with its difference-frequency motions (3 x 3
// frequency pairs per heading pair).
class KorvelSecondOrder : public KorvelTransfer {
 protected:
  void Start() {
    Prepare("rv2");
    HydroSpec spec = BoxBarge();
    spec.secondOrder = {"W2MOTDIF"};
    ASSERT_TRUE(BuildHydroFile(spec, In(folder_, "BARGE.VKB")));
    const KorvelResult r = RunRs("NEW", "FILE READ ' ' 'BARGE' VKB-BINARY\n");
    ASSERT_EQ(r.code, 0) << r.out + r.err;
    PlotToPostScript();
  }
};

TEST_F(KorvelSecondOrder, ASurfaceIsPlottedAndRefreshedForItsOwnTwoDirections) {
  Start();
  KorvelResult r = RunRs("OLD",
                         "DISPLAY RESPONSE-VARIABLE SECOND-ORDER SURFACE MOTDIF3 90 90\n"
                         "PLOT\n");
  std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "Dis+RVa+Acc");
    EXPECT_EQ(OpenedModel::Text("DISPLAY ID 2ndType"), "Surface");
    EXPECT_EQ(OpenedModel::Text("DISPLAY ID RVaS"), "MOTDIF3");
    // The two directions are kept apart from each other and from the
    // sectional force diagram's.
    EXPECT_EQ(OpenedModel::Real("DISP ID WavDi1"), 90.0f);
    EXPECT_EQ(OpenedModel::Real("DISP ID WavDi2"), 90.0f);
    EXPECT_EQ(OpenedModel::Real("DISP ID WavDi3"), 0.0f);
    EXPECT_EQ(OpenedModel::Real("DISP ID WavDir"), 0.0f);
  }
  // A refresh and a PLOT in a later session draw the same surface.
  r = RunRs("OLD", "DISPLAY REFRESH\nPLOT\n");
  all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_EQ(all.find("does not exist"), std::string::npos) << all;
  const std::vector<std::string> plots = Plots();
  ASSERT_EQ(plots.size(), 2u) << all;
  EXPECT_EQ(Page(plots[0]), Page(plots[1]));
  const long dark = Rendered(plots[0], In(folder_, "surface.png"));
  if (dark < 0) GTEST_SKIP() << "no Ghostscript";
  EXPECT_GT(dark, 3000);
}

TEST_F(KorvelSecondOrder, TheGraphAlongAFixedFrequencyIsPlottedAndAnIllegalAxisRefused) {
  Start();
  KorvelResult r = RunRs("OLD",
                         "DISPLAY RESPONSE-VARIABLE SECOND-ORDER GRAPH ( MOTDIF3 MOTDIF5 ) 90 90 0.3\n"
                         "PLOT\n");
  std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  {
    OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ID 2ndType"), "Graph");
    EXPECT_EQ(OpenedModel::Real("DISPLAY ID Fixval"), 0.3f);
    EXPECT_EQ(TextArray("DISPLAY ID RVaG"), (std::vector<std::string>{"MOTDIF3", "MOTDIF5"}));
  }
  ASSERT_EQ(Plots().size(), 1u) << all;
  const long dark = Rendered(Plots()[0], In(folder_, "graph.png"));
  if (dark >= 0) {
    EXPECT_GT(dark, 3000);
  }
  // The difference held fixed, shown against the difference: refused, and
  // PLOT keeps the display before.
  r = RunRs("OLD",
            "DEFINE PRESENTATION-OPTION : : : : DIFFERENCE : DIFFERENCE : : :\n"
            "DISPLAY RESPONSE-VARIABLE SECOND-ORDER GRAPH MOTDIF1 90 90 0.3\n");
  all = r.out + r.err;
  EXPECT_NE(r.code, 0);
  EXPECT_NE(all.find("DISRV2 called with illegal value of IFIX:"), std::string::npos) << all;
  OpenedModel m(In(folder_, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(TextArray("DISPLAY ID RVaG"), (std::vector<std::string>{"MOTDIF3", "MOTDIF5"}));
}

}  // namespace
}  // namespace korvel
