// The steps the response-statistics display routines share.
#include "rsdisplay/graphdisplay.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>

#include "envfat/wavenum.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "respstat/dirs.h"
#include "drawing/graph.h"

namespace korvel::rsdisplay {

QuietLookups::QuietLookups() { MSGLVL("OFF", 4); }
QuietLookups::~QuietLookups() { MSGLVL("ON", 4); }

void ForEachBody(const std::vector<std::string>& bodies, const std::function<void(const std::string& prefix)>& each) {
  const ScopedDirectory kept;
  if (bodies.empty()) {
    each("");
    return;
  }
  for (const std::string& body : bodies) {
    int st = 0;
    GETBDS(body, st);
    if (st != 0) {
      MsgSay({"Cannot find a body named:", body}, 1);
      continue;
    }
    each(body + ":  ");
  }
}

std::string Tagged(std::string_view tag, float value, int decimals, int width) {
  char field[64];
  std::snprintf(field, sizeof field, "%*.*f", width, decimals, static_cast<double>(value));
  std::string_view text(field);
  // A value too wide for its columns shows as stars, as a fixed format does.
  if (text.size() > static_cast<std::size_t>(width))
    return std::string(tag) + std::string(static_cast<std::size_t>(width), '*');
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(tag) + std::string(text);
}

std::string Pretty(float value) {
  Chars<30> text;
  int used = 0;
  RTOCHR(value, "L", "P", 0, text.span(), 30, used);
  return std::string(PaddedTrim(text.view().substr(0, static_cast<std::size_t>(std::clamp(used, 0, 30)))));
}

float Abscissa(int axis, float w, float depth) {
  if (axis == 5) return w * 0.5f / kSinglePi;
  if (axis == 2 || axis == 3) return ZUABSC(axis, w, depth);
  return w;
}

void ToAbscissae(int axis, float depth, std::vector<float>& x, std::initializer_list<std::vector<float>*> values) {
  for (float& v : x) v = Abscissa(axis, v, depth);
  if (axis != 2 && axis != 3) return;
  std::reverse(x.begin(), x.end());
  for (std::vector<float>* v : values) std::reverse(v->begin(), v->end());
}

std::string AbscissaTitle(int axis, std::string_view frequency) {
  switch (axis) {
    case 2: return "Wave period (seconds)";
    case 3: return "Wave length (m)";
    case 5: return "Frequency (Hz)";
    default: return std::string(frequency);
  }
}

std::string_view ComponentLabel(int component) {
  static constexpr std::array<std::string_view, 6> kLabels{
      "Axial force in X direction",    "Shear force in Y direction",  "Shear force in Z direction",
      "Torsional moment about X axis", "Bending moment about Y axis", "Bending moment about Z axis"};
  return component >= 1 && component <= 6 ? kLabels[static_cast<std::size_t>(component - 1)] : std::string_view();
}

std::string SectionName(int section, int component) {
  std::string name = "SECL" + std::to_string(section) + std::to_string(component);
  return name.substr(0, std::min<std::size_t>(name.size(), 8));
}

void Curves::Add(const std::vector<float>& x, const std::vector<float>& y, std::string_view label) {
  const std::string legend(label.substr(0, std::min<std::size_t>(label.size(), 60)));
  const auto n = static_cast<int32_t>(std::min(x.size(), y.size()));
  int32_t idx = 0, idy = 0, icur = 0, st = 0;
  SKPDAT(idx, n, x, st);
  if (st == 0) SKPDAT(idy, n, y, st);
  if (st == 0) SKNCUR(idx, idy, 0, 0, legend, icur, st);
  if (st == 0 && icur < 0) st = 1;
  if (st == 0) SKOCUR("ADD", icur, "Points", st);
  if (st != 0) {
    MsgSay({"Too many curves. Display of", legend, "ignored"}, 1);
    ++left_;
    return;
  }
  ++made_;
}

void Curves::Finish(const Titles& titles, int& status) const {
  if (made_ == 0) {
    MsgSay({titles.nothing}, 2);
    status = -1;
    return;
  }
  Chars<60> x(titles.x), y(titles.y), legend(titles.legend), line5(titles.line5), line6(titles.line6);
  SKOATI("PUT", "X", x.span());
  SKOATI("PUT", "Y", y.span());
  if (!titles.legend.empty()) SKOLTI("PUT", legend.span());
  SKOTIT("PUT", 5, line5.span());
  SKOTIT("PUT", 6, line6.span());
  int32_t st = 0;
  SKDGRA(st);
  status = st != 0 ? -1 : left_;
}

}  // namespace korvel::rsdisplay
