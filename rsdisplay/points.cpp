// Specific points as single points in one coordinate plane.
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "respstat/matrices.h"
#include "rsdisplay/rsdisplay.h"
#include "drawing/graph.h"

namespace korvel {
namespace {

// The coordinate a plane's letter names: "X" x, "Y" y, any other z.
int Coordinate(char letter) {
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return c == 'X' ? 0 : c == 'Y' ? 1 : 2;
}

// An axis the user has not fixed gets the limits VALUE - 10 to VALUE + 10.
void AroundThePoint(std::string_view axis, float value) {
  bool fixed = false;
  float lo = 0, hi = 0, step = 0;
  SKOALM("GET", axis, fixed, lo, hi, step);
  if (fixed) return;
  bool put = true;
  // A point at 12.5 gets limits 2.5 to 22.5, ten steps of 2 with the point in the middle.
  lo = value - 10.0f;
  hi = value + 10.0f;
  step = 2.0f;
  SKOALM("PUT", axis, put, lo, hi, step);
}

}  // namespace

// Each point becomes a curve of length one. The status counts the points the graph refused; names
// for which GETSPP fails are passed over uncounted.
void DISSPP(const std::vector<std::string>& names, std::string_view plane, int& status) {
  status = 0;
  const std::string_view p = PaddedTrim(plane);
  // "XZ Plane" gives ix 0 and iy 2. A blank plane falls back to X and Z, and a single letter is
  // paired with Z.
  const int ix = Coordinate(p.empty() ? 'X' : p[0]), iy = Coordinate(p.size() < 2 ? 'Z' : p[1]);
  int made = 0, left = 0;
  std::array<float, 3> single{};
  std::string description;
  for (const std::string& name : names) {
    Chars<72> text;
    std::array<float, 3> xyz{};
    int st = 0;
    GETSPP(name, text.span(), xyz, st);
    if (st != 0) continue;
    const std::array<float, 1> x{xyz[static_cast<std::size_t>(ix)]}, y{xyz[static_cast<std::size_t>(iy)]};
    int32_t idx = 0, idy = 0, icur = 0, s = 0;
    SKPDAT(idx, 1, x, s);
    // The first failure stays in s and skips the calls after it. A negative curve number with s
    // still 0 is turned into a failure before it can be added.
    if (s == 0) SKPDAT(idy, 1, y, s);
    if (s == 0) SKNCUR(idx, idy, 0, 0, name, icur, s);
    if (s == 0 && icur < 0) s = 1;
    if (s == 0) SKOCUR("ADD", icur, "Points", s);
    if (s != 0) {
      MsgSay({"Too many points. Display of", name, "ignored"}, 1);
      ++left;
      continue;
    }
    ++made;
    // Overwritten by each accepted point; the values are used only when exactly one was made, and
    // then they are that point's.
    single = xyz;
    description = text.str();
  }
  if (made == 0) {
    MsgSay({"No Specific point is displayed"}, 2);
    status = -1;
    return;
  }
  // Stays blank when several points are shown, since one description cannot serve them all.
  Chars<60> line6;
  if (made == 1) {
    AroundThePoint("X", single[static_cast<std::size_t>(ix)]);
    AroundThePoint("Y", single[static_cast<std::size_t>(iy)]);
    std::array<Chars<20>, 3> rows;
    // The spans refer to the storage of rows, which must stay in place until SKOPTX has been
    // called.
    std::vector<std::span<char>> spans;
    constexpr std::array<char, 3> kNames{'X', 'Y', 'Z'};
    for (std::size_t k = 0; k < 3; ++k) {
      // A row is 20 characters: the axis letter first, then the number in the 18 columns from
      // index 2.
      rows[k].span()[0] = kNames[k];
      int lout = 0;
      RTOCHR(single[k], "R", "P", 5, rows[k].span().subspan(2, 18), 18, lout);
      spans.push_back(rows[k].span());
    }
    int32_t n = 3;
    SKOPTX("PUT", n, spans);
    line6 = Chars<60>(description);
  }
  Chars<60> xt(std::string(1, "XYZ"[ix])), yt(std::string(1, "XYZ"[iy])), line5("Specific Point");
  SKOATI("PUT", "X", xt.span());
  SKOATI("PUT", "Y", yt.span());
  SKOTIT("PUT", 5, line5.span());
  SKOTIT("PUT", 6, line6.span());
  int32_t st = 0;
  SKDGRA(st);
  // A drawing failure takes precedence over the count of refused points.
  status = st != 0 ? -1 : left;
}

}  // namespace korvel
