// Stress transfer functions as curves of a viewer file: the exact text of
// a new file's first curve, blocks by curve kind, the comment lines of the
// three origins, fields that do not fit, and the values of the components
// from a complex stress vector against a brute-force search over the phase.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "display/stf.h"
#include "display/vtf.h"
#include "display/vtfseries.h"
#include "tests/display/vtf_checker.h"
#include "fatigue/principal.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

fs::path Folder(const std::string& name) {
  fs::path p = RunFolder() / ("vtfs_" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// A curve-plot file opened new in FOLDER.
VtfWriter Open(const fs::path& folder, std::string& filsta) {
  VtfWriter w;
  w.prefix = folder.string() + "/";
  w.name = "KorvelStf";
  w.info.programVersion = "V1";
  filsta = "NEW";
  int st = 0;
  w.Open(filsta, "CurvePlot", "STRS-PNT", "", st);
  EXPECT_EQ(st, 0);
  return w;
}

// The lines of the file from the first explanation line on.
std::vector<std::string> Curves(const fs::path& file) {
  std::vector<std::string> all = ReadLines(file), out;
  bool on = false;
  for (const std::string& l : all) {
    on = on || l == "# Explanation of SERIES_NAME description";
    if (on) out.push_back(l);
  }
  return out;
}

TEST(VtfSeries, TheFirstCurveOfANewFileGivesTheExactText) {
  ResetVtfSeriesState();
  const fs::path dir = Folder("first");
  std::string filsta;
  VtfWriter w = Open(dir, filsta);
  int nblk = 0, st = 0;
  std::string comp = "sxxre";
  const std::vector<float> x = {0.5f, 1.25f}, y = {123.456f, -0.5f};
  KVVTFS(w, filsta, nblk, 1, 1043, "", 0, "STRS-PNT", 2, comp, 90.0f, "Angular Frequency", 2, x, y, st);
  EXPECT_EQ(filsta, "OLD");
  EXPECT_EQ(nblk, 1);
  EXPECT_EQ(comp, "SxxRe");
  // A phase curve next opens block 2 of its own kind.
  std::string phase = "PHASE-XX";
  KVVTFS(w, filsta, nblk, 1, 1043, "", 1, "CORN-PNT", 3, phase, 22.5f, "Frequency", 1, x, std::vector<float>{348.0f},
         st);
  w.Close();
  const std::vector<std::string> want = {
      "# Explanation of SERIES_NAME description",
      "# Spn   : Principal stress component n",
      "# SxxRe : Real part of stress component Sxx",
      "# SxxIm  : Imaginary part of stress component Sxx",
      "# PhaSxx : Phase angle in complex plane of stress Sxx",
      "# Elnn-m : Element stresses of point m in element nn",
      "# Loc\\Glo: Stresses refered to local element\\global system",
      "# VktData: Vkt file stresses",
      "# Hots   : Hotspot point",
      "# 1t/2   : Interpolation point t/2 of hotspot",
      "# 3t/2   : Interpolation point 3t/2 of hotspot",
      "# Elnn   : Element hotspot/interpolation point islocated in",
      "# WavDnn : Wave direction nn",
      "# StrP\\Surf\\Corn\\MidP: Stress location in element",
      "#",
      "*2DPLOTSERIES 1",
      "%NAME \"Korvel\\TransferFunctions001\\EleStresses\"",
      "%XAXIS_NAME \"Angular Frequency\"",
      "%YAXIS_NAME \"stress\"",
      "%SERIES 1",
      "%SERIES_NAME \"Blk001\\Ele\\SxxRe\\El1043-2\\StrP\\Loc\\WavD90.0\"",
      "#",
      "# Real part of stress component Sxx of local element stresses",
      "# Element 1043 point 2 at element stress point. Wave direction 90.0 degrees",
      "#",
      "#",
      "  0.5000000    1.234560E+02",
      "  1.2500000   -5.000000E-01",
      "*2DPLOTSERIES 2",
      "%NAME \"Korvel\\TransferFunctions002\\ElePhaseAngles\"",
      "%XAXIS_NAME \"Frequency\"",
      "%YAXIS_NAME \"Angle (degree)\"",
      "%SERIES 2",
      "%SERIES_NAME \"Blk002\\Ele\\PhaSxx\\El1043-3\\Corn\\Glo\\WavD22.5\"",
      "#",
      "# Phase angle in complex plane of global element stresses",
      "# Element 1043 point 3 at element corner. Wave direction 22.5 degrees",
      "#",
      "# Frequency    Phase angle",
      "  0.5000000    348.000",
  };
  EXPECT_EQ(Curves(dir / "KorvelStf.vtf"), want);
  EXPECT_VTF_VALID(dir / "KorvelStf.vtf");
  // A stress line is a blank, the abscissa in 10 columns, two blanks and
  // the stress in 14 columns; a phase line ends in 9 columns.
  EXPECT_EQ(want[26].size(), 27u);
  EXPECT_EQ(want.back().size(), 22u);
}

// Curves of one kind share a block; a new file starts the numbers again.
TEST(VtfSeries, OneKindSharesABlockAndANewFileNumbersFromOne) {
  ResetVtfSeriesState();
  const fs::path dir = Folder("share");
  std::string filsta;
  VtfWriter w = Open(dir, filsta);
  int nblk = 0, st = 0;
  const std::vector<float> x = {1.0f}, y = {2.0f};
  for (const char* c : {"Sp1", "SIGEQ", "syyim"}) {
    std::string comp = c;
    KVVTFS(w, filsta, nblk, 0, 7, "", 0, "STRS-PNT", 1, comp, 0.0f, "Period", 1, x, y, st);
  }
  EXPECT_EQ(nblk, 1);
  w.Close();
  const std::vector<std::string> lines = ReadLines(dir / "KorvelStf.vtf");
  int blocks = 0, series = 0;
  for (const std::string& l : lines) {
    blocks += l.rfind("*2DPLOTSERIES", 0) == 0;
    series += l.rfind("%SERIES ", 0) == 0;
  }
  EXPECT_EQ(blocks, 1);
  EXPECT_EQ(series, 3);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "%SERIES_NAME \"Blk001\\Ele\\SyyIm\\El7-1\\VktData\\WavD0.0\""),
            lines.end());
  std::string again = "NEW";
  VtfWriter w2 = Open(dir, again);
  nblk = 0;
  std::string comp = "Sp2";
  KVVTFS(w2, again, nblk, 0, 7, "", 0, "STRS-PNT", 1, comp, 0.0f, "Period", 1, x, y, st);
  w2.Close();
  const std::vector<std::string> fresh = ReadLines(dir / "KorvelStf.vtf");
  EXPECT_NE(std::find(fresh.begin(), fresh.end(), "%SERIES 1"), fresh.end());
  EXPECT_NE(std::find(fresh.begin(), fresh.end(), "# Principal stress SP2 of Vkt file stresses"), fresh.end());
}

