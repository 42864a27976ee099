// Polygons, lines and texts of the display being drawn, the window test and
// the grey shading of the hidden-surface display.
#include "drawing/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/numerics/geometry.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "drawing/items.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace drawing {
namespace {

using Store = ModuleState<TextAndShading, Lifetime::Program, ResetLayer::Interface>;

constexpr int32_t kMaxEdges = 10;
constexpr int32_t kEdgesOnly = 2001;

// The selected display is looked up afresh on each call, which is why DrawPolygon keeps the
// reference and passes it to ObjectColourOf.
Display& Drawn() {
  const Module& m = State();
  return DisplayOf(m.selectedType, m.selectedId);
}

// The answer is negated: true from CheckState means that the display is not being drawn. The
// callers put out their own message.
bool DrawingDisplay() { return !CheckState(kStateDrawingDis, false, false, ""); }

// Adds the first N points to the display's extents and tells whether all
// of them lie on one outer side of the window (SKWOUT of mode 1): each
// point is taken to the window once for both.
[[gnu::always_inline]] inline bool AddExtentsAndOutside(int32_t n, std::span<const float> x, std::span<const float> y,
                                                        std::span<const float> z) {
  constexpr int32_t kMost = 16;
  // The short path below uses fixed arrays of 16 points. Other counts go through SKWCTR and
  // SKWOUT, which take the points to the window separately. A count below 1 copies nothing and is
  // reported as outside.
  if (n < 1 || n > kMost) {
    const auto k = static_cast<std::size_t>(std::max(n, int32_t{0}));
    std::vector<float> cx(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(k));
    std::vector<float> cy(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(k));
    std::vector<float> cz(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(k));
    int32_t count = n;
    SKWCTR("ADD", count, cx, cy, cz);
    return SKWOUT(1, n, x, y, z);
  }
  // Every point the loop reads is written by UserPointsToWindow first.
  std::array<float, kMost> wx, wy, wz;
  const auto k = static_cast<std::size_t>(n);
  UserPointsToWindow(x.first(k), y.first(k), z.first(k), std::span<float>(wx.data(), k), std::span<float>(wy.data(), k),
                     std::span<float>(wz.data(), k));
  return AddExtentPointsOutside(k, x, y, z, std::span<const float>(wx.data(), k), std::span<const float>(wy.data(), k));
}

// Checked before the coordinates are read, because the spans carry their own sizes and may be
// shorter than the count given. A negative count is treated as zero.
bool Holds(std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t n) {
  const auto k = static_cast<std::size_t>(std::max(n, int32_t{0}));
  return x.size() >= k && y.size() >= k && z.size() >= k;
}

// The edges of a polygon stored as lines, each split so that picking near a
// vertex finds the vertex's identifier.
void StoreEdgeLines(int32_t id, std::span<const int32_t> ids, int32_t nids, std::span<const float> x,
                    std::span<const float> y, std::span<const float> z, int32_t nedge, int32_t colour, int32_t nc,
                    std::span<const int32_t> edgeColours, int32_t nl, std::span<const int32_t> edgeTypes,
                    bool& drawAtOnce, int32_t& status) {
  // Vertex numbers start at 1. A vertex beyond the given identifiers gets 0, which means that its
  // end of the edge is not split off.
  auto vertexId = [&](int32_t v) { return v <= nids ? ids[static_cast<std::size_t>(v - 1)] : 0; };
  // Colour and type carry over from edge to edge. With one entry in a list the first edge sets it
  // for the rest; with an empty list the polygon's colour and line type 1 stay.
  int32_t lineColour = colour, lineType = 1;
  for (int32_t i = 1; i <= nedge; ++i) {
    if (i <= nc) lineColour = edgeColours[static_cast<std::size_t>(i - 1)];
    if (i <= nl) lineType = edgeTypes[static_cast<std::size_t>(i - 1)];
    // The last edge closes back to vertex 1. A single edge is the line from vertex 1 to vertex 2
    // and must not wrap, or it would have no length.
    const int32_t q = nedge == 1 ? 2 : (i < nedge ? i + 1 : 1);
    const auto pi = static_cast<std::size_t>(i - 1), qi = static_cast<std::size_t>(q - 1);
    const std::array<float, 3> p{x[pi], y[pi], z[pi]};
    const std::array<float, 3> d{x[qi] - p[0], y[qi] - p[1], z[qi] - p[2]};
    const int32_t a = vertexId(i), b = vertexId(q);
    // Pieces as fractions of the edge with their identifiers.
    std::vector<std::array<float, 2>> cuts;
    std::vector<int32_t> owners;
    // With identifiers at both vertices, an edge of length 10 becomes pieces of 1.5, 7 and 1.5,
    // owned by the first vertex, the polygon and the second vertex. Without a vertex identifier
    // the middle piece reaches to that end.
    float from = 0.0f;
    if (a != 0) {
      cuts.push_back({0.0f, 0.15f});
      owners.push_back(a);
      from = 0.15f;
    }
    const float to = b != 0 ? 0.85f : 1.0f;
    cuts.push_back({from, to});
    owners.push_back(id);
    if (b != 0) {
      cuts.push_back({0.85f, 1.0f});
      owners.push_back(b);
    }
    for (std::size_t c = 0; c < cuts.size(); ++c) {
      auto at = [&](float t, int axis) {
        const auto ax = static_cast<std::size_t>(axis);
        // The far end is taken from the vertex itself instead of being computed as p + d, so
        // rounding cannot move it away from where the next edge starts.
        return t >= 1.0f ? std::array<float, 3>{x[qi], y[qi], z[qi]}[ax] : p[ax] + t * d[ax];
      };
      const std::array<float, 2> lx{at(cuts[c][0], 0), at(cuts[c][1], 0)};
      const std::array<float, 2> ly{at(cuts[c][0], 1), at(cuts[c][1], 1)};
      const std::array<float, 2> lz{at(cuts[c][0], 2), at(cuts[c][1], 2)};
      SKWSLN(owners[c], lx, ly, lz, lineColour, lineType, status);
      // The store does not take the line, so the remaining pieces are pointless: the caller draws
      // the whole polygon in one go instead.
      if (status == drawing::kNotDeferred) {
        status = 0;
        drawAtOnce = true;
        return;
      }
      // A failure ends the splitting with the negative status left for the caller. Pieces handed
      // over before it are not taken back here.
      if (status < 0) return;
    }
  }
}

// The drawing stage of a polygon: colours, line types, vertex identifiers,
// and storing or drawing. Inline: an element's every face comes this way.
[[gnu::always_inline]] inline void DrawPolygon(int32_t id, int32_t nids, std::span<const int32_t> ids,
                                               std::span<const float> x, std::span<const float> y,
                                               std::span<const float> z, int32_t nedge, int32_t mode, int32_t& status) {
  Display& d = Drawn();
  // The default is put in before the edge test, so a display whose default fill is edged also gets
  // its edge colours and types.
  if (mode == 0) mode = d.fill;
  const bool edged = mode >= 1001 && mode <= kEdgesOnly;
  // Outlines may have more edges than the ten entries kept here, so the per-edge settings are read
  // for at most the first ten.
  const int32_t edges = std::min(nedge, kMaxEdges);

  std::array<int32_t, kMaxEdges> edgeColours{};
  int32_t nc = 0;
  // Entry 3 belongs to object 4, the polygon edge. When it is bound to one of the objects 5 to 7,
  // a single colour serves every edge and the display's per-edge colours are not read.
  if (d.colourSource[3] >= 5 && d.colourSource[3] <= 7) {
    edgeColours[0] = ObjectColourOf(d, 4);
    nc = 1;
  } else if (edged) {
    nc = 1;
    for (int32_t i = 0; i < edges; ++i) {
      const auto k = static_cast<std::size_t>(i);
      edgeColours[k] = SKWGCO(4, d.edgeColours[k]);
      // One differing neighbour is enough to pass the whole list. The loop still runs to its end,
      // because every entry counted by nc must be filled: colours 3, 3, 5 give nc 3, while 3, 3, 3
      // give nc 1.
      if (i > 0 && edgeColours[k] != edgeColours[k - 1]) nc = edges;
    }
  }

  int32_t colour = ObjectColourOf(d, 3);
  const ItemStore& items = Items();
  if (items.hiddenState == 1) {
    // A polygon that spans no plane takes the first lit grey.
    colour = 2;
    // The grey replaces only the surface colour. The edge colours worked out above stay as they
    // are.
    SKWSHD(1, nedge, x, y, z, colour);
  }

  // One line type for every edge when the edges' types are all the same
  // (the common case), else one for each.
  std::array<int32_t, kMaxEdges> edgeTypes;
  int32_t nl = 0;
  if (edged) {
    nl = 1;
    edgeTypes[0] = d.lineTypes[0];
    for (int32_t i = 1; i < edges && nl == 1; ++i)
      if (d.lineTypes[static_cast<std::size_t>(i)] != d.lineTypes[static_cast<std::size_t>(i - 1)]) nl = edges;
    if (nl > 1) std::copy_n(d.lineTypes.begin(), nl, edgeTypes.begin());
  }

  // The count is limited to what the span holds, so the lookup in StoreEdgeLines stays within it.
  // A list of zeros counts as having no identifiers and avoids the splitting.
  const auto given = static_cast<std::size_t>(std::clamp(nids, int32_t{0}, static_cast<int32_t>(ids.size())));
  const std::span<const int32_t> vertexIds = ids.first(given);
  const bool withIds = std::any_of(vertexIds.begin(), vertexIds.end(), [](int32_t v) { return v != 0; });
  const std::span<const int32_t> ec(edgeColours.data(), static_cast<std::size_t>(nc));
  const std::span<const int32_t> et(edgeTypes.data(), static_cast<std::size_t>(nl));

  if (items.hiddenState == 0 && items.pickState == 0) {
    // Nothing is deferred: the polygon is drawn at once, as the store would
    // say (its vertex identifiers are kept only for picking).
    status = 0;
    SKWDPL(x, y, z, nedge, mode, colour, nc, ec, nl, et);
    return;
  }
  if (!withIds) {
    SKWSPL(id, x, y, z, nedge, mode, colour, nc, ec, nl, et, status);
    if (status == drawing::kNotDeferred) {
      status = 0;
      SKWDPL(x, y, z, nedge, mode, colour, nc, ec, nl, et);
    }
    return;
  }
  // The surface is stored without edge colours or types, since its edges follow as separate lines
  // that can carry vertex identifiers. A single edge has no surface and goes straight to the
  // lines.
  if (nedge > 1) {
    SKWSPL(id, x, y, z, nedge, mode, colour, 0, {}, 0, {}, status);
    if (status == drawing::kNotDeferred) {
      status = 0;
      SKWDPL(x, y, z, nedge, mode, colour, nc, ec, nl, et);
      return;
    }
    if (status < 0) return;
  }
  bool drawAtOnce = false;
  StoreEdgeLines(id, vertexIds, static_cast<int32_t>(given), x, y, z, nedge, colour, nc, ec, nl, et, drawAtOnce,
                 status);
  // The full edge lists are used here, so the polygon drawn at once has the same edges as one that
  // was never split.
  if (drawAtOnce) SKWDPL(x, y, z, nedge, mode, colour, nc, ec, nl, et);
}

}  // namespace

