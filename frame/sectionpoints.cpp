// The section points of the seven computed beam section shapes.
#include "frame/sectionpoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "frame/sections.h"
#include "frame/text.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

// GEO(k), 1-based; a position beyond the vector reads 0.
float G(std::span<const float> geo, std::size_t k) { return k <= geo.size() ? geo[k - 1] : 0.0f; }

using Point = std::pair<float, float>;

// Writes the count, the names and the coordinates, within the room given.
void Write(const std::vector<Point>& pts, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN) {
  // NPTS receives the full count even when the lists are too short, and whatever does not fit is
  // dropped point by point. SCTPRO therefore measures both lists before it calls a generator.
  NPTS = static_cast<int>(pts.size());
  const std::size_t len = static_cast<std::size_t>(std::max(PNAMELEN, 0));
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // A name is written only when its whole field fits. With PNAMELEN 8, point 12 takes the
    // characters at offsets 88 to 95.
    if (len >= 2 && (i + 1) * len <= PNAME.size()) {
      std::span<char> name = PNAME.subspan(i * len, len);
      std::fill(name.begin(), name.end(), ' ');
      YXRADJ(static_cast<int>(i + 1), name, 2);
    }
    if (2 * i + 1 < PTS.size()) {
      PTS[2 * i] = pts[i].first;
      PTS[2 * i + 1] = pts[i].second;
    }
  }
}

// Turning the sign of y keeps the order and the names, so point 1 of a channel or L section is
// still the flange tip, then on the left.
void Mirror(std::vector<Point>& pts) {
  for (Point& p : pts) p.first = -p.first;
}

// cos(15 degrees times K) for any K, from the seven values of the first
// quadrant, so that the axis points are exact.
float Cos15(int k) {
  static constexpr std::array<float, 7> quadrant{1.0f, 0.96592583f, 0.8660254f, 0.70710678f, 0.5f, 0.25881904f, 0.0f};
  // The second remainder is needed because % keeps the sign of a negative k: -5 stays -5, becomes
  // 19, and the last line returns quadrant[5], 0.2588, the cosine of -75 degrees.
  k = ((k % 24) + 24) % 24;
  if (k <= 6) return quadrant[static_cast<std::size_t>(k)];
  if (k <= 12) return -quadrant[static_cast<std::size_t>(12 - k)];
  if (k <= 18) return -quadrant[static_cast<std::size_t>(k - 12)];
  return quadrant[static_cast<std::size_t>(24 - k)];
}

}  // namespace

// The points run counter-clockwise from the right web at centroid height, so consecutive numbers
// are neighbours along the wall.
void YXFBOX(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN) {
  const float H = G(GEO, 1), TY = G(GEO, 2), TB = G(GEO, 3), TT = G(GEO, 4), B = G(GEO, 5);
  int32_t extreme = 0;
  settings::kExtremeFibre.get(extreme);
  const bool outer = extreme != 0;
  // The array is numbered like the caller's property vector: the calculator writes from index 1
  // on, which puts the centroid height at index 16.
  std::array<float, 17> pro{};
  SECBOX(GEO, std::span<float>(pro).subspan(1));
  const float zc = pro[16];
  // Web mid-plane, inner face and outer face: B 100 and TY 10 give 45, 40 and 50.
  const float yw = (B - TY) / 2.0f, yi = B / 2.0f - TY, yo = B / 2.0f;
  const float zt = H - TT / 2.0f - zc, zto = H - zc, zwt = H - TT - zc;
  const float zb = -(zc - TB / 2.0f), zbo = -zc, zwb = -(zc - TB);
  // The setting moves only these three coordinates; yi, zwt and zwb stay on the inner wall faces
  // either way.
  const float y = outer ? yo : yw, top = outer ? zto : zt, bottom = outer ? zbo : zb;
  Write({{y, 0.0f},
         {y, zwt},
         {y, top},
         {yi, top},
         {0.0f, top},
         {-yi, top},
         {-y, top},
         {-y, zwt},
         {-y, 0.0f},
         {-y, zwb},
         {-y, bottom},
         {-yi, bottom},
         {0.0f, bottom},
         {yi, bottom},
         {y, bottom},
         {y, zwb}},
        NPTS, PNAME, PTS, PNAMELEN);
}

// The points follow the wall from the bottom flange tip to the web, up the web and out along the
// top flange.
void YXFCHN(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN) {
  const float H = G(GEO, 1), TW = G(GEO, 2), B = G(GEO, 3), TF = G(GEO, 4);
  const float hw = H - 2.0f * TF;
  const float A = 2.0f * B * TF + TW * hw;
  // Distance of the centroid from the outer web face. H 100, TW 10, B 50 and TF 10 give A 1800 and
  // yc 58000 / 3600 = 16.1, so the tips lie at y 33.9 and the web mid-plane at -11.1.
  const float yc = (2.0f * TF * B * B + hw * TW * TW) / (2.0f * A);
  const float yt = B - yc, yi = -(yc - TW), yw = -(yc - TW / 2.0f);
  const float zf = H / 2.0f - TF / 2.0f, zi = H / 2.0f - TF;
  std::vector<Point> pts{{yt, -zf}, {0.0f, -zf}, {yi, -zf}, {yw, -zf},  {yw, -zi}, {yw, 0.0f},
                         {yw, zi},  {yw, zf},    {yi, zf},  {0.0f, zf}, {yt, zf}};
  if (std::lround(G(GEO, 8)) == 1) Mirror(pts);
  Write(pts, NPTS, PNAME, PTS, PNAMELEN);
}

