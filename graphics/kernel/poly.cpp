// Polygons: the public polygon routines, their common body that either
// sends the boundary between two fill-style command words (device fill) or
// collects it for a hatch or pattern fill, and the reentrant polygon clipper
// that cuts the boundary against the planes of the clip box in homogeneous
// coordinates and closes it along the box.
#include "graphics/kernel/poly.h"

#include "foundation/state/module_state.h"

namespace korvel {
namespace {

using Point4 = std::array<float, 4>;

// Progress of one boundary through the clip stages, kept between G2PCLP calls. The arrays are
// indexed by plane number, 1 to 6, so element 0 stays unused.
struct ClipperState {
  std::array<Point4, 7> previous{};  // S(p)
  std::array<Point4, 7> first{};     // F(p)
  std::array<bool, 7> hasFirst{};
  int32_t lowest = 999;  // lowest stage with a first point
  int32_t output = 1;    // 1 first output vertex to come, 3 afterwards
  std::array<float, 3> firstOutput{};
  int32_t method = 0;
  bool full = false;  // the clipped-vertex buffer is full
};

ClipperState& Clipper() { return ModuleState<ClipperState, Lifetime::Program, ResetLayer::Interface>::Get(); }

PolygonState& PState() { return ModuleState<PolygonState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// A two-dimensional window has no z planes, so 5 and 6 drop out and clipping starts at stage 4.
int32_t Planes() { return Kernel().windowDim == 2 ? 4 : 6; }

// Odd planes are lower bounds and even ones upper: p = 3 gives axis 1 and winMin[1], p = 4 gives
// axis 1 and winMax[1].
float Bound(int32_t p) {
  const KernelState& k = Kernel();
  const auto axis = static_cast<std::size_t>((p - 1) / 2);
  return p % 2 == 1 ? k.winMin[axis] : k.winMax[axis];
}

// 1 when P lies outside plane p (a point on the plane is outside).
int32_t G2PSID(const Point4& q, int32_t p) {
  const auto axis = static_cast<std::size_t>((p - 1) / 2);
  // Scaling the bound by w spares a division, so points can be tested before the perspective
  // divide.
  const float limit = Bound(p) * q[3];
  if (p % 2 == 1) return q[axis] <= limit ? 1 : 0;
  return q[axis] >= limit ? 1 : 0;
}

// The intersection of the segment from S to P with plane p.
Point4 G2PINT(const Point4& s, const Point4& q, int32_t p) {
  const auto axis = static_cast<std::size_t>((p - 1) / 2);
  const float c = Bound(p);
  // d and the bracketed term measure how far P and S lie from the plane, and t runs from 0 at P to
  // 1 at S. With bound 10, w 1, P at 12 and S at 4: d = -2, denominator = -2 - 6 = -8, t = 0.25,
  // and the cut is 12 + 0.25 * (4 - 12) = 10.
  const float d = c * q[3] - q[axis];
  const float denominator = d - (c * s[3] - s[axis]);
  const float t = denominator != 0.0f ? d / denominator : 0.0f;
  Point4 r{};
  for (std::size_t i = 0; i < 4; ++i) r[i] = q[i] + t * (s[i] - q[i]);
  // Puts the cut exactly on the plane, whatever rounding the interpolation left.
  r[axis] = c * r[3];
  return r;
}

void SendPoint(int32_t sub, const std::array<float, 3>& p) {
  const int32_t words[3] = {PutReal(p[0]), PutReal(p[1]), PutReal(p[2])};
  G1CMDA(5, sub, words, 3);
}

// Stage 0, reached by points that passed the planes. The first vertex is remembered for closing
// the boundary and goes out as a move (1), later ones as draws (3).
void Output(const Point4& q) {
  ClipperState& c = Clipper();
  const float w = q[3] != 0.0f ? q[3] : 1.0f;
  const std::array<float, 3> p{q[0] / w, q[1] / w, q[2] / w};
  if (c.output == 1) {
    c.firstOutput = p;
    KernelState& k = Kernel();
    if (k.lineTypeSent != 1) {
      k.lineTypeSent = 1;
      G1CMDV(8, 1, 1);
    }
  }
  if (c.method == 1) {
    PolygonState& s = PState();
    if (s.count >= kPolygonVertices) {
      c.full = true;
      return;
    }
    // Incremented before storing because the buffer is 1-based; the last usable index is
    // kPolygonVertices.
    ++s.count;
    for (std::size_t a = 0; a < 3; ++a) s.clipped[a][static_cast<std::size_t>(s.count)] = p[a];
  } else {
    SendPoint(c.output, p);
  }
  c.output = 3;
}

// Stage p of a Sutherland-Hodgman clipper: it keeps just its first and previous point and hands
// surviving points to stage p - 1 at once, so no intermediate polygon is stored.
void Clip(const Point4& q, int32_t p) {
  if (p == 0) {
    Output(q);
    return;
  }
  ClipperState& c = Clipper();
  const auto i = static_cast<std::size_t>(p);
  const int32_t side = G2PSID(q, p);
  if (!c.hasFirst[i]) {
    c.hasFirst[i] = true;
    if (p < c.lowest) c.lowest = p;
    c.first[i] = q;
    c.previous[i] = q;
    if (side == 0) Clip(q, p - 1);
    return;
  }
  if (G2PSID(c.previous[i], p) == side) {
    c.previous[i] = q;
    if (side == 0) Clip(q, p - 1);
    return;
  }
  // The edge crosses the plane. Leaving the box passes on the cut alone; entering passes the cut
  // and then the point, an order that keeps the boundary in sequence.
  const Point4 cut = G2PINT(c.previous[i], q, p);
  c.previous[i] = q;
  Clip(cut, p - 1);
  if (side == 0) Clip(q, p - 1);
}

}  // namespace

PolygonState& Polygon() { return PState(); }

void G2PCLP(int32_t flag, int32_t method) {
  ClipperState& c = Clipper();
  const int32_t planes = Planes();
  if (flag == 0) {
    c.hasFirst.fill(false);
    c.lowest = 999;
    c.output = 1;
    c.full = false;
  }
  c.method = method;
  if (flag >= 0) {
    Clip(Kernel().work, planes);
    return;
  }
  // Closes each stage's edge from its last point back to its first. The order must descend, since
  // a cut made here becomes a new point of the lower stages and may even lower c.lowest while the
  // loop runs.
  for (int32_t p = planes; p >= 1 && p >= c.lowest; --p) {
    const auto i = static_cast<std::size_t>(p);
    if (!c.hasFirst[i]) continue;
    if (G2PSID(c.previous[i], p) != G2PSID(c.first[i], p)) {
      const Point4 cut = G2PINT(c.previous[i], c.first[i], p);
      c.previous[i] = c.first[i];
      Clip(cut, p - 1);
    }
  }
  // Still 1 when no vertex survived, so there is nothing to close.
  if (c.output != 3) return;
  if (method == 1) {
    PolygonState& s = PState();
    if (s.count >= kPolygonVertices) return;
    ++s.count;
    for (std::size_t a = 0; a < 3; ++a) s.clipped[a][static_cast<std::size_t>(s.count)] = c.firstOutput[a];
  } else {
    SendPoint(3, c.firstOutput);
  }
}

// Relies on G1ENTR having run, because the routine number tells a 2-D call (134) from a 3-D one
// and so fixes the argument numbers used in error reports.
void G1POLY(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int32_t N, int32_t M) {
  KernelState& k = Kernel();
  PolygonState& s = PState();
  const bool twoD = k.routine == 134;
  s.twoD = twoD ? 1 : 0;
  const int32_t argument = twoD ? 3 : 4;
  G1ARGN(argument);
  G2ICHK(N, 3, kPolygonVertices);
  // Arrays shorter than N are refused like a bad count.
  const std::size_t need = static_cast<std::size_t>(N);
  if (X.size() < need || Y.size() < need || (!twoD && Z.size() < need)) G1ERR(113, N);
  s.count = 0;
  G1ARGN(argument + 1);
  G2ICHK(M, 1, 127);

  const int32_t capability = k.device[static_cast<std::size_t>(k.currentIndex)].capability;
  if (M >= 3) {
    s.fillIndex = M;
    s.fillKind = (capability & 32) != 0 ? 4 : 3;
    G1CMDV(12, 1, s.fillKind == 3 ? 1 : 2);
  } else {
    s.fillKind = M;
  }
  // The local copy selects the path below, while the line output and fill routines called from
  // here see clipping off until it is restored at the end.
  const bool clipping = Kernel().clipping;
  Kernel().clipping = false;

  // Method 1 collects vertices for a kernel-side fill, method 0 sends the boundary. For M = 5 and
  // a capability of just 32, fillKind is 4 but no bit of 14 is set, so the boundary is sent with
  // style 2.
  int32_t method = 1;
  int32_t style = M;
  if (s.fillKind <= 2) {
    method = 0;
  } else if (s.fillKind == 4 && (capability & 14) == 0) {
    method = 0;
    style = 2;
  }
  if (method == 0) G1CMDV(8, 11, style);

  KernelState& t = Kernel();
  t.primitiveKind = 0;
  const float zCurrent = t.userPoint[2];
  if (twoD) s.steps[2] = 0;
  auto vertex = [&](int32_t i) {
    const auto j = static_cast<std::size_t>(i);
    return Point4{X[j], Y[j], twoD ? zCurrent : Z[j], 1.0f};
  };
  const Point4 first = vertex(0);
  t.userPoint = {first[0], first[1], first[2]};

  // Runs N + 1 times, the last pass returning to vertex 0 to close the boundary.
  for (int32_t u = 0; u <= N; ++u) {
    const Point4 p = vertex(u == N ? 0 : u);
    KernelState& r = Kernel();
    if (!clipping) {
      if (method == 1) {
        // Skipping pass 0 stores the start vertex once, at the end: for N = 4, fill[1..4] holds
        // vertices 1, 2, 3, 0.
        if (u >= 1) {
          for (std::size_t a = 0; a < 3; ++a) s.fill[a][static_cast<std::size_t>(u)] = p[a];
        }
      } else {
        r.work = p;
        // Kind 0 makes G1LOUT record a pending pen move; kind 1 draws.
        r.lineKind = u == 0 ? 0 : 1;
        G1LOUT();
      }
      continue;
    }
    r.work = p;
    // The clip box is in window coordinates, so the matrix must be applied before clipping.
    if (r.matrixActive) G2VMAT(r.work, r.matrix);
    G2PCLP(u == 0 ? 0 : u == N ? -1 : 1, method);
    // Cuts along the box can add vertices, so even an accepted N can fill the buffer.
    if (method == 1 && u < N && s.count >= kPolygonVertices) {
      G1ERR(512, s.count);
      break;
    }
  }

  if (method == 0) {
    G1CMDV(8, 11, 0);
  } else {
    // Closing repeated the first clipped vertex, which is dropped here: a triangle wholly inside
    // gives count 4 and n = 3. A polygon wholly outside gives -1 and no fill.
    const int32_t n = clipping ? s.count - 1 : N;
    if (n >= 3) {
      if (clipping) {
        KernelState& r = Kernel();
        const bool active = r.matrixActive;
        // The fill routines expect user coordinates, so clipped vertices go back through the
        // inverse, made in a copy to leave the kernel's matrix unchanged.
        GraphicsMatrix inverse = r.matrix;
        if (active) {
          int32_t status = 0;
          G2MINV(inverse, status);
          if (status != 0) G1ERR(503, 0);
        }
        for (int32_t i = 1; i <= n; ++i) {
          const auto j = static_cast<std::size_t>(i);
          std::array<float, 4> q{s.clipped[0][j], s.clipped[1][j], s.clipped[2][j], 1.0f};
          if (active) {
            G2VMAT(q, inverse);
            const float w = q[3] != 0.0f ? q[3] : 1.0f;
            for (std::size_t a = 0; a < 3; ++a) q[a] /= w;
          }
          for (std::size_t a = 0; a < 3; ++a) s.fill[a][j] = q[a];
        }
      }
      float* x = s.fill[0].data();
      float* y = s.fill[1].data();
      float* z = s.fill[2].data();
      if (s.fillKind == 3) {
        G1HATP(x, y, z, n);
      } else {
        G1PATP(x, y, z, n);
      }
    }
  }
  // Undoes the temporary settings, also when nothing was left to fill.
  Kernel().clipping = clipping;
  s.steps = {1, 1, 1};
}

void POLY3(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int32_t N, int32_t M) {
  if (!G1ENTR(132, kNeedSegment)) return;
  G1POLY(X, Y, Z, N, M);
}

// Passes an empty Z; G1POLY takes z from the current user point instead.
void POLY(std::span<const float> X, std::span<const float> Y, int32_t N, int32_t M) {
  if (!G1ENTR(134, kNeedSegment)) return;
  G1POLY(X, Y, {}, N, M);
}

}  // namespace korvel