TextAndShading& Primitives() { return Store::Get(); }
void ResetPrimitivesState() { Store::Reset(); }

void DrawCheckedOutline(int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z,
                        int32_t nedge, int32_t& status) {
  // The extents are extended even when the outline is then skipped, so they cover what lies
  // outside the window too. STATUS is left unchanged in that case.
  if (AddExtentsAndOutside(nedge, x, y, z)) return;
  DrawPolygon(id, 0, {}, x, y, z, nedge, kEdgesOnly, status);
}

int32_t ObjectColour(int32_t object) { return ObjectColourOf(Drawn(), object); }

int32_t ObjectColourOf(const Display& d, int32_t object) {
  // Objects are numbered from 1 and the tables from 0. A source of 5 to 7 names the object whose
  // colour is used: object 3 with source 6 takes the colour of object 6. Other sources mean the
  // object's own colour.
  const int32_t source = d.colourSource[static_cast<std::size_t>(object - 1)];
  if (source >= 5 && source <= 7) return SKWGCO(source, d.colours[static_cast<std::size_t>(source - 1)]);
  return SKWGCO(object, d.colours[static_cast<std::size_t>(object - 1)]);
}

}  // namespace drawing

using drawing::Primitives;
using drawing::TextAndShading;

void SKDPOL(int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<const float> x, std::span<const float> y,
            std::span<const float> z, int32_t nedge, int32_t mode, int32_t& status) {
  if (!drawing::DrawingDisplay()) {
    drawing::Say({"Programming error using Sketra routine SKDPOL", "A display is not being drawn"}, 2);
    return;
  }
  if (mode != drawing::kEdgesOnly && (nedge < 3 || nedge > drawing::kMaxEdges)) {
    char line[80];
    std::snprintf(line, sizeof line, "SKDPOL: No. of Polygon edges = %2d, should be [3,%2d]", nedge,
                  drawing::kMaxEdges);
    drawing::Say({line}, 2);
    return;
  }
  if (mode == drawing::kEdgesOnly && nedge < 1) {
    char line[80];
    std::snprintf(line, sizeof line, "SKDPOL: No. of Polygon edges = %2d, should be 1 or more", nedge);
    drawing::Say({line}, 2);
    return;
  }
  if (mode < 0 || mode > drawing::kEdgesOnly) {
    MSGPUT("SKDPOL called with illegal MODE:");
    MSGADI(1, mode);
    MSGUSE(2);
    return;
  }
  // One edge still needs two points, both for the size check and for the window test.
  const int32_t n = nedge == 1 ? 2 : nedge;
  if (!drawing::Holds(x, y, z, n)) {
    MSGPUT("SKDPOL called with fewer vertices than edges:");
    MSGADI(1, nedge);
    MSGUSE(2);
    return;
  }
  // This comes after the refusals, so a rejected polygon does not change the display's extents.
  if (drawing::AddExtentsAndOutside(n, x, y, z)) return;
  drawing::DrawPolygon(id, nids, ids, x, y, z, nedge, mode, status);
}