// The component comment and position lines of the three origins.
TEST(VtfSeries, CommentLinesOfElementsHotSpotsAndResultsFileStresses) {
  struct Case {
    int kind, global, point;
    const char *pntknd, *comp, *hot, *componentLine, *positionLine;
  };
  const Case cases[] = {
      {2, 1, 1, "HOTSPOTS", "PhaSeq", "HS12", "# Phase angle in complex plane of hotspot stress Seq. Hotspot HS12",
       "# Hotspot point in element 77. Wave direction 180.0 degrees"},
      {2, 1, 2, "HOTSPOTS", "sigcxx", "HS12", "# Imaginary part of hotspot stress component Sxx. Hotspot HS12",
       "# Integration point t/2 in element 77. Wave direction 180.0 degrees"},
      {0, 0, 4, "STRS-PNT", "SIGP3", "", "# Principal stress SP3 of Vkt file stresses",
       "# Element 77 stress point 4. Wave direction 180.0 degrees"},
      {1, 0, 5, "MEMBRANE", "Seq", "", "# Equivalent stress Seq of local element stresses",
       "# Element 77 point 5 at element membrane. Wave direction 180.0 degrees"},
  };
  for (const Case& c : cases) {
    ResetVtfSeriesState();
    const fs::path dir = Folder("comments");
    std::string filsta;
    VtfWriter w = Open(dir, filsta);
    int nblk = 0, st = 0;
    std::string comp = c.comp;
    KVVTFS(w, filsta, nblk, c.kind, 77, c.hot, c.global, c.pntknd, c.point, comp, 180.0f, "Period", 0, {}, {}, st);
    w.Close();
    const std::vector<std::string> lines = ReadLines(dir / "KorvelStf.vtf");
    const auto at = std::find(lines.begin(), lines.end(), c.componentLine);
    ASSERT_NE(at, lines.end()) << c.comp;
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ(*(at + 1), c.positionLine) << c.comp;
    EXPECT_EQ(lines.back(), "#") << "a curve of no points has no data line";
  }
}

// Periods of 100 s and more and the 10000.0 of a zero frequency keep their
// digits, and a name longer than the old 72-character line keeps its quote.
TEST(VtfSeries, WideAbscissasAndLongNamesStayReadable) {
  struct Case {
    float x;
    const char* want;
  };
  const Case cases[] = {{0.5f, " 0.5000000"},     {99.5f, "99.5000000"},  {150.25f, "  150.2500"},
                        {10000.0f, "  10000.00"}, {-12.5f, " -12.50000"}, {3.0e7f, "  3.000000E+07"}};
  for (const Case& c : cases) EXPECT_EQ(KvVtfsAbscissa(c.x), c.want) << c.x;
  const struct {
    float d;
    const char* want;
  } dirs[] = {{90.0f, "90.0"}, {22.5f, "22.5"}, {0.0f, "0.0"}, {337.5f, "337.5"}, {45.0f, "45.0"}};
  for (const auto& d : dirs) EXPECT_EQ(KvVtfsDirection(d.d), d.want) << d.d;

  ResetVtfSeriesState();
  const fs::path dir = Folder("long");
  std::string filsta;
  VtfWriter w = Open(dir, filsta);
  int nblk = 0, st = 0;
  std::string comp = "PhaSyz";
  KVVTFS(w, filsta, nblk, 2, 123456, "HOTSPOT-1234", 1, "HOTSPOTS", 3, comp, 337.5f, "Period", 1,
         std::vector<float>{10000.0f}, std::vector<float>{12.0f}, st);
  w.Close();
  const std::vector<std::string> lines = ReadLines(dir / "KorvelStf.vtf");
  const std::string name = "%SERIES_NAME \"Blk001\\Hot\\PhaSyz\\HOTSPOT-1234\\3t/2\\El123456\\Glo\\WavD337.5\"";
  EXPECT_GT(name.size(), 72u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), name), lines.end());
  EXPECT_EQ(lines.back(), "   10000.00     12.000");
  EXPECT_VTF_VALID(dir / "KorvelStf.vtf");
}

