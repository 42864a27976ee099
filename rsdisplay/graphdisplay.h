// What the display routines share: the walk over the selected bodies, the
// quiet lookups, the curves put into the graph store and the titles and
// drawing of the graph at the end.
#pragma once

#include <functional>
#include <initializer_list>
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

// A number written as the tag's fixed format into WIDTH columns,
// left-justified ("Dir=" with 1 decimal gives "Dir=30.0"); a value too wide
// for its columns shows as stars.
std::string Tagged(std::string_view tag, float value, int decimals, int width = 10);
// A number in the "Pretty" form (6 significant digits, no trailing zeros).
std::string Pretty(float value);

// The abscissa the "ABSCISSA AXIS" setting AXIS chooses for the angular
// frequency W in water of depth DEPTH: 2 the wave period, 3 the wave
// length, 5 the ordinary frequency in Hz, any other value W itself.
float Abscissa(int axis, float w, float depth);
// Turns the angular frequencies X into abscissae of AXIS in place; for the
// period and the wave length, which fall as the frequency rises, the points
// are reversed, the lists in VALUES with them, so the abscissae rise.
void ToAbscissae(int axis, float depth, std::vector<float>& x, std::initializer_list<std::vector<float>*> values);
// The abscissa title of AXIS: the period's, the wave length's, "Frequency
// (Hz)", or FREQUENCY (the title of the angular frequency) for the others.
std::string AbscissaTitle(int axis, std::string_view frequency);

// The labels of the six force components of a section (1 to 6), blank for
// any other number.
std::string_view ComponentLabel(int component);
// The name of the sectional force of SECTION and COMPONENT: "SECL", the
// section number and the component, at most 8 characters.
std::string SectionName(int section, int component);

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