void SKDLIN(int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t linetype,
            int32_t& status) {
  if (!drawing::DrawingDisplay()) {
    drawing::Say({"Programming error using Sketra routine SKDLIN", "A display is not being drawn"}, 2);
    status = -1;
    return;
  }
  if (!drawing::Holds(x, y, z, 2)) {
    MSGPUT("SKDLIN called with fewer than two points");
    MSGUSE(2);
    status = -1;
    return;
  }
  const int32_t colour = drawing::ObjectColour(2);
  const int32_t type = linetype == -1 ? drawing::Drawn().lineType : linetype;
  // The line counts towards the extents whether or not it is drawn.
  if (drawing::AddExtentsAndOutside(2, x, y, z)) return;
  SKWSLN(id, x, y, z, colour, type, status);
  if (status == drawing::kNotDeferred) {
    status = 0;
    SKWDLN(x, y, z, colour, type);
  }
}

bool SKWOUT(int32_t mode, int32_t n, std::span<const float> x, std::span<const float> y, std::span<const float> z) {
  if (n < 1) return true;
  const std::array<float, 6>& w = drawing::State().window;
  // Each flag holds as long as every point so far is beyond that side, and the test ends once none
  // is left. A line from left of the window to above it clears all four and counts as not outside,
  // though it may miss the window. A point exactly on the border is not beyond it.
  bool left = true, right = true, below = true, above = true;
  for (int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    float px = x[k], py = y[k];
    if (mode != 0) {
      float pz = 0;
      USRWIN(x[k], y[k], z[k], px, py, pz);
    }
    left = left && px < w[0];
    right = right && px > w[1];
    below = below && py < w[2];
    above = above && py > w[3];
    if (!left && !right && !below && !above) return false;
  }
  return true;
}

