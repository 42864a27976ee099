// Member elements and joint markers.
#include "framedisplay/memberelements.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "resfile/records/eltypes.h"
#include "drawing/elements.h"
#include "drawing/primitives.h"
#include "framedisplay/memberdraw.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using Vec = std::array<float, 3>;

// Element type with two or more nodes whose labels may be turned along the member.
constexpr int32_t kBeam = 15;
// Drawing mode handed on for line elements, for every face of a display without hidden surfaces,
// and for the outline added to flat elements with them.
constexpr int32_t kOutline = 2001;

// Takes a point from model to window coordinates through USRWIN. The visibility test needs its
// corners, centre and eye all in this one space.
Vec Window(const Vec& p) {
  Vec w{};
  USRWIN(p[0], p[1], p[2], w[0], w[1], w[2]);
  return w;
}

// SKOCOL takes a character span, so the name passes through a 20-character field first; a new
// colour name has to fit it.
void Colour(std::string_view object, std::string_view name) {
  Chars<20> c(name);
  SKOCOL("PUT", object, 0, c.span());
}

// Edges and texts take their own colours again.
void OwnColours() {
  SKWCIN("POLYGON-EDGE", "Default");
  SKWCIN("TEXT", "Default");
}

}  // namespace

// The cross product of AB and AD gives the face's normal, and the sign of a dot product against
// its offset tells the side of a point. For A (0,0,0), B (1,0,0), D (0,1,0) and Q (0,0,-1) the
// normal stays (0,0,1), and E (0,0,10) gives 10 >= 0: visible. With Q at (0,0,1) it turns to
// (0,0,-1) and E gives -10: hidden.
bool YxFaceTowardsViewer(const Vec& A, const Vec& B, const Vec& D, const Vec& Q, const Vec& E) {
  const Vec ab{B[0] - A[0], B[1] - A[1], B[2] - A[2]}, ad{D[0] - A[0], D[1] - A[1], D[2] - A[2]};
  Vec u{ab[1] * ad[2] - ab[2] * ad[1], ab[2] * ad[0] - ab[0] * ad[2], ab[0] * ad[1] - ab[1] * ad[0]};
  const float len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  // Written as a negation so that a length that is not a number also counts as no plane, before
  // the division below.
  if (!(len > 0.0f)) return true;
  for (float& c : u) c /= len;
  auto dot = [](const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  float offset = dot(u, A);
  // The outer side is the one away from the element's centre: when the
  // centre lies on the normal's side the plane is turned, its offset with
  // its normal, so that it still passes through A.
  if (dot(u, Q) >= offset) {
    u = {-u[0], -u[1], -u[2]};
    offset = -offset;
  }
  return dot(u, E) >= offset;
}

// Finds the element's centre, shrinks the nodes towards it, then draws face by face through the
// replaceable routines and adds the labels last. Since XYZ itself is changed, a second call with
// the same array shrinks it again. Each return passes through OwnColours, and a new one must too,
// or the element's edge colour stays in force.
void YXDELE(int32_t ID, int32_t NVAL, std::span<const int32_t> VALS, std::span<float> XYZ, int32_t TYPE, float LWIDTH,
            int32_t& STATUS) {
  STATUS = -2;
  if (SKWCHK("Drawing 3D", false, true, "SKDELE")) {
    OwnColours();
    return;
  }
  SKWCIN("POLYGON-EDGE", "Element-Edge");
  SKWCIN("POLYGON-SURFACE", "Default");
  Colour("POLYGON-SURFACE", "BLUE");
  STATUS = 0;
  float angle = 0.0f;
  drawing::Primitives().textAngle = 0.0f;
  const SkElementDrawing state = SkElementState();
  // Later code indexes VALS by node number up to NVAL, so the count is held to what the span
  // really contains.
  NVAL = std::clamp(NVAL, int32_t{0}, static_cast<int32_t>(VALS.size()));

  int dim = 0, nnod = 0, ierr = 0;
  ELDIMN(TYPE, dim, ierr);
  if (ierr == 0) ELNNOD(TYPE, nnod, ierr);
  if (ierr != 0 || nnod < 1 || dim < 1 || dim > 3) {
    OwnColours();
    return;
  }
  if (XYZ.size() < 3 * static_cast<std::size_t>(nnod)) {
    MSGPUT("YXDELE called with fewer node coordinates than the element type has nodes:");
    MSGADI(1, nnod);
    MSGUSE(2);
    STATUS = -1;
    OwnColours();
    return;
  }
  const bool hidden = state.hiddenState == 1;
  // A line element has no face table and is run through the loop once as a single face.
  int nfaces = 1;
  if (dim != 1) ELDIMK(TYPE, nfaces);
  const int32_t mode = dim == 1 ? kOutline : (hidden ? 1 : kOutline);

  std::array<float, 6> w{};
  SKWIND("GETtemp", w);
  // The eye stands over the middle of the window: ranges 0 to 10 and 0 to 6 put it at (5, 3), far
  // out along z.
  const Vec eye{(w[0] + w[1]) / 2.0f, (w[2] + w[3]) / 2.0f, 1000.0f * w[5]};
  auto node = [&](int i) {
    const auto k = 3 * static_cast<std::size_t>(i - 1);
    return Vec{XYZ[k], XYZ[k + 1], XYZ[k + 2]};
  };
  Vec q{};
  for (int i = 1; i <= nnod; ++i) {
    const Vec p = node(i);
    for (std::size_t a = 0; a < 3; ++a) q[a] += p[a];
  }
  for (float& c : q) c /= static_cast<float>(nnod);
  const Vec qw = Window(q);
  if (TYPE == kBeam && state.labelAlign == 1 && nnod >= 2) {
    const Vec a = Window(node(1)), b = Window(node(2));
    // The arc tangent stays between -90 and 90 degrees, so a label is not turned upside down: dx
    // -1, dy 1 gives -45, not 135.
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    // A member seen end-on stands upright.
    angle = dx != 0.0f ? std::atan(dy / dx) * 180.0f / kSinglePi : (dy != 0.0f ? 90.0f : 0.0f);
  }
  for (int i = 0; i < nnod; ++i) {
    for (std::size_t a = 0; a < 3; ++a) {
      float& c = XYZ[3 * static_cast<std::size_t>(i) + a];
      // With centre 5 and factor 0.5 a coordinate 9 becomes 7. The mean of the nodes does not
      // move, so q and qw, taken before this step, still hold after it.
      c = q[a] + (c - q[a]) * state.shrink;
    }
  }

  for (int f = 1; f <= nfaces; ++f) {
    std::array<int, 27> faceNodes{};
    int n = 0;
    if (dim == 1) {
      if (nnod == 2) {
        faceNodes[0] = 1, faceNodes[1] = 2, n = 2;
      } else if (nnod == 3) {
        // The third node is drawn between the two ends, hence the order 1, 3, 2.
        faceNodes[0] = 1, faceNodes[1] = 3, faceNodes[2] = 2, n = 3;
      } else {
        OwnColours();
        return;
      }
    } else {
      int side = 0;
      ELBNSD(TYPE, f, n, faceNodes, side);
      // Here the element is its own face: its nodes are taken in their given order, at most 27,
      // the size of faceNodes.
      if (side == 1) {
        n = std::min(nnod, 27);
        for (int i = 0; i < n; ++i) faceNodes[static_cast<std::size_t>(i)] = i + 1;
      } else if (side != 0) {
        break;
      }
    }
    const auto nn = static_cast<std::size_t>(n);
    std::vector<float> fx(nn), fy(nn), fz(nn);
    for (std::size_t i = 0; i < nn; ++i) {
      const Vec p = node(faceNodes[i]);
      fx[i] = p[0], fy[i] = p[1], fz[i] = p[2];
    }
    // Only the identifiers that were given are handed on: the first NV
    // corners', NV the smaller of the corner count and NVAL.
    const int32_t nv = std::min(n, NVAL);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < nv; ++i) {
      const int c = faceNodes[static_cast<std::size_t>(i)];
      // A node beyond the given identifiers gets 0. With NVAL 4, a face of nodes 1, 2, 6, 5 hands
      // on the first two identifiers, then 0, 0.
      ids.push_back(c <= NVAL ? VALS[static_cast<std::size_t>(c - 1)] : 0);
    }
    int32_t st = 0;
    if (dim == 1) {
      LINWID(LWIDTH);
      // The count is one less than the points, where a face passes n.
      YxDrawingRoutines().polygon(ID, nv, ids, fx, fy, fz, n - 1, mode, st);
      LINWID(1.0f);
    } else if (dim == 3 && hidden) {
      std::array<int, 3> sample{};
      if (n == 6 || n == 8) {
        sample = {1, 3, 5};
      } else if (n == 3 || n == 4) {
        sample = {1, 2, 3};
      }
      bool visible = true;
      // For other corner counts no sample is chosen and the face is drawn untested.
      if (sample[0] != 0) {
        auto corner = [&](int i) {
          const auto j = static_cast<std::size_t>(i - 1);
          return Window(Vec{fx[j], fy[j], fz[j]});
        };
        visible = YxFaceTowardsViewer(corner(sample[0]), corner(sample[1]), corner(sample[2]), qw, eye);
      }
      if (visible) YxDrawingRoutines().face(ID, nv, ids, fx, fy, fz, n, mode, st);
    } else {
      YxDrawingRoutines().face(ID, nv, ids, fx, fy, fz, n, mode, st);
      // Only flat elements get here with hidden surfaces on; their outline follows the filled
      // face, and only if that was stored.
      if (st == 0 && hidden) YxDrawingRoutines().polygon(ID, nv, ids, fx, fy, fz, n, kOutline, st);
    }
    if (st == -1) {
      // The labels stay attached: the element was not drawn whole.
      STATUS = -1;
      OwnColours();
      return;
    }
  }
  const std::array<float, 3> centre = q;
  SkDrawElementLabels(ID, TYPE, nnod, XYZ, centre, angle);
  OwnColours();
}

// The justification is set for the marker and put back to zero at once, as later texts share it.
// Text colour and line width are set at the end even when no marker could be drawn.
void YXDMRK(std::span<const float, 3> P) {
  if (!SKWCHK("Drawing 3D", false, true, "SKDELE")) {
    LINWID(1.5f);
    CJUST(0.5f, 0.15f);
    Colour("TEXT", "MEDIUM-LIGHT-GREY");
    const std::array<std::string_view, 1> o{"o"};
    int32_t status = 0;
    SK3TXT(0, P, o, 1, status);
    CJUST(0.0f, 0.0f);
  }
  Colour("TEXT", "ANTI-BACKGROUND");
  LINWID(1.0f);
}

}  // namespace korvel
