// Finite elements and their labels.
#include "drawing/elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/transform.h"
#include "resfile/records/eltypes.h"
#include "drawing/hidden.h"
#include "drawing/items.h"
#include "drawing/state.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"

namespace korvel {
namespace drawing {
namespace {

constexpr int32_t kSlots = 31;
constexpr std::size_t kLabelLength = 30;
constexpr int32_t kBeam = 15;
constexpr int32_t kOutline = 2001;
// The kernel's number of its routine USRWIN (user to window coordinates).
constexpr int32_t kUserToWindow = 250;

// Drawing objects and colour sources by their numbers (SKWCIN's words).
constexpr int32_t kPolygonSurface = 3, kPolygonEdge = 4, kText = 8;
constexpr int32_t kFromDefault = -1, kFromElementCentroid = 5, kFromElementNode = 6, kFromElementEdge = 7;

// SKWIND("GETtemp") of the selected display: its temporary window.
std::array<float, 6> TempWindow() {
  std::array<float, 6> w{};
  if (CheckState(kStateSelectedDis, false, true, "SKWIND")) return w;
  const Module& m = State();
  return DisplayOf(m.selectedType, m.selectedId).temp;
}

// The selected display, or null when none is selected (the routines that
// would read or set it then say their programming errors themselves).
Display* SelectedOrNull() {
  const Module& m = State();
  return m.selectedType >= 1 ? &DisplayOf(m.selectedType, m.selectedId) : nullptr;
}

// SKWCIN of one primitive's colour source as SKDELE sets it round each
// element: written into the selected display at once, or said as refused.
void PutSource(Display* d, int32_t primitive, int32_t source) {
  if (d != nullptr) {
    d->colourSource[static_cast<std::size_t>(primitive - 1)] = source;
  } else {
    SetColourSource(primitive, source, "SKWCIN");
  }
}

struct LabelSlot {
  int32_t count = 0;
  std::array<std::string, 2> texts;
};

// The window-coordinate box a written label covers: left, right, bottom, top.
using LabelBox = std::array<double, 4>;

struct ElementLabels {
  int32_t pending = -1;
  std::array<LabelSlot, kSlots> slots{};
  int32_t beamLabels = 1;
  // The labels written in the display being drawn, so that a label that
  // would overprint one of them is left out.
  std::vector<LabelBox> placed;
  // The labels asked for and written since SkCountLabels.
  int32_t wanted = 0, written = 0;
  // The element-type table's answers for the type last drawn (the tables
  // are constant; a model's elements come in long runs of one type).
  struct TypeShape {
    bool known = false;
    int32_t type = 0;
    int dim = 0, nnod = 0, ierr = 0, nfaces = 1;
    static constexpr std::size_t kFaces = 6;
    std::array<bool, kFaces> faceKnown{};
    std::array<int, kFaces> faceCount{}, faceSide{};
    std::array<std::array<int, 27>, kFaces> faceNodes{};
  } shape;
};
using Store = ModuleState<ElementLabels, Lifetime::Program, ResetLayer::Interface>;

using Vec = std::array<double, 3>;

Vec Window(double x, double y, double z) {
  float wx = 0, wy = 0, wz = 0;
  USRWIN(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), wx, wy, wz);
  return {wx, wy, wz};
}

Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }

// The diagonal of the display's temporary window in x and y.
double WindowDiagonal() {
  std::array<float, 6> w{};
  SKWIND("GETtemp", w);
  return std::hypot(static_cast<double>(w[1]) - w[0], static_cast<double>(w[3]) - w[2]);
}

// Draws one flat piece of the face through the polygon routine; its status
// is not passed on (a memory failure of the store is reported there).
// The corners come as a list on the stack: a face is cut into many pieces.
void Piece(int32_t id, std::span<const int32_t> ids, std::initializer_list<Vec> p, int32_t mode) {
  std::array<float, 4> x{}, y{}, z{};
  std::size_t i = 0;
  for (const Vec& q : p) {
    x[i] = static_cast<float>(q[0]);
    y[i] = static_cast<float>(q[1]);
    z[i] = static_cast<float>(q[2]);
    ++i;
  }
  int32_t status = 0;
  const auto n = static_cast<int32_t>(p.size());
  SKDPOL(id, static_cast<int32_t>(ids.size()), ids, std::span<const float>(x.data(), p.size()),
         std::span<const float>(y.data(), p.size()), std::span<const float>(z.data(), p.size()), n, mode, status);
}

// The eight quadratic serendipity shape functions at (XI, ETA), nodes 1 to
// 8 counter-clockwise from the corner (-1, -1), corners and mid-sides
// alternating.
std::array<double, 8> Shape(double xi, double eta) {
  static constexpr std::array<std::array<double, 2>, 8> kNodes = {
      {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
  std::array<double, 8> n{};
  for (std::size_t i = 0; i < 8; ++i) {
    const double a = kNodes[i][0], b = kNodes[i][1];
    if (a != 0 && b != 0) {
      n[i] = 0.25 * (1 + xi * a) * (1 + eta * b) * (xi * a + eta * b - 1);
    } else if (a == 0) {
      n[i] = 0.5 * (1 - xi * xi) * (1 + eta * b);
    } else {
      n[i] = 0.5 * (1 + xi * a) * (1 - eta * eta);
    }
  }
  return n;
}

// Distance of M from the line through A and B, over the distance of A and B.
double RelativeOffset(const Vec& m, const Vec& a, const Vec& b) {
  const Vec ab = Sub(b, a);
  const double len = Length(ab);
  if (!(len > 0)) return 0.0;
  return Length(Cross(ab, Sub(m, a))) / (len * len);
}

void EightNodeFace(int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<const Vec, 8> v, int32_t mode) {
  const std::array<double, 8> at0 = Shape(0, 0);
  Vec m{};
  for (std::size_t i = 0; i < 8; ++i)
    for (std::size_t a = 0; a < 3; ++a) m[a] += at0[i] * v[i][a];
  const double d1 = RelativeOffset(m, v[1], v[5]), d2 = RelativeOffset(m, v[3], v[7]);
  if (d1 + d2 <= 0.001) {
    std::array<int32_t, 4> cornerIds{};
    const int32_t k = std::min(nids, int32_t{8});
    int32_t given = 0;
    for (int32_t c = 0; c < 4; ++c) {
      if (2 * c < k) {
        cornerIds[static_cast<std::size_t>(c)] = ids[static_cast<std::size_t>(2 * c)];
        given = c + 1;
      }
    }
    Piece(id, std::span<const int32_t>(cornerIds.data(), static_cast<std::size_t>(given)), {v[0], v[2], v[4], v[6]},
          mode);
    return;
  }
  const double l = std::max(Length(Sub(v[4], v[0])), Length(Sub(v[6], v[2])));
  const int32_t n = PatchCount(l, WindowDiagonal());
  const double step = 2.1 / n;
  auto map = [&](double xi, double eta) {
    const std::array<double, 8> s = Shape(xi, eta);
    Vec p{};
    for (std::size_t i = 0; i < 8; ++i)
      for (std::size_t a = 0; a < 3; ++a) p[a] += s[i] * v[i][a];
    return p;
  };
  for (int32_t r = 0; r < n; ++r) {
    const double eta0 = -1.05 + r * step, eta1 = eta0 + step;
    for (int32_t c = 0; c < n; ++c) {
      const double xi0 = -1.05 + c * step, xi1 = xi0 + step;
      Piece(id, {}, {map(xi0, eta0), map(xi1, eta0), map(xi1, eta1), map(xi0, eta1)}, mode);
    }
  }
}

// Whether the face through window points A, B, C turns its outer side
// (away from the element centre G) towards the eye point E.
bool FacesEye(const Vec& a, const Vec& b, const Vec& c, const Vec& g, const Vec& e) {
  Vec n = Cross(Sub(b, a), Sub(c, a));
  double d = -Dot(n, a);
  if (Dot(n, g) + d > 0) {
    n = {-n[0], -n[1], -n[2]};
    d = -d;
  }
  return Dot(n, e) + d >= 0;
}

void PadLabel(std::string& text, std::string_view from) {
  text.assign(from.substr(0, std::min(from.size(), kLabelLength)));
  text.resize(kLabelLength, ' ');
}

// The box of COUNT label lines of LENGTH characters written at POINT, in
// window coordinates, with the display's character size.
LabelBox BoxOf(const Vec& point, std::size_t length, int32_t count) {
  const Module& m = State();
  const Vec w = Window(point[0], point[1], point[2]);
  const double cw = std::fabs(m.charWidth), ch = std::fabs(m.charHeight);
  return {w[0], w[0] + static_cast<double>(length) * cw, w[1] - static_cast<double>(count - 1) * 1.5 * ch, w[1] + ch};
}

// True when box A comes too close to box B to be read apart from it: the
// two share some height and stand less than half a character's width
// apart across (labels that touch, even at a corner, read as one number:
// "8.28E+078.18E+07").
bool Overprints(const LabelBox& a, const LabelBox& b, double cw) {
  const double x = std::min(a[1], b[1]) - std::max(a[0], b[0]);
  const double y = std::min(a[3], b[3]) - std::max(a[2], b[2]);
  return x > -0.5 * cw && y > 0.0;
}

// Writes the texts of label SLOT at POINT and empties the slot. A label
// that would overprint one already written in the display is left out, so
// that a dense model keeps readable numbers rather than a mass of digits.
void WriteSlot(LabelSlot& slot, const Vec& point) {
  if (slot.count > 0) {
    std::size_t length = 0;
    for (int32_t i = 0; i < slot.count; ++i)
      length = std::max(length, static_cast<std::size_t>(LSTNBL(slot.texts[static_cast<std::size_t>(i)])));
    ElementLabels& labels = Store::Get();
    const Module& m = State();
    const LabelBox box = BoxOf(point, length, slot.count);
    const double cw = std::fabs(m.charWidth);
    if (length > 0) ++labels.wanted;
    for (const LabelBox& other : labels.placed) {
      if (length > 0 && Overprints(box, other, cw)) {
        slot.count = 0;
        return;
      }
    }
    if (length > 0) {
      labels.placed.push_back(box);
      ++labels.written;
    }
    const std::array<std::string_view, 2> texts{slot.texts[0], slot.texts[1]};
    const std::array<float, 3> at{static_cast<float>(point[0]), static_cast<float>(point[1]),
                                  static_cast<float>(point[2])};
    int32_t status = 0;
    SK3TXT(0, at, texts, slot.count, status);
  }
  slot.count = 0;
}

// The shape of element type TYPE (dimension, node count, faces), worked
// out once for the type last drawn: the element-type tables are constant.
ElementLabels::TypeShape& ShapeOf(ElementLabels::TypeShape& shape, int32_t type) {
  if (shape.known && shape.type == type) return shape;
  shape = {};
  ELDIMN(type, shape.dim, shape.ierr);
  if (shape.ierr == 0) ELNNOD(type, shape.nnod, shape.ierr);
  if (shape.ierr == 0 && shape.nnod > 0 && shape.dim >= 2 && shape.dim <= 3) ELDIMK(type, shape.nfaces);
  shape.type = type;
  shape.known = true;
  return shape;
}

// One element as SKDELE draws it: its coordinates (shrunk about the
// centre in place) and its type's shape.
struct ElementToDraw {
  int32_t id;
  int32_t type;
  int32_t nids;
  std::span<const int32_t> ids;
  std::span<float> xyz;
  ElementLabels::TypeShape& shape;
  const Display* display;  // the selected display, null when none is
};

// The element's centre; its nodes are drawn toward it by the shrink factor.
Vec ShrunkAboutCentre(const ElementToDraw& e) {
  const auto nnod = static_cast<std::size_t>(std::max(e.shape.nnod, 0));
  const double count = e.shape.nnod;
  // The sums and the coordinates in locals and through a pointer, in the
  // same order of operations as node by node, axis by axis.
  float* const c = e.xyz.data();
  // SKOSRK's factor: 1 without a selected display.
  const double s = e.display != nullptr ? e.display->shrink : 1.0f;
#if defined(__GNUC__)
  // x and y side by side in the two lanes of one vector (where the compiler
  // has them), z alone: the same operations on each, so the same values.
  typedef double Pair __attribute__((vector_size(16)));
  const Pair counts = {count, count}, factors = {s, s};
  Pair gxy = {0.0, 0.0};
  double gz = 0;
  for (std::size_t i = 0; i < nnod; ++i) {
    const Pair p = {c[3 * i], c[3 * i + 1]};
    gxy += p / counts;
    gz += static_cast<double>(c[3 * i + 2]) / count;
  }
  for (std::size_t i = 0; i < nnod; ++i) {
    const Pair p = {c[3 * i], c[3 * i + 1]};
    const Pair q = gxy + (p - gxy) * factors;
    c[3 * i] = static_cast<float>(q[0]);
    c[3 * i + 1] = static_cast<float>(q[1]);
    c[3 * i + 2] = static_cast<float>(gz + (c[3 * i + 2] - gz) * s);
  }
  return {gxy[0], gxy[1], gz};
#else
  double gx = 0, gy = 0, gz = 0;
  for (std::size_t i = 0; i < nnod; ++i) {
    gx += static_cast<double>(c[3 * i]) / count;
    gy += static_cast<double>(c[3 * i + 1]) / count;
    gz += static_cast<double>(c[3 * i + 2]) / count;
  }
  for (std::size_t i = 0; i < nnod; ++i) {
    c[3 * i] = static_cast<float>(gx + (c[3 * i] - gx) * s);
    c[3 * i + 1] = static_cast<float>(gy + (c[3 * i + 1] - gy) * s);
    c[3 * i + 2] = static_cast<float>(gz + (c[3 * i + 2] - gz) * s);
  }
  return {gx, gy, gz};
#endif
}

// The angle of a beam's label along the member, in degrees (0 otherwise).
float BeamLabelAngle(const ElementToDraw& e) {
  if (e.type != kBeam || Primitives().labelAlign != 1 || e.shape.nnod < 2) return 0.0f;
  const Vec a = Window(e.xyz[0], e.xyz[1], e.xyz[2]), b = Window(e.xyz[3], e.xyz[4], e.xyz[5]);
  // The arc tangent of the slope, folded so that a label never reads
  // upside down; a member seen end-on takes 90 degrees, not a NaN.
  double deg = std::atan2(b[1] - a[1], b[0] - a[0]) * 180.0 / kDoublePi;
  if (deg > 90.0) deg -= 180.0;
  if (deg < -90.0) deg += 180.0;
  return static_cast<float>(deg);
}

// What a face's node list says: draw it, pass it by, or stop the faces.
enum class FaceNodesAre { kDrawn, kNotDrawable, kEnd };

// The node numbers of face F (K of them) at NODES: the type's kept list
// itself, or FACENODES filled here.
FaceNodesAre FaceNodes(const ElementToDraw& e, int f, std::array<int, 27>& faceNodes, const int*& nodes, int& k) {
  ElementLabels::TypeShape& shape = e.shape;
  nodes = faceNodes.data();
  const int nnod = shape.nnod;
  if (shape.dim == 1) {
    if (nnod == 2) {
      faceNodes[0] = 1, faceNodes[1] = 2, k = 2;
    } else if (nnod == 3) {
      faceNodes[0] = 1, faceNodes[1] = 3, faceNodes[2] = 2, k = 3;
    } else {
      return FaceNodesAre::kNotDrawable;
    }
    return FaceNodesAre::kDrawn;
  }
  int side = 0;
  const auto fi = static_cast<std::size_t>(f - 1);
  if (fi < shape.faceKnown.size() && shape.faceKnown[fi]) {
    k = shape.faceCount[fi];
    side = shape.faceSide[fi];
    // A face of all the element's nodes numbers them below.
    if (side != 1) nodes = shape.faceNodes[fi].data();
  } else {
    faceNodes.fill(0);
    ELBNSD(e.type, f, k, faceNodes, side);
    if (fi < shape.faceKnown.size()) {
      shape.faceKnown[fi] = true;
      shape.faceCount[fi] = k;
      shape.faceSide[fi] = side;
      shape.faceNodes[fi] = faceNodes;
    }
  }
  if (side == 1) {
    k = std::min(nnod, 27);
    for (int i = 0; i < k; ++i) faceNodes[static_cast<std::size_t>(i)] = i + 1;
  } else if (side != 0) {
    return FaceNodesAre::kEnd;
  }
  return FaceNodesAre::kDrawn;
}

// Whether a solid's face, drawn hidden, turns away from the eye (its
// three sample corners in window coordinates against the centre GW).
bool FacesAway(std::span<const float> fx, std::span<const float> fy, std::span<const float> fz, int k, const Vec& gw,
               const Vec& eye) {
  std::array<int, 3> sample{};
  if (k == 6 || k == 8) {
    sample = {1, 3, 5};
  } else if (k == 3 || k == 4) {
    sample = {1, 2, 3};
  } else {
    // Faces of other node counts cannot be split: refused by the drawing.
    return false;
  }
  auto wp = [&](int i) {
    const auto j = static_cast<std::size_t>(i - 1);
    return Window(fx[j], fy[j], fz[j]);
  };
  return !FacesEye(wp(sample[0]), wp(sample[1]), wp(sample[2]), gw, eye);
}

// Draws the element's faces (a line element's one line); false when its
// node count gives no face to draw. STATUS becomes -1 when a face fails.
bool DrawFaces(const ElementToDraw& e, const Vec& g, int32_t& status) {
  const int dim = e.shape.dim;
  const bool hidden = Items().hiddenState == 1;
  const int nfaces = dim != 1 ? e.shape.nfaces : 1;
  const int32_t mode = dim == 1 ? kOutline : (hidden ? 1 : kOutline);
  const std::array<float, 6> w = e.display != nullptr ? e.display->temp : TempWindow();
  // The eye point only turns a solid's faces away in the hidden display.
  const bool turnsAway = dim == 3 && hidden;
  const Vec eye = turnsAway ? Vec{(w[0] + w[1]) / 2.0, (w[2] + w[3]) / 2.0, 1000.0 * w[5]} : Vec{};
  // The centre in window coordinates turns a solid's faces away; for any
  // other element the transformation is left out and only the kernel's
  // entry made, which counts the call as the transformation's would have.
  Vec gw{};
  if (turnsAway) {
    gw = Window(g[0], g[1], g[2]);
  } else {
    G1ENTR(kUserToWindow, kNoRequirement);
  }
  for (int f = 1; f <= nfaces && status == 0; ++f) {
    // Filled by FaceNodes as far as K when NODES points there; only those
    // entries are read.
    std::array<int, 27> faceNodes;
    const int* nodes = nullptr;
    int k = 0;
    const FaceNodesAre are = FaceNodes(e, f, faceNodes, nodes, k);
    if (are == FaceNodesAre::kNotDrawable) return false;
    if (are == FaceNodesAre::kEnd) break;
    const auto kk = std::min(static_cast<std::size_t>(std::max(k, 0)), std::size_t{27});
    // A face holds at most 27 nodes: its lists live on the stack.
    // Only the first KK (and NFID) entries are filled and read.
    std::array<float, 27> fxa, fya, fza;
    std::array<int32_t, 27> fida;
    std::size_t nfid = 0;
    for (std::size_t i = 0; i < kk; ++i) {
      const std::size_t at = 3 * static_cast<std::size_t>(nodes[i] - 1);
      fxa[i] = e.xyz[at], fya[i] = e.xyz[at + 1], fza[i] = e.xyz[at + 2];
      if (static_cast<int32_t>(i) < e.nids && nodes[i] <= e.nids)
        fida[nfid++] = e.ids[static_cast<std::size_t>(nodes[i] - 1)];
    }
    const std::span<const float> fx(fxa.data(), kk), fy(fya.data(), kk), fz(fza.data(), kk);
    const std::span<const int32_t> fid(fida.data(), nfid);
    const auto m = static_cast<int32_t>(fid.size());
    int32_t st = 0;
    if (dim == 1) {
      SKDPOL(e.id, m, fid, fx, fy, fz, k - 1, kOutline, st);
    } else {
      if (turnsAway && FacesAway(fx, fy, fz, k, gw, eye)) continue;
      if (!hidden && m == 0 && k >= 3 && k <= 16) {
        // SKDEPL outside the hidden display is SKDPOL of the outline, whose
        // checks the element's face passes: drawn at once.
        DrawCheckedOutline(e.id, fx, fy, fz, k, st);
        continue;
      }
      SKDEPL(e.id, m, fid, fx, fy, fz, k, mode, st);
      if (st == 0 && hidden) SKDPOL(e.id, m, fid, fx, fy, fz, k, kOutline, st);
    }
    if (st < 0) status = -1;
  }
  return true;
}
}  // namespace

int32_t PatchCount(double l, double w) {
  const double k = FinenessFactor();
  double n = w > 0 ? std::round(100.0 * k * l / w) : 1.0;
  if (!(n >= 1.0)) n = 1.0;
  return static_cast<int32_t>(std::min(n, static_cast<double>(kMaxPatches)));
}

void ResetElementState() { Store::Reset(); }

}  // namespace drawing

void SKDEPL(int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<const float> x, std::span<const float> y,
            std::span<const float> z, int32_t nv, int32_t mode, int32_t& status) {
  nids = std::clamp(nids, int32_t{0}, static_cast<int32_t>(ids.size()));
  if (drawing::Items().hiddenState != 1) {
    SKDPOL(id, nids, ids, x, y, z, nv, mode, status);
    status = 0;
    return;
  }
  status = 0;
  const auto n = static_cast<std::size_t>(std::max(nv, int32_t{0}));
  if (x.size() < n || y.size() < n || z.size() < n) {
    status = -1;
    return;
  }
  // The corners in double, for the faces that are cut into pieces (six and
  // eight nodes).
  std::array<drawing::Vec, 8> v{};
  if (nv == 6 || nv == 8)
    for (std::size_t i = 0; i < n; ++i) v[i] = {x[i], y[i], z[i]};
  auto idOf = [&](int32_t vertex) { return vertex <= nids ? ids[static_cast<std::size_t>(vertex - 1)] : 0; };
  if (nv == 3 || nv == 4) {
    int32_t piece = 0;
    SKDPOL(id, std::min(nv, nids), ids, x, y, z, nv, mode, piece);
  } else if (nv == 6) {
    static constexpr std::array<std::array<int32_t, 3>, 4> kTriangles = {{{1, 2, 6}, {2, 3, 4}, {6, 4, 5}, {2, 4, 6}}};
    for (const auto& t : kTriangles) {
      std::array<int32_t, 3> tid{};
      for (std::size_t j = 0; j < 3; ++j) tid[j] = idOf(t[j]);
      const std::size_t given = nids > 0 ? 3 : 0;
      drawing::Piece(id, std::span<const int32_t>(tid.data(), given),
                     {v[static_cast<std::size_t>(t[0] - 1)], v[static_cast<std::size_t>(t[1] - 1)],
                      v[static_cast<std::size_t>(t[2] - 1)]},
                     mode);
    }
  } else if (nv == 8) {
    drawing::EightNodeFace(id, nids, ids, std::span<const drawing::Vec, 8>(v), mode);
  } else {
    status = -1;
  }
}

void SKDELE(int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<float> xyz, int32_t type,
            int32_t& status) {
  status = drawing::kSessionRefused;
  // The states and colour sources by their numbers: an element is drawn
  // per call, and matching their names each time cost more than the drawing.
  // The state asked for is tested here; the checker only says it is not.
  if (drawing::State().drawingType != drawing::k3D &&
      drawing::CheckState(drawing::kStateDrawing3D, false, true, "SKDELE"))
    return;
  drawing::Display* const d = drawing::SelectedOrNull();
  drawing::PutSource(d, drawing::kPolygonEdge, drawing::kFromElementEdge);
  drawing::PutSource(d, drawing::kPolygonSurface, drawing::kFromDefault);
  // The surfaces blue: set at once in the selected display; a table without
  // blue (or no display) is said by the general routine.
  const int32_t blue = d != nullptr ? drawing::ColourOfName("BLUE") : -1;
  if (blue >= 0) {
    d->colours[static_cast<std::size_t>(drawing::kPolygonSurface - 1)] = blue;
  } else {
    drawing::PutObjectColour(drawing::kPolygonSurface, "POLYGON-SURFACE", "BLUE");
  }
  drawing::Primitives().textAngle = 0.0f;
  status = 0;
  nids = std::clamp(nids, int32_t{0}, static_cast<int32_t>(ids.size()));
  drawing::ElementLabels& labels = drawing::Store::Get();
  drawing::ElementLabels::TypeShape& shape = drawing::ShapeOf(labels.shape, type);
  const int dim = shape.dim, nnod = shape.nnod;
  int ierr = shape.ierr;
  if (ierr == 0 && nnod > 0 && xyz.size() < 3 * static_cast<std::size_t>(nnod)) {
    MSGPUT("SKDELE called with fewer node coordinates than the element type has nodes:");
    MSGADI(1, nnod);
    MSGUSE(2);
    ierr = -1;
    status = -1;
  }
  if (ierr == 0 && nnod > 0 && dim >= 1 && dim <= 3) {
    drawing::ElementToDraw e{id, type, nids, ids, xyz, shape, d};
    // The label's angle from the element's own ends, before the shrink.
    const float angle = drawing::BeamLabelAngle(e);
    const drawing::Vec g = drawing::ShrunkAboutCentre(e);
    const bool drawn = drawing::DrawFaces(e, g, status);
    // Labels are written only for the element they wait for.
    if (drawn && status == 0 && labels.pending == id) {
      const std::array<float, 3> centre{static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2])};
      SkDrawElementLabels(id, type, nnod, xyz, centre, angle);
    }
  }
  labels.pending = -1;
  drawing::PutSource(d, drawing::kPolygonEdge, drawing::kFromDefault);
  drawing::PutSource(d, drawing::kText, drawing::kFromDefault);
}