void SKWSHD(int32_t mode, int32_t n, std::span<const float> x, std::span<const float> y, std::span<const float> z,
            int32_t& shade) {
  TextAndShading& s = Primitives();
  // This set-up must run before polygons are shaded, since the MODE 1 branch reads the light, the
  // eye, the tolerances and the grey counts it leaves in the shared state.
  if (mode != 1) {
    s.colours = drawing::State().colours.count;
    // With 100 colours, lit becomes 75 and dark 23. The 2 taken off keeps the first two indices, 0
    // and 1, out of the greys.
    s.lit = static_cast<int32_t>(std::lround(s.colours * 0.75));
    s.dark = s.colours - s.lit - 2;
    std::array<float, 6> w{};
    SKWIND("GETtemp", w);
    const double dx = w[1] - w[0], dy = w[3] - w[2], dz = w[5] - w[4];
    // The plane tolerance grows with the window's diagonal, so the test does not depend on the
    // units of the model.
    s.tol1 = static_cast<float>(1e-9 * std::sqrt(dx * dx + dy * dy + dz * dz));
    s.tol2 = 1e-5f;
    s.light = {3 * w[1], 2 * w[3], 2 * w[5]};
    s.eye = {(w[0] + w[1]) / 2, (w[2] + w[3]) / 2, 5 * w[5]};
    return;
  }
  const int32_t m = std::max(n, int32_t{2});
  if (!drawing::Holds(x, y, z, m)) return;
  auto window = [&](int32_t v) {
    const auto k = static_cast<std::size_t>(v - 1);
    std::array<float, 3> p{};
    USRWIN(x[k], y[k], z[k], p[0], p[1], p[2]);
    return p;
  };
  // The plane is taken from the first, a middle and the last vertex, which spreads the points
  // round the outline: 1, 3 and 4 of four, or 1, 6 and 10 of ten.
  const std::array<float, 3> p1 = window(1), p2 = window(m / 2 + 1), p3 = window(m);
  bool ok = false;
  std::array<float, 4> plane{};
  PLANE3(p1.data(), p2.data(), p3.data(), s.tol1, s.tol2, ok, plane.data());
  if (!ok) return;
  std::array<float, 3> q{};
  float dist = 0, lightSide = 0, eyeSide = 0;
  LINPNT(s.light.data(), plane.data(), 3, q.data(), dist, lightSide);
  LINPNT(s.eye.data(), plane.data(), 3, q.data(), dist, eyeSide);
  double cx = 0, cy = 0, cz = 0;
  for (int32_t i = 0; i < m; ++i) {
    const auto k = static_cast<std::size_t>(i);
    cx += x[k], cy += y[k], cz += z[k];
  }
  std::array<float, 3> g{};
  // The middle of the vertices is averaged in user coordinates and taken to the window once. The
  // direction to the light is measured from there.
  USRWIN(static_cast<float>(cx / m), static_cast<float>(cy / m), static_cast<float>(cz / m), g[0], g[1], g[2]);
  const double lx = s.light[0] - g[0], ly = s.light[1] - g[1], lz = s.light[2] - g[2];
  const double len = std::sqrt(lx * lx + ly * ly + lz * lz);
  double cosine = 1.0;
  // The absolute value makes the angle independent of which way the normal points, so it lies
  // between 0 and 90 degrees. The limit of 1 keeps rounding from giving acos a value outside its
  // range.
  if (len > 0) cosine = std::min(1.0, std::fabs((lx * plane[0] + ly * plane[1] + lz * plane[2]) / len));
  const double a = std::acos(cosine) * 180.0 / kDoublePi;
  // The eye sees the lit face when light and eye are on the same side of the plane. With 100
  // colours, that face runs from 2 in direct light to 77 at 90 degrees. The unlit face starts at
  // the same 77 and rises to 99 as the light falls straighter on its back.
  if (lightSide == eyeSide) {
    shade = static_cast<int32_t>(std::lround(s.lit * a / 90.0 + 2.0));
  } else {
    // Light falling nearly straight on the back would give the index one
    // past the last grey of the table: it takes the last grey.
    shade = std::min(static_cast<int32_t>(std::lround(s.colours - s.dark * a / 90.0)), s.colours - 1);
  }
}

