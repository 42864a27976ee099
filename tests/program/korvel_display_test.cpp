// DISPLAY and PLOT through the real program on the bundled example: the
// model and a run's usage factors are drawn into the program's 3-D display,
// a plot to the PostScript device renders with the failing elements in red,
// and a plot whose file cannot be opened stops the command file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/session/example_hotspots.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

namespace fs = std::filesystem;

std::string Commands(const std::string& plotPrefix) {
  std::string model = ExampleModelCommands();
  // The first two rows of the plate (40 elements), not only four.
  const std::string four = "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n";
  model.replace(model.find(four), four.size(), "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5040 1\n");
  return model +
         "RUN FATIGUE-CHECK 'E1' 'Display' ELEMENT-FATIGUE-CHECK NO\n"
         "DISPLAY REFRESH\n"
         "DISPLAY SUPERELEMENTS\n"
         "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ABOVE 0.8\n"
         "SET PLOT ON POSTSCRIPT A4 '" +
         plotPrefix +
         "' 'PANEL'\n"
         "PLOT\n"
         "DISPLAY REFRESH\n"
         "FILE EXIT\n";
}

class KorvelDisplay : public KorvelRun {};

// Red and other pixels of a rendered page (binary PPM, 8 bits).
struct Pixels {
  int red = 0, inked = 0;
};
Pixels Count(const std::string& ppm) {
  Pixels p;
  std::ifstream in(ppm, std::ios::binary);
  // The header's numbers, past comment lines.
  auto next = [&in]() {
    std::string t;
    while (in >> t && t[0] == '#') std::getline(in, t);
    return t;
  };
  const std::string magic = next();
  const int w = std::atoi(next().c_str()), h = std::atoi(next().c_str());
  next();
  in.get();
  if (magic != "P6" || w <= 0 || h <= 0) return p;
  std::vector<unsigned char> data(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
    const int r = data[i], g = data[i + 1], b = data[i + 2];
    if (r > 200 && g < 60 && b < 60) ++p.red;
    if (r < 250 || g < 250 || b < 250) ++p.inked;
  }
  return p;
}

TEST_F(KorvelDisplay, TheRunsUsageFactorsArePlottedAndTheDisplayDeviceComesBack) {
  const std::string dir = Folder("model");
  const KorvelResult run = Run(dir, "EXA", "NEW", Commands("plot_"));
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(InOrder(run.out,
                      {"DISPLAY REFRESH", "DISPLAY SUPERELEMENTS", "Number of Nodes......... : 399",
                       "DISPLAY FATIGUE-CHECK-RESULTS", "PLOT", "Opened plot file: plot_PANEL.PS", "DISPLAY REFRESH"}));
  EXPECT_EQ(run.out.find("KVDISP:"), std::string::npos) << run.out;
  const std::string ps = In(dir, "plot_PANEL.PS");
  ASSERT_TRUE(fs::exists(ps));
  // The refresh after the plot went to the display device again: the plot
  // file holds one page.
  std::ifstream in(ps);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t pages = 0;
  for (std::size_t at = text.find("%%Page:"); at != std::string::npos; at = text.find("%%Page:", at + 1)) ++pages;
  EXPECT_LE(pages, 1u);
  EXPECT_NE(text.find("1 0 0 RGB"), std::string::npos) << "failing elements are drawn in red";
#ifdef KORVEL_GHOSTSCRIPT
  const std::string ppm = In(dir, "plot.ppm");
  const std::string cmd = std::string("\"") + KORVEL_GHOSTSCRIPT +
                          "\" -q -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r60 -sOutputFile=\"" + ppm + "\" \"" + ps +
                          "\" > \"" + In(dir, "gs.txt") + "\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(dir, "gs.txt"));
  const Pixels p = Count(ppm);
  EXPECT_GT(p.red, 100) << "the 40 failing elements' outlines are red";
  EXPECT_GT(p.inked, p.red);
#endif
}

// A plot whose file cannot be opened fails, and the command file stops there.
TEST_F(KorvelDisplay, APlotThatCannotOpenItsFileStopsTheCommandFile) {
  const std::string dir = Folder("model");
  const KorvelResult run = Run(dir, "EXA", "NEW", Commands("no-such-folder/x/"));
  EXPECT_NE(run.code, 0);
  EXPECT_TRUE(InOrder(run.out, {"PLOT", "KVDISP: Error returned from SKBDRW", "KVDISP: Action code = Plot+Acc"}))
      << run.out;
  const std::string all = run.out + run.err;
  EXPECT_NE(all.find("The rest of the file was not run"), std::string::npos) << all;
  EXPECT_EQ(run.out.find("DISPLAY REFRESH", run.out.find("Action code = Plot+Acc")), std::string::npos)
      << "nothing after the failing PLOT runs";
}

// A plot after a display of the environment library is that library's: the
// S-N curve is drawn again on the plot file, with no model needed.
TEST_F(KorvelDisplay, APlotAfterAnSnCurveDisplayReplaysTheCurve) {
  const std::string dir = Folder("curve");
  const KorvelResult run = Run(dir, "T1", "NEW",
                               "CREATE SN-CURVE 'U1' USER 'One' 3 100 6.3 HORISONTAL-TAIL\n"
                               "SET PLOT ON POSTSCRIPT A4 'sn_' 'CURVE'\n"
                               "DISPLAY SN-CURVE ( U1 )\n"
                               "PLOT\n"
                               "EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(InOrder(run.out, {"PLOT", "Opened plot file: sn_CURVE.PS"})) << run.out;
  EXPECT_EQ(run.out.find("KVDISP"), std::string::npos) << run.out;
  EXPECT_NE(ReadFile(In(dir, "sn_CURVE.PS")).find("PgEnd"), std::string::npos) << "a complete page";
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
