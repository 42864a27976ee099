// The frame of the display routines.
#include "rsdisplay/frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "respstat/dirs.h"
#include "sketra/src/graph.h"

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

std::string Tagged(std::string_view tag, float value, int decimals) {
  char field[64];
  std::snprintf(field, sizeof field, "%10.*f", decimals, static_cast<double>(value));
  std::string_view text(field);
  // A value too wide for its 10 columns shows as stars, as a fixed format does.
  if (text.size() > 10) return std::string(tag) + std::string(10, '*');
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(tag) + std::string(text);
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