void SK3TXT(int32_t /*spare*/, std::span<const float, 3> point, std::span<const std::string_view> texts, int32_t ntext,
            int32_t& status) {
  if (ntext < 1) {
    status = -1;
    return;
  }
  // An empty TEXTS span brings the count to 0, so no text is written and STATUS keeps its value.
  ntext = std::min(ntext, static_cast<int32_t>(texts.size()));
  char escape = '@';
  SKOESC("GET", escape);
  LINE3(point[0], point[1], point[2], 0);
  const TextAndShading& s = Primitives();
  const bool stacked = s.labelAlign == 1 && s.alongMember == 1;
  for (int32_t i = 1; i <= ntext; ++i) {
    std::string buffer(texts[static_cast<std::size_t>(i - 1)].substr(0, 80));
    auto length = static_cast<std::size_t>(LSTNBL(buffer));
    buffer.resize(length);
    // Unstacked texts form one label: each but the last ends with the escape character and N. A
    // blank text in the middle still sends these two characters and so keeps its line, while a
    // blank last text sends nothing.
    if (!stacked) {
      if (i < ntext) {
        buffer += escape;
        buffer += 'N';
        length += 2;
      }
    } else if (i > 1) {
      // The first text keeps the justification already set, for instance by SKSTXA. The second
      // gets 0.9 and the third 1.8 as the vertical value, which sets them apart across the member.
      CJUST(0.5f, static_cast<float>(i - 1) * 0.9f);
    }
    if (length > 0) SK2TXT(buffer);
  }
}

