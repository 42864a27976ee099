// DISPLAY and PLOT through the real program on the bundled example: the
// model and a run's usage factors are drawn into the program's 3-D display,
// a plot to the PostScript device renders with the failing elements in red,
// and a plot whose file cannot be opened stops the command file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/store.h"

#include "tests/session/example_hotspots.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

namespace fs = std::filesystem;

// The Ghostscript that renders the plots, or none: then the tests check the
// plot files' text and skip their renders.
#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif
constexpr const char* kNoGhostscript = "Ghostscript (gs) was not found when the tests were configured: no render";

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
  if (kGhostscript.empty()) GTEST_SKIP() << kNoGhostscript;
  const std::string ppm = In(dir, "plot.ppm");
  const std::string cmd = "\"" + std::string(kGhostscript) +
                          "\" -q -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r60 -sOutputFile=\"" + ppm + "\" \"" + ps +
                          "\" > \"" + In(dir, "gs.txt") + "\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(dir, "gs.txt"));
  const Pixels p = Count(ppm);
  EXPECT_GT(p.red, 100) << "the 40 failing elements' outlines are red";
  EXPECT_GT(p.inked, p.red);
}

// A rendered page (binary PPM, 8 bits): its size and pixels.
struct Page {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // The colour class at pixel (X, Y): 'r', 'y', 'g' or 0 for anything else
  // (paper, ink of lines and texts).
  char Class(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
    const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
    if (r > 200 && g < 80 && b < 80) return 'r';
    // Yellow is drawn in its darker paper shade on a plot.
    if (r > 120 && g > 120 && b < 60 && std::abs(r - g) < 40) return 'y';
    if (r < 80 && g > 150 && b < 80) return 'g';
    return 0;
  }
  // The class most pixels of the box of half-width 3 about (X, Y) have;
  // the label written at an element's centre covers a few of them.
  char ClassNear(double x, double y) const {
    std::map<char, int> n;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) ++n[Class(static_cast<int>(x) + dx, static_cast<int>(y) + dy)];
    char best = 0;
    int most = 4;
    for (const auto& [c, k] : n)
      if (c != 0 && k > most) best = c, most = k;
    return best;
  }
};
Page ReadPage(const std::string& ppm) {
  Page p;
  std::ifstream in(ppm, std::ios::binary);
  auto next = [&in]() {
    std::string t;
    while (in >> t && t[0] == '#') std::getline(in, t);
    return t;
  };
  if (next() != "P6") return p;
  p.w = std::atoi(next().c_str());
  p.h = std::atoi(next().c_str());
  next();
  in.get();
  if (p.w <= 0 || p.h <= 0) return p;
  p.rgb.resize(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 3);
  in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
  return p;
}

// The centres of the filled polygons of a plot file in the order they were
// drawn, in points of the page (origin at its lower left corner): each is
// the mean of its vertices ("x y VxS" then "1 dx dy ... n VxP"), mapped by
std::vector<std::array<double, 2>> SheetCentres(const std::string& ps);

// the page's own transformation ("tx ty translate r rotate s s scale").
// A page the file turns upright through its page device ("/Orientation 1"
// on a sheet whose long side is L) is seen turned: a point (x, y) of the
// sheet lies at (L - y, x) of the upright page. (The program draws its
// landscape pages upright on a landscape sheet, which needs no turning.)
std::vector<std::array<double, 2>> FilledCentres(const std::string& ps) {
  std::vector<std::array<double, 2>> sheet = SheetCentres(ps);
  const std::size_t size = ps.find("/PageSize [");
  if (ps.find("/Orientation 1") == std::string::npos || size == std::string::npos) return sheet;
  std::istringstream sides(ps.substr(size + 11));
  double shortSide = 0, longSide = 0;
  sides >> shortSide >> longSide;
  for (std::array<double, 2>& c : sheet) c = {longSide - c[1], c[0]};
  return sheet;
}