void SkDrawElementLabels(int32_t id, int32_t type, int32_t nnod, std::span<const float> xyz,
                         std::span<const float, 3> centre, float angle) {
  drawing::ElementLabels& labels = drawing::Store::Get();
  nnod = std::clamp(nnod, int32_t{0}, static_cast<int32_t>(xyz.size() / 3));
  if (labels.pending == id) {
    auto node = [&](int i) {
      const auto k = 3 * static_cast<std::size_t>(i - 1);
      return drawing::Vec{xyz[k], xyz[k + 1], xyz[k + 2]};
    };
    const drawing::Vec g{centre[0], centre[1], centre[2]};
    std::array<float, 6> ends{};
    for (std::size_t i = 0; i < 6 && i < xyz.size(); ++i) ends[i] = xyz[i];
    const bool beam = type == drawing::kBeam;
    if (beam) SKSTXA(ends, 1, angle, 0.5f, -0.3f, 1);
    drawing::SetColourSource(drawing::kText, drawing::kFromElementCentroid, "SKWCIN");
    drawing::WriteSlot(labels.slots[0], g);
    float zero = 0.0f;
    if (beam) SKSTXA(ends, 1, zero, 0.0f, 0.0f, 0);
    drawing::SetColourSource(drawing::kText, drawing::kFromElementNode, "SKWCIN");
    float t = 1.0f;
    SKOSLP("G", t);
    for (int i = 1; i <= nnod && i < drawing::kSlots; ++i) {
      const drawing::Vec p = node(i);
      const drawing::Vec at{g[0] + (p[0] - g[0]) * t, g[1] + (p[1] - g[1]) * t, g[2] + (p[2] - g[2]) * t};
      if (beam) {
        if (labels.beamLabels == 1) {
          SKSTXA(ends, 1, angle, 0.5f, -0.3f, 1);
        } else {
          SKSTXA(ends, 1, zero, 0.0f, -0.3f, 1);
        }
      }
      drawing::WriteSlot(labels.slots[static_cast<std::size_t>(i)], at);
      if (beam) SKSTXA(ends, 1, zero, 0.0f, 0.0f, 0);
    }
    labels.beamLabels = 1;
  }
  labels.pending = -1;
}