void SK2TXT(std::string_view text) {
  if (SKWCHK("Drawing DIS", false, true, "SK2TXT")) return;
  // Elements 12 to 14 of the saved matrix hold its translation. Resetting to the identity and
  // putting back only this part keeps the text at its place while rotation and scale drop out.
  std::array<float, 16> saved{};
  SAVTRN(saved);
  BGNTRN();
  IDEN();
  XLAT3(saved[12], saved[13], saved[14]);
  CFONT(drawing::Drawn().font);
  COTIND(drawing::ObjectColour(8));
  const TextAndShading& s = Primitives();
  // The angle comes from the latest SKSTXA call, so that call must come before the text it is
  // meant for.
  if (s.labelAlign == 1) CROTAD(s.textAngle);
  CHARC(text);
  XLAT3(-saved[12], -saved[13], -saved[14]);
  ENDTRN();
}

void SKSTXA(std::span<const float, 6> x, int32_t mode, float& angle, float hjust, float vjust, int32_t flag) {
  TextAndShading& s = Primitives();
  if (s.labelAlign != 1) return;
  if (mode == 0) {
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    USRWIN(x[0], x[1], x[2], x1, y1, z1);
    USRWIN(x[3], x[4], x[5], x2, y2, z2);
    // The full arc tangent keeps a member seen end-on (no extent on the
    // screen) at angle 0; the angle is folded so that texts never read
    // upside down.
    double a = std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1) * 180.0 / kDoublePi;
    // A member at 135 degrees gets its text at -45, and one at -120 gets 60. Exactly 90 and -90
    // are left as they are.
    if (a > 90.0) a -= 180.0;
    if (a < -90.0) a += 180.0;
    s.textAngle = static_cast<float>(a);
    angle = s.textAngle;
  } else if (mode == 1) {
    s.textAngle = angle;
  }
  // Justification and flag are set for other MODE values too, with the earlier text angle kept.
  // SK3TXT reads the flag to decide whether to stack its texts.
  CJUST(hjust, vjust);
  s.alongMember = flag;
}

void SKSLAL(int32_t sw) {
  // Switching alignment off leaves the stored angle and flag in place, but SK2TXT and SK3TXT
  // ignore them until it is on again.
  if (sw == 0 || sw == 1) Primitives().labelAlign = sw;
}

}  // namespace korvel