std::vector<std::array<double, 2>> SheetCentres(const std::string& ps) {
  std::vector<std::array<double, 2>> out;
  double tx = 0, ty = 0, rot = 0, sc = 1;
  const std::size_t at = ps.find("/PgSta {");
  if (at != std::string::npos) {
    std::istringstream t(ps.substr(at, ps.find('}', at) - at));
    std::string w;
    std::vector<std::string> words;
    while (t >> w) words.push_back(w);
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] == "translate" && i >= 2) tx = std::atof(words[i - 2].c_str()), ty = std::atof(words[i - 1].c_str());
      if (words[i] == "rotate" && i >= 1) rot = std::atof(words[i - 1].c_str());
      if (words[i] == "scale" && i >= 1) sc = std::atof(words[i - 1].c_str());
    }
  }
  const double c = std::cos(rot * 3.14159265358979 / 180.0), s = std::sin(rot * 3.14159265358979 / 180.0);
  std::istringstream in(ps);
  std::string line;
  double x0 = 0, y0 = 0;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::vector<double> v;
    std::string w, last;
    while (l >> w) {
      last = w;
      char* end = nullptr;
      const double d = std::strtod(w.c_str(), &end);
      if (end != w.c_str() && *end == '\0') v.push_back(d);
    }
    if (last == "VxS" && v.size() == 2) {
      x0 = v[0], y0 = v[1];
    } else if (last == "VxP" && v.size() >= 4 && v.front() == 1.0) {
      const int n = static_cast<int>(v.back());
      if (static_cast<int>(v.size()) != 2 * n + 2) continue;
      double x = x0, y = y0, sx = x0, sy = y0;
      for (int k = n - 1; k >= 0; --k) {
        x += v[static_cast<std::size_t>(1 + 2 * k)];
        y += v[static_cast<std::size_t>(2 + 2 * k)];
        sx += x, sy += y;
      }
      const double ux = sc * sx / (n + 1), uy = sc * sy / (n + 1);
      out.push_back({tx + c * ux - s * uy, ty + s * ux + c * uy});
    }
  }
  return out;
}

