// What the display routines share: the walk over the selected bodies, the
// quiet lookups, the curves put into the graph store and the titles and
// drawing of the graph at the end.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::rsdisplay {

// Silences the messages of severities up to 4 while it lives: the lookups
// of stored data report missing objects themselves, and a display leaves
// those out without a word. Every "OFF" is matched by its "ON", also when
// the lookup returns early.
class QuietLookups {
 public:
  QuietLookups();
  ~QuietLookups();
  QuietLookups(const QuietLookups&) = delete;
  QuietLookups& operator=(const QuietLookups&) = delete;
};

// Calls EACH once per selected body with the body's data set current and
// the label prefix "<body>:  " (once with the current data set and an
// empty prefix when BODIES is empty). An unknown body is said and skipped.
// The data set current on entry is current again on return.
void ForEachBody(const std::vector<std::string>& bodies, const std::function<void(const std::string& prefix)>& each);

// A number written as the tag's fixed format into 10 columns, left-justified
// ("Dir=" with 1 decimal gives "Dir=30.0").
std::string Tagged(std::string_view tag, float value, int decimals);

// The curves of one display.
class Curves {
 public:
  // Puts X and Y into the graph store and adds their curve to the graph as
  // "Points" with the first 60 characters of LABEL; a refusal is said and
  // counted as an object left out.
  void Add(const std::vector<float>& x, const std::vector<float>& y, std::string_view label);
  struct Titles {
    std::string_view x, y, legend, line5, line6, nothing;
  };
  // The titles and the drawing of the graph; STATUS the objects left out,
  // -1 when no curve was made (TITLES.nothing is said) or the drawing failed.
  void Finish(const Titles& titles, int& status) const;
  int made() const { return made_; }

 private:
  int made_ = 0, left_ = 0;
};

}  // namespace korvel::rsdisplay
