// The display of one S-N curve through the shipped program in line mode,
// plotted to PostScript: the library curve YTXC-I, whose parameter box
// stands right of the graph, so that the shorter abscissa turns its labels
// of ten decades, keeps its title "Number of cycles" on the page, as the
// display of two curves (no box, the labels along the axis) does. The
// title's strokes are taken from the page of two curves: the text the X
// axis writes after its grid; the page of one curve must draw the same
// strokes (the positions rounded alike, to 0.1 of the file's unit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

class SnCurveTitle : public KorvelRun {};

// One drawing line of the page: its numbers and its command word.
struct Line {
  std::vector<double> v;
  std::string command;
};

std::vector<Line> Lines(const std::string& ps) {
  std::vector<Line> out;
  std::istringstream in(ps.substr(std::min(ps.size(), ps.find("%%EndProlog"))));
  for (std::string text; std::getline(in, text);) {
    std::istringstream words(text);
    Line l;
    for (std::string w; words >> w;) {
      char* end = nullptr;
      const double d = std::strtod(w.c_str(), &end);
      if (end != nullptr && *end == '\0') l.v.push_back(d);
      else l.command = w;
    }
    if (!l.command.empty()) out.push_back(l);
  }
  return out;
}

// The strokes of the X axis's title: after the axis's grid (dashed, "Ldef")
// the solid line type comes back ("Lt1"), the title is moved to ("VxS")
// and written as relative strokes; its first COUNT lines.
std::vector<Line> TitleStrokes(const std::vector<Line>& page, std::size_t count) {
  std::size_t i = 0;
  while (i < page.size() && page[i].command != "Ldef") ++i;
  while (i < page.size() && page[i].command != "Lt1") ++i;
  while (i < page.size() && page[i].command != "VxS") ++i;
  std::vector<Line> out;
  for (++i; i < page.size() && out.size() < count; ++i) {
    if (page[i].command != "VxV" && page[i].command != "VxR") break;
    out.push_back(page[i]);
  }
  return out;
}

bool Same(const Line& a, const Line& b) {
  if (a.command != b.command || a.v.size() != b.v.size()) return false;
  for (std::size_t k = 0; k < a.v.size(); ++k)
    if (std::fabs(a.v[k] - b.v[k]) > 0.25) return false;
  return true;
}

bool Draws(const std::vector<Line>& page, const std::vector<Line>& strokes) {
  for (std::size_t i = 0; i + strokes.size() <= page.size(); ++i) {
    std::size_t k = 0;
    while (k < strokes.size() && Same(page[i + k], strokes[k])) ++k;
    if (k == strokes.size()) return true;
  }
  return false;
}

TEST_F(SnCurveTitle, OneCurveWithItsBoxBesideTheGraphKeepsTheAbscissaTitle) {
  // Each page in a session of its own, each in a file of its own.
  const auto page = [this](const std::string& tag, const std::string& curves) {
    const std::string folder = Folder("sntitle-" + tag);
    const KorvelResult r = Run(folder, "T1", "NEW",
                               "CREATE SN-CURVE 'U1' USER 'One' 3 100 6.3 HORISONTAL-TAIL\n"
                               "SET DISPLAY ON FILE DUMMY 60 120 40 100\n"
                               "SET PLOT ON POSTSCRIPT A4 './' 'SN'\n"
                               "DISPLAY SN-CURVE ( " +
                                   curves + " )\nEXIT\n",
                               "");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("Viewport is too small"), std::string::npos) << r.out;
    return Lines(ReadFile(In(folder, "SN.PS")));
  };
  // The title's strokes (the title ends before its 18th line, where the
  // Y axis begins).
  const std::vector<Line> title = TitleStrokes(page("two", "YTXC-I U1"), 15);
  ASSERT_EQ(title.size(), 15u);
  EXPECT_TRUE(Draws(page("one", "YTXC-I"), title));
}

}  // namespace
}  // namespace korvel::sessiontest