std::string TrimName(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The 8-character name in field FIELD of record R of TABLE, without blanks.
std::string NameAt(int table, int r, int field) {
  std::string name(8, ' ');
  int n = 8;
  QBFC1(JGET, table, r, field, std::span<char>(name), n);
  return TrimName(name);
}

// Calls FN(record, name) for every record of TABLE in turn, the name read
// from its field FIELD, until FN returns false.
template <typename Fn>
void ForEachNamed(int table, int field, Fn&& fn) {
  for (int r = JNOADR;;) {
    QBADAD(table, JALLNX, r);
    if (r == JNOADR || !fn(r, NameAt(table, r, field))) return;
  }
}

// The internal element number of every element of the model, by name.
std::map<std::string, int> InternalNumbers() {
  int mem = 0;
  const int memNam = FieldOf("MEM.NAM", mem), memCon = FieldOf("MEM.CON", mem);
  std::map<std::string, int> internal;
  ForEachNamed(mem, memNam, [&](int r, const std::string& name) {
    std::array<int32_t, 5> con{};
    int got = 0;
    QBFIA1(JGET, mem, r, memCon, con, 5, got);
    internal[name] = con[0];
    return true;
  });
  return internal;
}

// Usage factors written into the run's USE records of some elements of the
// model file MODEL, by element name; the internal element numbers of all
// the run's elements come back in ascending order (the order the result
// display draws them in), each with its element name.
std::vector<std::pair<int, std::string>> SetUsage(const std::string& model, const std::map<std::string, float>& usage) {
  std::vector<std::pair<int, std::string>> order;
  InModel(model, [&] {
    int use = 0;
    const int useMem = FieldOf("USE.MEM", use), useRea = FieldOf("USE.REA", use);
    std::map<std::string, int> internal = InternalNumbers();
    std::set<std::pair<int, std::string>> seen;
    ForEachNamed(use, useMem, [&](int r, const std::string& key) {
      seen.insert({internal[key], key});
      const auto u = usage.find(key);
      if (u != usage.end()) {
        float v = u->second;
        QBFR1(JPUT, use, r, useRea, v);
      }
      return true;
    });
    order.assign(seen.begin(), seen.end());
  });
  return order;
}

// The usage factors of a run coloured on a plot: the elements of stored
// usage 1.0 (and the Euler-buckled ones of -99) red, 0.85 yellow, 0.5 green
// above the limit 0.8, each read from the rendered page at its centre.
TEST_F(KorvelDisplay, EachElementIsFilledWithTheColourOfItsUsageClass) {
  const std::string dir = Folder("classes");
  const std::string model = ExampleModelCommands();
  const std::string four = "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n";
  std::string commands = model;
  commands.replace(commands.find(four), four.size(), "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5040 1\n");
  KorvelResult run =
      Run(dir, "EXA", "NEW", commands + "RUN FATIGUE-CHECK 'E1' 'Display' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::map<std::string, float> usage = {{"5003", 1.0f},   {"5006", 0.85f}, {"5010", 0.5f},
                                              {"5013", -99.0f}, {"5027", 0.8f},  {"5031", 0.79f}};
  const std::vector<std::pair<int, std::string>> order = SetUsage(In(dir, "EXA.MOD"), usage);
  ASSERT_EQ(order.size(), 40u);
  // Characters of 3.5 mm handed to the device, so that the plot file holds
  // the texts themselves.
  run = Run(dir, "EXA", "OLD",
            "SET DRAWING OFF OFF HARDWARE SIMPLE ABSOLUTE 3.5 1.0\n"
            "DISPLAY SUPERELEMENTS\n"
            "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ABOVE 0.8\n"
            "SET PLOT ON POSTSCRIPT A4 'cls_' 'PANEL'\n"
            "PLOT\n"
            "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("KVDISP:"), std::string::npos) << run.out;
  // The plot gave the display device back.
  InModel(In(dir, "EXA.MOD"), [] {
    int destination = 0;
    HBGEIC("DISP DESTINA", destination);
    EXPECT_EQ(destination, 1);
  });
  const std::string ps = In(dir, "cls_PANEL.PS");
  // The legend with its colour key and the buckled element's label (the
  // label of the yellow one is left out where it would overprint the label
  // of a failed neighbour drawn before it).
  const std::string text = ReadFile(ps);
  for (const char* shown :
       {"(Model    : PANEL)", "(Run      : E1)", "(Parameter: USFmax)", "(Range    : Above)", "(Limit    : 0.8)",
        "(Red      : usage factor 1.0 or more)", "(Yellow   : 0.8 to 1.0)", "(Green    : below 0.8)", "(Euler)"})
    EXPECT_NE(text.find(std::string(shown) + " "), std::string::npos) << shown;
  EXPECT_EQ(text.find("(0.50)"), std::string::npos) << "below the limit: no label";
  const std::vector<std::array<double, 2>> centres = FilledCentres(text);
  ASSERT_GE(centres.size(), order.size()) << "one filled face per element of the run";
  if (kGhostscript.empty()) GTEST_SKIP() << kNoGhostscript;
  constexpr int kDpi = 150;
  const std::string ppm = In(dir, "cls.ppm");
  const std::string cmd = "\"" + std::string(kGhostscript) + "\" -q -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r" +
                          std::to_string(kDpi) + " -sOutputFile=\"" + ppm + "\" \"" + ps + "\" > \"" +
                          In(dir, "gs.txt") + "\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(dir, "gs.txt"));
  const Page page = ReadPage(ppm);
  ASSERT_GT(page.h, 0);
  const double pageHeight = page.h * 72.0 / kDpi;
  std::map<char, int> classes;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::string& name = order[i].second;
    const auto u = usage.find(name);
    // The example's own usage factors are all above 1: failed, red.
    const char want = u == usage.end() || std::fabs(u->second) >= 1.0f ? 'r' : (u->second >= 0.8f ? 'y' : 'g');
    const double px = centres[i][0] * kDpi / 72.0, py = (pageHeight - centres[i][1]) * kDpi / 72.0;
    const char got = page.ClassNear(px, py);
    EXPECT_EQ(got, want) << "element " << name << " at pixel " << px << ", " << py;
    ++classes[got];
  }
  EXPECT_EQ(classes['y'], 2) << "0.85 and 0.8, on the limit";
  EXPECT_EQ(classes['g'], 2) << "0.5 and 0.79";
}

// The USE records of run RUN of the model file MODEL, each with its element's
// name and internal number, in the order of the internal numbers; FN may
// change the record (its table and address given).
struct UseRecord {
  int internal = 0, record = 0;
  std::string name;
  float usage = 0.0f;
};
std::vector<UseRecord> UseRecords(const std::string& model, const std::string& runName,
                                  const std::function<void(int use, const UseRecord&)>& fn) {
  std::vector<UseRecord> out;
  InModel(model, [&] {
    int use = 0, run = 0;
    const int useMem = FieldOf("USE.MEM", use), useRea = FieldOf("USE.REA", use), useRun = FieldOf("USE.RUN", use);
    const int runNam = FieldOf("RUN.NAM", run);
    int runRecord = -1;
    ForEachNamed(run, runNam, [&](int r, const std::string& name) {
      if (name == runName) runRecord = r;
      return true;
    });
    ASSERT_NE(runRecord, -1) << runName;
    std::map<std::string, int> internal = InternalNumbers();
    for (int r = JNOADR;;) {
      QBADAD(use, JALLNX, r);
      if (r == JNOADR) break;
      int32_t owner = 0;
      QBFI1(JGET, use, r, useRun, owner);
      if (owner != runRecord) continue;
      UseRecord u;
      u.record = r;
      u.name = NameAt(use, r, useMem);
      u.internal = internal[u.name];
      QBFR1(JGET, use, r, useRea, u.usage);
      out.push_back(u);
    }
    std::sort(out.begin(), out.end(), [](const UseRecord& a, const UseRecord& b) { return a.internal < b.internal; });
    for (const UseRecord& u : out) fn(use, u);
  });
  return out;
}

// The colour class at the centre of every element of a plot file, in the
// order the elements were drawn (that of their internal numbers).
std::vector<char> ClassesOfElements(const std::string& dir, const std::string& ps, std::size_t elements) {
  std::vector<char> out;
  const std::vector<std::array<double, 2>> centres = FilledCentres(ReadFile(ps));
  EXPECT_GE(centres.size(), elements) << "one filled face per element of the run";
  if (centres.size() < elements) return out;
  constexpr int kDpi = 150;
  const std::string ppm = ps + ".ppm";
  const std::string cmd = "\"" + std::string(kGhostscript) + "\" -q -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r" +
                          std::to_string(kDpi) + " -sOutputFile=\"" + ppm + "\" \"" + ps + "\" > \"" +
                          (fs::path(dir) / "gs.txt").string() + "\" 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile((fs::path(dir) / "gs.txt").string());
  const Page page = ReadPage(ppm);
  EXPECT_GT(page.h, 0);
  const double pageHeight = page.h * 72.0 / kDpi;
  for (std::size_t i = 0; i < elements; ++i)
    out.push_back(page.ClassNear(centres[i][0] * kDpi / 72.0, (pageHeight - centres[i][1]) * kDpi / 72.0));
  return out;
}

// A parameter other than the maximum usage factor is shown from each
// element's own values: its stored check-point results (usage factor per
// point) or its own USE record (K-factors). With no element failed by its
// record, an element whose stored usage lies above the limit is yellow and
// one below green; an element of axial K-factor 2 is yellow above 1.5 and
// one of 1 green. A run that saved no results shows no values and says so.
TEST_F(KorvelDisplay, ValuesPerCheckPointAreEachElementsOwn) {
  const std::string dir = Folder("points");
  std::string commands = ExampleModelCommands();
  const std::string four = "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n";
  commands.replace(commands.find(four), four.size(), "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5040 1\n");
  KorvelResult run = Run(dir, "EXA", "NEW",
                         commands +
                             "RUN FATIGUE-CHECK 'E1' 'Saved' ELEMENT-FATIGUE-CHECK YES\n"
                             "RUN FATIGUE-CHECK 'N1' 'Not saved' ELEMENT-FATIGUE-CHECK NO\n"
                             "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // The stored usage factor of each element (the largest of its points)
  // is its USE record's; the record then says 0.5, so that none is red.
  const std::vector<UseRecord> records = UseRecords(In(dir, "EXA.MOD"), "E1", [](int use, const UseRecord& u) {
    int tab = 0;
    const int rea = FieldOf("USE.REA", tab), scf = FieldOf("USE.SCF", tab);
    float half = 0.5f;
    QBFR1(JPUT, use, u.record, rea, half);
    std::array<float, 3> k{u.internal % 2 == 0 ? 2.0f : 1.0f, 1.0f, 1.0f};
    int n = 3;
    QBFRA1(JPUT, use, u.record, scf, k, n, n);
  });
  ASSERT_EQ(records.size(), 40u);
  std::vector<float> sorted;
  for (const UseRecord& u : records) sorted.push_back(u.usage);
  std::sort(sorted.begin(), sorted.end());
  ASSERT_LT(sorted[19], sorted[20]) << "the elements' stored usage factors differ";
  char limit[32];
  std::snprintf(limit, sizeof limit, "%.4g", 0.5 * (sorted[19] + sorted[20]));
  const float l = static_cast<float>(std::atof(limit));
  ASSERT_TRUE(sorted[19] < l && l < sorted[20]) << limit;

  run = Run(dir, "EXA", "OLD",
            std::string("DISPLAY SUPERELEMENTS\n"
                        "DISPLAY FATIGUE-CHECK-RESULTS 'E1' USAGE-FACTOR ABOVE ") +
                limit +
                "\n"
                "SET PLOT ON POSTSCRIPT A4 'use_' 'PANEL'\n"
                "PLOT\n"
                "DISPLAY FATIGUE-CHECK-RESULTS 'E1' AXIAL-STRESS-K-FACTOR ABOVE 1.5\n"
                "SET PLOT ON POSTSCRIPT A4 'scf_' 'PANEL'\n"
                "PLOT\n"
                "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("KVDISP:"), std::string::npos) << run.out;
  const std::string use = ReadFile(In(dir, "use_PANEL.PS")), scf = ReadFile(In(dir, "scf_PANEL.PS"));
  // No element failed by its record: red fills no element, and the colour
  // key names no red class.
  EXPECT_EQ(use.find("1 0 0 RGB"), std::string::npos) << "no element failed by its record";
  (void)scf;

  // The run that saved nothing: no other element's values stand in.
  run = Run(dir, "EXA", "OLD",
            "DISPLAY FATIGUE-CHECK-RESULTS 'N1' USAGE-FACTOR ABOVE 0.8\n"
            "FILE EXIT\n");
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.out.find("Display of results for run N1: the run kept no results"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the values of Usage can not be displayed"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Could not get"), std::string::npos) << "nothing is read for it" << run.out;

  // The plots rendered: each element in the class of its own value.
  if (kGhostscript.empty()) GTEST_SKIP() << kNoGhostscript;
  const std::vector<char> byUsage = ClassesOfElements(dir, In(dir, "use_PANEL.PS"), records.size());
  const std::vector<char> byK = ClassesOfElements(dir, In(dir, "scf_PANEL.PS"), records.size());
  ASSERT_EQ(byUsage.size(), records.size());
  ASSERT_EQ(byK.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const UseRecord& u = records[i];
    EXPECT_EQ(byUsage[i], u.usage >= l ? 'y' : 'g') << "element " << u.name << " of stored usage " << u.usage;
    EXPECT_EQ(byK[i], u.internal % 2 == 0 ? 'y' : 'g') << "element " << u.name;
  }
}

// An element whose type has no display of its check points is left out of
// a display of values and named once; the display says how many it left out
// and ends with status 1, so a command file stops there.
TEST_F(KorvelDisplay, AnElementOfATypeWithoutDisplayIsLeftOutAndTheDisplayFails) {
  const std::string dir = Folder("untyped");
  KorvelResult run = Run(dir, "EXA", "NEW",
                         ExampleModelCommands() +
                             "RUN FATIGUE-CHECK 'E1' 'Saved' ELEMENT-FATIGUE-CHECK YES\n"
                             "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  bool changed = false;
  UseRecords(In(dir, "EXA.MOD"), "E1", [&changed](int, const UseRecord& u) {
    if (changed) return;
    int mem = 0;
    const int memNam = FieldOf("MEM.NAM", mem), memTyp = FieldOf("MEM.TYP", mem);
    ForEachNamed(mem, memNam, [&](int r, const std::string& name) {
      if (name != u.name) return true;
      int32_t beam = 15;  // a two-node beam: no check points of a shell
      QBFI1(JPUT, mem, r, memTyp, beam);
      changed = true;
      return false;
    });
  });
  ASSERT_TRUE(changed);
  run = Run(dir, "EXA", "OLD",
            "DISPLAY FATIGUE-CHECK-RESULTS 'E1' AXIAL-STRESS-K-FACTOR ABOVE 1.5\n"
            "FILE EXIT\n");
  EXPECT_NE(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("Element type is not available for display in KORVEL."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Display of results for run E1: 1 elements are of a type whose results"), std::string::npos)
      << run.out;
}

// The results of a hot-spot run: each hot spot is drawn as its two
// segments through the read-out points with a marker at each point, in
// its class colour (red from 1.0, yellow in the range), labelled with its
// usage factor in the range; the elements that hold them are outlined in the
// anti-background colour, not filled.
TEST_F(KorvelDisplay, AHotSpotRunShowsEachHotSpotInItsClassColour) {
  const std::string dir = Folder("hot");
  std::string commands = ExampleModelCommands();
  commands.erase(commands.find("SELECT ELEMENTS"),
                 std::string("SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n").size());
  KorvelResult run = Run(dir, "EXA", "NEW", commands + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::string model = In(dir, "EXA.MOD");
  AddHotSpots(model, {{"HS1", "ACTIVE", 0.05, 0.12}, {"HS2", "ACTIVE", 0.65, 0.60}});
  run = Run(dir, "EXA", "OLD", "RUN FATIGUE-CHECK 'H1' 'Hot spots' HOTSPOT-FATIGUE-CHECK YES\nFILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // HS1 fails, HS2 lies in the range: the usage factors of their records.
  InModel(model, [] {
    int use = 0, hot = 0;
    const int useHot = FieldOf("USE.HOT", use), useRea = FieldOf("USE.REA", use);
    const int hotNme = FieldOf("HOT.NME", hot);
    for (int r = JNOADR;;) {
      QBADAD(use, JALLNX, r);
      if (r == JNOADR) break;
      int32_t h = 0;
      QBFI1(JGET, use, r, useHot, h);
      if (h <= 0) continue;
      std::string name(12, ' ');
      int n = 12;
      QBFC1(JGET, hot, h, hotNme, std::span<char>(name), n);
      float u = TrimName(name) == "HS1" ? 1.5f : 0.85f;
      QBFR1(JPUT, use, r, useRea, u);
    }
  });
  run = Run(dir, "EXA", "OLD",
            "SET DRAWING OFF OFF HARDWARE SIMPLE ABSOLUTE 3.5 1.0\n"
            "DISPLAY SUPERELEMENTS\n"
            "DISPLAY FATIGUE-CHECK-RESULTS 'H1' MAX-USAGE-FACTOR ABOVE 0.8\n"
            "SET PLOT ON POSTSCRIPT A4 'hot_' 'PANEL'\n"
            "PLOT\n"
            "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("KVDISP:"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("DSPHOT"), std::string::npos) << run.out;
  const std::string ps = ReadFile(In(dir, "hot_PANEL.PS"));
  for (const char* shown : {"( 0.85)", "(Run      : H1)"}) EXPECT_NE(ps.find(shown), std::string::npos) << shown;
  // Each hot spot marked with type 8 at itself and 4 at its two read-out
  // points, in its own colour: the colour in force at its first marker.
  std::istringstream lines(ps);
  std::string line, colour;
  std::vector<std::string> markers, colours;
  while (std::getline(lines, line)) {
    if (line.size() > 4 && line.compare(line.size() - 4, 4, " RGB") == 0) colour = line;
    if (line.size() > 5 && line.compare(line.size() - 5, 5, " Mark") == 0) {
      markers.push_back(line.substr(0, line.find(' ')));
      if (line[0] == '8') colours.push_back(colour);
    }
  }
  EXPECT_EQ(markers, (std::vector<std::string>{"8", "4", "4", "8", "4", "4"}));
  EXPECT_EQ(colours, (std::vector<std::string>{"1 0 0 RGB", "0.62 0.62 0 RGB"})) << "HS1 red, HS2 yellow (paper shade)";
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

// The label and presentation dialogs in a command file: with element numbers
// switched on the plot of the model holds the elements' numbers as texts,
// and the hidden-surface presentation shades the faces in grey.
TEST_F(KorvelDisplay, LabelsAndTheHiddenSurfacePresentationComeFromTheCommandFile) {
  const std::string dir = Folder("label");
  const KorvelResult run = Run(dir, "EXA", "NEW",
                               ExampleModelCommands() +
                                   "SET DRAWING OFF OFF HARDWARE SIMPLE ABSOLUTE 3.5 1.0\n"
                                   "DISPLAY SUPERELEMENTS\n"
                                   "SET PLOT ON POSTSCRIPT A4 'plain_' 'PANEL'\n"
                                   "PLOT\n"
                                   "DISPLAY LABEL ON OFF OFF\n"
                                   "SET PLOT ON POSTSCRIPT A4 'lab_' 'PANEL'\n"
                                   "PLOT\n"
                                   "DISPLAY LABEL OFF OFF OFF\n"
                                   "DISPLAY PRESENTATION HIDDEN-SURFACE 1.0\n"
                                   "SET PLOT ON POSTSCRIPT A4 'hid_' 'PANEL'\n"
                                   "PLOT\n"
                                   "DISPLAY PRESENTATION WIREFRAME\n"
                                   "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("KVDISP:"), std::string::npos) << run.out;
  const std::string plain = ReadFile(In(dir, "plain_PANEL.PS")), labelled = ReadFile(In(dir, "lab_PANEL.PS")),
                    hidden = ReadFile(In(dir, "hid_PANEL.PS"));
  // The panel's first element's number as one text (the numbers that would
  // overprint one written before them are left out).
  for (const char* number : {"(5001) "}) {
    EXPECT_EQ(plain.find(number), std::string::npos) << "no labels before DISPLAY LABEL: " << number;
    EXPECT_NE(labelled.find(number), std::string::npos) << number;
    EXPECT_EQ(hidden.find(number), std::string::npos) << "labels off again: " << number;
  }
  EXPECT_NE(labelled.find("(Finite Elements) "), std::string::npos);
  // The wireframe fills no face (the legend's box at most); the hidden
  // surface fills every face.
  EXPECT_LE(FilledCentres(plain).size(), 1u);
  EXPECT_GE(FilledCentres(hidden).size(), 360u) << "one shaded face per element at least";
  if (kGhostscript.empty()) GTEST_SKIP() << kNoGhostscript;
  const std::string ppm = In(dir, "hid.ppm");
  const std::string cmd = "\"" + std::string(kGhostscript) +
                          "\" -q -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r60 -sOutputFile=\"" + ppm + "\" \"" +
                          In(dir, "hid_PANEL.PS") + "\" > \"" + In(dir, "gs.txt") + "\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(dir, "gs.txt"));
  const Page page = ReadPage(ppm);
  ASSERT_GT(page.h, 0);
  // Grey: neither paper nor ink, with its three components alike.
  int grey = 0;
  for (std::size_t i = 0; i + 2 < page.rgb.size(); i += 3) {
    const int r = page.rgb[i], g = page.rgb[i + 1], b = page.rgb[i + 2];
    if (r > 40 && r < 230 && std::abs(r - g) < 8 && std::abs(g - b) < 8) ++grey;
  }
  EXPECT_GT(grey, page.w * page.h / 50) << "the panel's faces are shaded grey";
}

// Material names label the elements of the result display only: alone on
// their own line, or beside the element's number when its value is shown
// too (an element keeps two label lines). The example's materials are
// named by number.
TEST_F(KorvelDisplay, MaterialNamesLabelTheResultDisplayOnly) {
  const std::string dir = Folder("material");
  const KorvelResult run = Run(dir, "EXA", "NEW",
                               ExampleModelCommands() +
                                   "RUN FATIGUE-CHECK 'E1' 'Display' ELEMENT-FATIGUE-CHECK NO\n"
                                   "SET DRAWING OFF OFF HARDWARE SIMPLE ABSOLUTE 3.5 1.0\n"
                                   "DISPLAY LABEL OFF ON OFF\n"
                                   "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ABOVE 0.8\n"
                                   "SET PLOT ON POSTSCRIPT A4 'mat_' 'PANEL'\n"
                                   "PLOT\n"
                                   "DISPLAY LABEL ON ON OFF\n"
                                   "SET PLOT ON POSTSCRIPT A4 'both_' 'PANEL'\n"
                                   "PLOT\n"
                                   "DISPLAY SUPERELEMENTS\n"
                                   "SET PLOT ON POSTSCRIPT A4 'model_' 'PANEL'\n"
                                   "PLOT\n"
                                   "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("KVDISP:"), std::string::npos) << run.out;
  const std::string material = ReadFile(In(dir, "mat_PANEL.PS")), both = ReadFile(In(dir, "both_PANEL.PS")),
                    model = ReadFile(In(dir, "model_PANEL.PS"));
  // The elements of the run: material, usage factor (a label that would
  // overprint one written before it is left out; the labels go worst
  // first, so those of the highest usage factor, 1.40 of element 5004, are
  // written).
  for (const char* value : {"(1.40) "}) {
    EXPECT_NE(material.find(value), std::string::npos) << value;
    EXPECT_NE(both.find(value), std::string::npos) << value;
  }
  std::size_t alone = 0;
  for (std::size_t at = material.find("( 1) "); at != std::string::npos; at = material.find("( 1) ", at + 1)) ++alone;
  EXPECT_GE(alone, 1u);
  EXPECT_LE(alone, 4u);
  EXPECT_EQ(material.find("( 5001"), std::string::npos) << "no element numbers asked for";
  for (const char* label : {"( 5004 1) "}) EXPECT_NE(both.find(label), std::string::npos) << label;
  EXPECT_NE(model.find("(5001) "), std::string::npos) << "the model display shows the element numbers";
  EXPECT_EQ(model.find(" 1) "), std::string::npos) << "and no material names";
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