void SKSLAB(int32_t id, int32_t slot, int32_t count, std::span<const std::string_view> texts) {
  if (slot < 0 || slot >= drawing::kSlots) return;
  drawing::ElementLabels& labels = drawing::Store::Get();
  drawing::LabelSlot& s = labels.slots[static_cast<std::size_t>(slot)];
  count = std::clamp(count, int32_t{0}, std::min(int32_t{2}, static_cast<int32_t>(texts.size())));
  s.count = count;
  for (int32_t i = 0; i < count; ++i)
    drawing::PadLabel(s.texts[static_cast<std::size_t>(i)], texts[static_cast<std::size_t>(i)]);
  labels.pending = id;
}

void SkForgetPlacedLabels() { drawing::Store::Get().placed.clear(); }

void SkCountLabels() {
  drawing::ElementLabels& labels = drawing::Store::Get();
  labels.wanted = 0;
  labels.written = 0;
}

void SkLabelsCounted(int32_t& written, int32_t& wanted) {
  const drawing::ElementLabels& labels = drawing::Store::Get();
  written = labels.written;
  wanted = labels.wanted;
}

void SKSBLA(int32_t sw) {
  if (sw == 0 || sw == 1) drawing::Store::Get().beamLabels = sw;
}

SkElementDrawing SkElementState() {
  const drawing::ElementLabels& labels = drawing::Store::Get();
  SkElementDrawing d;
  d.hiddenState = drawing::Items().hiddenState;
  d.pickState = drawing::Items().pickState;
  d.fineness = drawing::FinenessFactor();
  d.pendingLabel = labels.pending;
  d.beamLabels = labels.beamLabels;
  d.labelAlign = drawing::Primitives().labelAlign;
  for (std::size_t i = 0; i < d.labelCounts.size(); ++i) d.labelCounts[i] = labels.slots[i].count;
  const drawing::Module& m = drawing::State();
  if (m.selectedType >= 1 && m.selectedType <= 3 && m.selectedId >= 1 &&
      static_cast<std::size_t>(m.selectedId) <= m.displays[static_cast<std::size_t>(m.selectedType)].size()) {
    const drawing::Display& disp = drawing::DisplayOf(m.selectedType, m.selectedId);
    d.shrink = disp.shrink;
    d.labelPosition = disp.labelPos;
  }
  d.maxPatches = drawing::kMaxPatches;
  return d;
}

}  // namespace korvel
