// The series of a curve-plot viewer file as the tests read them back.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korvel::sessiontest {

// The data lines (abscissa, value) of each series of a curve-plot file.
inline std::vector<std::vector<std::pair<double, double>>> SeriesData(const std::string& text) {
  std::vector<std::vector<std::pair<double, double>>> series;
  std::istringstream in(text);
  bool inside = false;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("%SERIES ", 0) == 0) {
      series.emplace_back();
      inside = true;
      continue;
    }
    if (l.empty() || l[0] == '*' || l[0] == '%') {
      inside = inside && !l.empty() && l[0] == '%';
      continue;
    }
    if (!inside || l[0] == '#' || l == " ") continue;
    std::istringstream values(l);
    double x = 0.0, y = 0.0;
    if (values >> x >> y) series.back().emplace_back(x, y);
  }
  return series;
}

}  // namespace korvel::sessiontest
