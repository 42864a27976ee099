// The DISPLAY commands of the environment library through the real program
// in line mode by command file, the display sent to the PostScript plot
// device: S-N curves by name and sorted by society, a cos-power spreading
// function, wave and earthquake spectra, the refusal of a direction
// spacing too small, and a failed display that ends the run in error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/text/chars.h"
#include "qb/src/store.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

// Displays go to the plot device, PostScript, into ENV.PS of the run's
// folder.
const std::string kToPostScript =
    "SET PLOT ON POSTSCRIPT A4 './' 'ENV'\n"
    "SET DISPLAY ON FILE DUMMY 60 120 40 100\n";

class EnvDisplay : public KorvelRun {
 protected:
  void SetUp() override {
    KorvelRun::SetUp();
    program_ = ProgramPath();
  }
  static bool Complete(const std::string& ps) {
    return ps.rfind("%!PS", 0) == 0 && ps.find("%%Trailer") != std::string::npos;
  }
  // Renders the file with Ghostscript (when there is one) and tells whether
  // the page holds coloured ink: the curves are drawn in colour, the axes
  // and texts in black.
  static void ExpectColouredInk(const std::string& folder, const std::string& ps) {
    if (kGhostscript.empty()) GTEST_SKIP() << "no Ghostscript";
    const std::string ppm = In(folder, "page.ppm");
    const std::string line = "\"" + std::string(kGhostscript) +
                             "\" -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r40 " + "-sOutputFile=\"" + ppm +
                             "\" \"" + In(folder, ps) + "\"";
    ASSERT_EQ(std::system(line.c_str()), 0);
    const std::string image = ReadFile(ppm);
    // The header "P6 w h 255" and the pixels after it.
    std::size_t at = 0;
    for (int fields = 0; fields < 4 && at < image.size(); ++fields) {
      while (at < image.size() && std::isspace(static_cast<unsigned char>(image[at]))) ++at;
      while (at < image.size() && !std::isspace(static_cast<unsigned char>(image[at]))) ++at;
    }
    ++at;
    int coloured = 0;
    for (; at + 2 < image.size(); at += 3) {
      const int r = static_cast<unsigned char>(image[at]), g = static_cast<unsigned char>(image[at + 1]),
                b = static_cast<unsigned char>(image[at + 2]);
      if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++coloured;
    }
    EXPECT_GT(coloured, 20);
  }
};

TEST_F(EnvDisplay, SnCurvesAndASpreadingFunctionAreDrawnOnThePlotFile) {
  const std::string folder = Folder("draw");
  const KorvelResult r = Run(folder, "T1", "NEW",
                             "CREATE SN-CURVE 'U1' USER 'One' 3 100 6.3 HORISONTAL-TAIL\n"
                             "CREATE WAVE-SPREADING-FUNCTION 'C2' 'Cos two' COSINE-POWER 2\n" +
                                 kToPostScript +
                                 "DISPLAY SN-CURVE ( U1 )\n"
                                 "DISPLAY SN-CURVE-SORTED NORSOK ( NO-C-S )\n"
                                 "DISPLAY WAVE-SPREADING-FUNCTION C2 30\n"
                                 "EXIT\n",
                             "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Opened plot file: ./ENV.PS"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Closed plot file: ./ENV.PS"), std::string::npos) << r.out;
  const std::string ps = ReadFile(In(folder, "ENV.PS"));
  ASSERT_TRUE(Complete(ps)) << ps.substr(0, 200);
  // One page per display.
  std::size_t pages = 0;
  for (std::size_t at = ps.find("\nPgEnd"); at != std::string::npos; at = ps.find("\nPgEnd", at + 1)) ++pages;
  EXPECT_EQ(pages, 3u);
  ExpectColouredInk(folder, "ENV.PS");
}

// Wave spectra made by the response-statistics menu and an earthquake
// spectrum are displayed by name in a later session, each display a page of
// the plot file, and PLOT draws the last one again; the model keeps the
// last display and its names for a later PLOT.
TEST_F(EnvDisplay, WaveAndEarthquakeSpectraAreDrawnOnThePlotFile) {
  const std::string folder = Folder("spectra");
  const std::filesystem::path menu = std::filesystem::path(program_).parent_path() / "respstat.mnu";
  std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
  KorvelResult r = Run(folder, "M", "NEW",
                       "CREATE WAVE-SPECTRUM PM2 'Two metres' PIERSON-MOSKOWITZ SINGLE 2 8\n"
                       "CREATE WAVE-SPECTRUM PM3 'Three metres' PIERSON-MOSKOWITZ SINGLE 3 8\n"
                       "CREATE WAVE-SPECTRUM JS 'Peaked' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n"
                       "FILE EXIT\n",
                       "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  OfferedMenu(folder);
  r = Run(folder, "M", "OLD",
          "CREATE EARTHQUAKE-SPECTRUM 'ES1' 'Quake' ACCELERATION ( 1 10 2 20 5 8 )\n" + kToPostScript +
              "DISPLAY WAVE-SPECTRUM ( PM2 PM3 )\n"
              "DISPLAY WAVE-SPECTRUM ( JS )\n"
              "DISPLAY EARTHQUAKE-SPECTRUM ( ES1 )\n"
              "PLOT\n"
              "EXIT\n",
          "/FORCED-EXIT=ON /MENUFILE=korvel.mnu");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
  const std::string ps = ReadFile(In(folder, "ENV.PS"));
  ASSERT_TRUE(Complete(ps)) << ps.substr(0, 200);
  std::size_t pages = 0;
  for (std::size_t at = ps.find("\nPgEnd"); at != std::string::npos; at = ps.find("\nPgEnd", at + 1)) ++pages;
  EXPECT_EQ(pages, 4u) << r.out;
  {
    OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "Dis+EqS+Acc");
    EXPECT_EQ(OpenedModel::Text("DISPLAY ORIGIN"), "ZUNLIB");
    std::string names(8 * 4, ' ');
    int n = 4, ierr = 0;
    HBGETA("DISPLAY ID Mname", 4, 1, n, names, ierr, 8);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(names.substr(0, 8), "ES1     ");
  }
  // Each display shows only the spectra it names, also when the journal is
  // read again.
  const std::string journal = ReadFile(In(folder, "M.JNL"));
  EXPECT_NE(journal.find("DISPLAY WAVE-SPECTRUM ( ONLY JS )"), std::string::npos) << journal;
  ExpectColouredInk(folder, "ENV.PS");
}

// A spacing at or below 180/358 degrees is refused with the limit, and a
// display of no curve at all (the line mode drops names that are no curves)
// keeps the dialog for another try. Both end the run in error.
TEST_F(EnvDisplay, RefusedDisplaysEndTheRunInError) {
  struct Case {
    const char* what;
    std::string command;
    const char* said;
  };
  const Case cases[] = {
      {"spacing", "DISPLAY WAVE-SPREADING-FUNCTION C2 0.5\n", "Spacing too small. Max value is: 0.5027933"},
      {"no curve", "DISPLAY SN-CURVE ( NO-SUCH )\n", "No SN curves are selected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder(c.what);
    const KorvelResult r = Run(
        folder, "T1", "NEW",
        "CREATE WAVE-SPREADING-FUNCTION 'C2' 'Cos two' COSINE-POWER 2\n" + kToPostScript + c.command + "EXIT\n", "");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace korvel::sessiontest