// ---- values of the components ----

// The complex vector of one tensor component C (1 xx ... 6 yz).
std::array<float, 12> One(int c, float re, float im) {
  std::array<float, 12> v{};
  v[static_cast<std::size_t>(2 * (c - 1))] = re;
  v[static_cast<std::size_t>(2 * (c - 1) + 1)] = im;
  return v;
}

TEST(StfValues, RealAndImaginaryPartsAndPhases) {
  const std::array<float, 12> v = {1.5f, -2.5f, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int c = 5; c <= 16; ++c) EXPECT_EQ(KvStfValue(c, v), v[static_cast<std::size_t>(c - 5)]) << c;
  // Re 0, Im -1 is sin(phi): the search goes 72, 84, 88, 90 and stays.
  EXPECT_NEAR(KvStfValue(19, One(1, 0.0f, -1.0f)), 90.0f, 1e-3f);
  // cos(phi + 12 deg) peaks at -12 degrees, given as 348.
  const float c12 = std::cos(12.0f / 57.295776f), s12 = std::sin(12.0f / 57.295776f);
  EXPECT_NEAR(KvStfValue(22, One(4, c12, s12)), 348.0f, 1e-3f);
  // A principal stress negative through the cycle: Sp1 keeps its sign.
  std::array<float, 12> negative{};
  for (int c = 1; c <= 3; ++c) negative[static_cast<std::size_t>(2 * (c - 1))] = -10.0f;
  EXPECT_NEAR(KvStfValue(1, negative), -10.0f, 1e-4f);
  EXPECT_NEAR(KvStfValue(3, negative), -10.0f, 1e-4f);
}

// Seq and Sp1 against a brute-force maximum over a phase grid of 0.01
// degrees: the search's 2-degree last level lies within 1 - cos(1 deg).
TEST(StfValues, EquivalentAndPrincipalStressMatchABruteForceSearch) {
  const std::array<std::array<float, 12>, 3> states = {{
      {100, -30, -40, 80, 10, 0, 25, -60, 0, 0, 0, 0},
      {12, 7, -3, 9, 4, -2, 6, 6, -8, 1, 2, 3},
      {0, -50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  }};
  for (const auto& v : states) {
    double seq = 0, p1 = 0, p1abs = -1;
    for (int k = 0; k < 36000; ++k) {
      const double phi = k * 0.01 * std::numbers::pi / 180.0;
      std::array<double, 6> s{};
      for (std::size_t j = 0; j < 6; ++j) s[j] = v[2 * j] * std::cos(phi) - v[2 * j + 1] * std::sin(phi);
      const double e = std::sqrt(
          0.5 * ((s[0] - s[1]) * (s[0] - s[1]) + (s[1] - s[2]) * (s[1] - s[2]) + (s[2] - s[0]) * (s[2] - s[0])) +
          3.0 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]));
      seq = std::max(seq, e);
      std::array<double, 3> p{};
      Matrix3 t{};
      KVPRIN(s, p, t);
      if (std::fabs(p[0]) > p1abs) p1abs = std::fabs(p[0]), p1 = p[0];
    }
    const double tolerance = 1.0 - std::cos(std::numbers::pi / 180.0) + 1e-6;
    EXPECT_NEAR(KvStfValue(4, v), seq, tolerance * seq);
    EXPECT_NEAR(std::fabs(KvStfValue(1, v)), std::fabs(p1), tolerance * std::fabs(p1) + 1e-4);
  }
}

TEST(StfValues, ComponentNamesInAnyCaseAndAlias) {
  const struct {
    const char* given;
    int row;
    const char* canonical;
  } cases[] = {{"sp1", 1, "Sp1"},       {"SIGP1", 1, "Sp1"},   {"sigcxx", 6, "SxxIm"}, {" PHASE-XZ ", 23, "PhaSzx"},
               {"Phase", 17, "PhaSp1"}, {"SzxIm", 14, "SzxIm"}};
  for (const auto& c : cases) {
    std::string canonical;
    EXPECT_EQ(KvStfComponent(c.given, canonical), c.row) << c.given;
    EXPECT_EQ(canonical, c.canonical);
  }
  std::string none;
  EXPECT_EQ(KvStfComponent("Sp4", none), 0);
}

}  // namespace
}  // namespace korvel
