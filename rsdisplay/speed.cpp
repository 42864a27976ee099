// Speed-reduction curves: the attainable Froude number against the
// significant wave height, at most 7 curves a graph.
#include <array>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "respstat/matrices.h"
#include "rsdisplay/graphdisplay.h"
#include "rsdisplay/rsdisplay.h"
#include "drawing/graph.h"

namespace korvel {
namespace {

constexpr int kMaxCurves = 7, kMaxPoints = 201, kTextLen = 46;

}  // namespace

void DISSPD(const std::vector<std::string>& bodies, const std::vector<std::string>& names, int& status) {
  status = 0;
  int left = 0, made = 0;
  std::string xTitle, yTitle;
  rsdisplay::ForEachBody(bodies, [&](const std::string& prefix) {
    const std::string head = prefix.empty() ? std::string() : prefix.substr(0, prefix.size() - 2);
    const std::string inBody = prefix.empty() ? std::string() : " in body " + prefix.substr(0, prefix.size() - 3);
    for (const std::string& name : names) {
      // The names are said whole: an 8-character name does not fit the
      // 6-character field of the messages' pattern.
      Chars<3 * kTextLen> text;
      std::array<float, kMaxPoints> hs{}, fro{};
      int n = kMaxPoints, st = 0;
      ACCSPD("GET", name, text.span(), kTextLen, n, hs, fro, st);
      if (st != 0) {
        MsgSay({"Speed curve", name, "does not exist" + inBody}, 1);
        ++left;
        continue;
      }
      if (n < 1) {
        MsgSay({"Speed-reduction curve", name, "has not been calculated." + inBody}, 1);
        ++left;
        continue;
      }
      const std::string label = head + " " + name + ": " + std::string(PaddedTrim(text.view().substr(0, kTextLen)));
      int32_t idx = 0, idy = 0, icur = 0, s = 1;
      if (made < kMaxCurves) {
        s = 0;
        SKPDAT(idx, n, hs, s);
        if (s == 0) SKPDAT(idy, n, fro, s);
        if (s == 0) SKNCUR(idx, idy, 0, 0, label.substr(0, std::min<std::size_t>(label.size(), 60)), icur, s);
        if (s == 0 && icur < 0) s = 1;
        if (s == 0) SKOCUR("ADD", icur, "Points", s);
      }
      if (s != 0) {
        MsgSay({"Too many curves. Display of Speed-reduction curve", name, "ignored"}, 1);
        ++left;
        continue;
      }
      ++made;
      xTitle = PaddedTrim(text.view().substr(kTextLen, kTextLen));
      yTitle = PaddedTrim(text.view().substr(2 * kTextLen, kTextLen));
    }
  });
  if (made == 0) {
    MsgSay({"No Speed-reduction curve is displayed"}, 2);
    status = -1;
    return;
  }
  Chars<60> x(xTitle), y(yTitle), line5("Speed-reduction curve"), blank;
  SKOATI("PUT", "X", x.span());
  SKOATI("PUT", "Y", y.span());
  SKOTIT("PUT", 5, line5.span());
  SKOTIT("PUT", 6, blank.span());
  int32_t st = 0;
  SKDGRA(st);
  status = st != 0 ? -1 : left;
}

}  // namespace korvel