// Points 1 to 9 lie on the flange mid-planes and the web line, points 10 to 13 on the outer
// corners of the flanges.
void YXFIOR(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN) {
  const float H = G(GEO, 1), BT = G(GEO, 3), TT = G(GEO, 4), BB = G(GEO, 5), TB = G(GEO, 6);
  std::array<float, 17> pro{};
  SECIOR(GEO, std::span<float>(pro).subspan(1));
  const float zc = pro[16];
  const float zt = H - TT / 2.0f - zc, zb = -(zc - TB / 2.0f);
  Write({{BT / 2.0f, zt},
         {0.0f, zt},
         {-BT / 2.0f, zt},
         {0.0f, H - TT - zc},
         {0.0f, 0.0f},
         {0.0f, -(zc - TB)},
         {BB / 2.0f, zb},
         {0.0f, zb},
         {-BB / 2.0f, zb},
         {BT / 2.0f, H - zc},
         {-BT / 2.0f, H - zc},
         {BB / 2.0f, -zc},
         {-BB / 2.0f, -zc}},
        NPTS, PNAME, PTS, PNAMELEN);
}

void YXFLSC(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN) {
  const float H = G(GEO, 1), TW = G(GEO, 2), B = G(GEO, 3), TF = G(GEO, 4);
  // The centroid without the fillet.
  const float hv = H - TF;
  const float A0 = B * TF + TW * hv;
  const float yc0 = (hv * TW * TW + TF * B * B) / (2.0f * A0);
  const float zc0 = (TW * hv * (hv / 2.0f + TF) + B * TF * TF / 2.0f) / A0;
  const float yw = -(yc0 - TW / 2.0f), zf = -(zc0 - TF / 2.0f);
  // The second point is halfway between the flange tip and the centroid axis; the eighth is at
  // mid-height of the leg above the flange.
  std::vector<Point> pts{{B - yc0, zf}, {(B - yc0) / 2.0f, zf}, {0.0f, zf}, {-(yc0 - TW), zf},
                         {yw, zf},      {yw, -(zc0 - TF)},      {yw, 0.0f}, {yw, hv / 2.0f + TF - zc0},
                         {yw, H - zc0}};
  if (static_cast<int>(std::trunc(G(GEO, 7))) == 1) Mirror(pts);
  Write(pts, NPTS, PNAME, PTS, PNAMELEN);
}

void YXFPIP(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN) {
  const float r = G(GEO, 2) / 2.0f;
  std::vector<Point> pts;
  // The sine is taken as the cosine of the complement, so both coordinates use the same exact
  // table: i = 2 gives 0.866 r and Cos15(4) = 0.5 r.
  for (int i = 0; i < 24; ++i) pts.emplace_back(r * Cos15(i), r * Cos15(6 - i));
  Write(pts, NPTS, PNAME, PTS, PNAMELEN);
}

void YXFUSY(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN) {
  const float H = G(GEO, 1), BT = G(GEO, 3), B1 = G(GEO, 4), TT = G(GEO, 5);
  const float BB = G(GEO, 6), B2 = G(GEO, 7), TB = G(GEO, 8);
  std::array<float, 17> pro{};
  SECUSY(GEO, std::span<float>(pro).subspan(1));
  const float yL = pro[15], zc = pro[16];
  // SECUSY measures the centroid from the left tip of the bottom flange; this refers it to the
  // web's centre line again. BB 100, B2 60 and yL 45 give yc 5, so the web points stand at y -5.
  const float yc = yL - BB + B2;
  // Right tips of the top and bottom flange from the centroid. Taking off B1 or B2 leads to the
  // web line, taking off the full width to the left tip.
  const float p1 = BB - B2 + B1 - yL, p7 = BB - yL;
  const float zt = H - zc - TT / 2.0f, zb = TB / 2.0f - zc;
  Write({{p1, zt},
         {p1 - B1, zt},
         {p1 - BT, zt},
         {-yc, H - zc - TT},
         {-yc, 0.0f},
         {-yc, TB - zc},
         {p7, zb},
         {p7 - B2, zb},
         {p7 - BB, zb}},
        NPTS, PNAME, PTS, PNAMELEN);
}

void YXFBAR(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN) {
  const float H = G(GEO, 1), BT = G(GEO, 2), BB = G(GEO, 3);
  const float A = (BB + BT) * H / 2.0f;
  // The trapezoid is split into two triangles with centroids at H/3 and 2H/3. H 6, BT 2 and BB 4
  // give (24 + 24) / 18 = 2.67.
  const float zc = (BB * H / 2.0f * H / 3.0f + BT * H / 2.0f * 2.0f * H / 3.0f) / A;
  // Width at centroid height, interpolated between the two edges: 3.11 for the same bar.
  const float bc = BT * zc / H + BB * (H - zc) / H;
  Write({{bc / 2.0f, 0.0f},
         {BT / 2.0f, H - zc},
         {0.0f, H - zc},
         {-BT / 2.0f, H - zc},
         {-bc / 2.0f, 0.0f},
         {-BB / 2.0f, -zc},
         {0.0f, -zc},
         {BB / 2.0f, -zc},
         {0.0f, 0.0f}},
        NPTS, PNAME, PTS, PNAMELEN);
}

}  // namespace korvel
