// Sectional force diagrams: the long-term response of each section at one
// probability level, and the amplitude of each section's transfer function
// at one frequency, against the section number.
#include <cmath>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "respstat/accessors.h"
#include "rsdisplay/graphdisplay.h"
#include "rsdisplay/rsdisplay.h"

namespace korvel {
namespace {

using rsdisplay::ComponentLabel;
using rsdisplay::Curves;
using rsdisplay::QuietLookups;
using rsdisplay::SectionName;
using rsdisplay::Tagged;

// A component outside 1 to 6 names no section: said, and nothing is drawn.
bool KnownComponent(int component, int& status) {
  if (!ComponentLabel(component).empty()) return true;
  MSGPUT("Force component $$$$$$ is not one of 1 to 6");
  MSGINT(component);
  MSGUSE(2);
  status = -1;
  return false;
}

}  // namespace

void DISLTS(const std::vector<std::string>& bodies, int component, float prob, const std::vector<float>& dirs,
            int lowest, int highest, const std::vector<float>& froude, int& status) {
  status = 0;
  if (!KnownComponent(component, status)) return;
  const std::vector<float> speeds = froude.empty() ? std::vector<float>{0.0f} : froude;
  Curves curves;
  rsdisplay::ForEachBody(bodies, [&](const std::string& prefix) {
    for (const float fro : speeds) {
      for (const float dir : dirs) {
        std::vector<float> x, y;
        for (int section = lowest; section <= highest; ++section) {
          const std::string name = SectionName(section, component);
          const QuietLookups quiet;
          Chars<16> type;
          Chars<216> text;
          int st = 0;
          ACCLTC("GET", name, type.span(), text.span(), 72, st);
          if (st != 0) continue;
          float value = 0.0f;
          GETLTQ(name, dir, fro, prob, value, st);
          if (st != 0) continue;
          x.push_back(static_cast<float>(section));
          y.push_back(value);
        }
        if (x.empty()) continue;
        std::string label = prefix + Tagged("Dir=", dir, 1);
        if (!froude.empty()) label += "  " + Tagged("Fro=", fro, 2);
        curves.Add(x, y, label);
      }
    }
  });
  const std::string line6 = std::string(ComponentLabel(component)) + " for probability level " + Tagged("", prob, 4);
  curves.Finish({"Section number", ComponentLabel(component), "", "Long Term Response, Sectional Force Diagram", line6,
                 "No long term response is displayed"},
                status);
}

void DISSFD(const std::vector<std::string>& bodies, const std::vector<float>& freqs, int component, float dir,
            int lowest, int highest, const std::vector<float>& froude, int& status) {
  status = 0;
  if (!KnownComponent(component, status)) return;
  const std::vector<float> speeds = froude.empty() ? std::vector<float>{0.0f} : froude;
  Curves curves;
  rsdisplay::ForEachBody(bodies, [&](const std::string& prefix) {
    for (const float freq : freqs) {
      // A section without a transfer function ends the diagram of this
      // frequency: a diagram with a gap would join sections that are not
      // neighbours.
      bool gap = false;
      std::vector<std::pair<std::string, std::pair<std::vector<float>, std::vector<float>>>> made;
      for (const float fro : speeds) {
        std::vector<float> x, y;
        for (int section = lowest; section <= highest && !gap; ++section) {
          const std::string name = SectionName(section, component);
          const QuietLookups quiet;
          Chars<16> type;
          Chars<138> text;
          int32_t cpx = 0;
          float depth = 0.0f;
          int st = 0;
          ACCTRC("GET", name, type.span(), text.span(), 46, cpx, depth, st);
          if (st != 0) {
            gap = true;
            break;
          }
          float re = 0.0f, im = 0.0f;
          GETTRS(name, dir, fro, freq, re, im, st);
          if (st != 0) continue;
          x.push_back(static_cast<float>(section));
          y.push_back(std::sqrt(re * re + im * im));
        }
        if (gap) break;
        if (x.empty()) continue;
        std::string label = prefix + Tagged("Freq=", freq, 3);
        if (!froude.empty()) label += "  " + Tagged("Fro=", fro, 2);
        made.push_back({label, {x, y}});
      }
      if (gap) continue;
      for (const auto& [label, xy] : made) curves.Add(xy.first, xy.second, label);
    }
  });
  const std::string line6 = std::string(ComponentLabel(component)) + " for Direction " + Tagged("", dir, 1);
  curves.Finish({"Section number", ComponentLabel(component), "Sectional Force Diagram", "Sectional Force Diagram",
                 line6, "No Sectional force diagram is displayed"},
                status);
}

}  // namespace korvel
