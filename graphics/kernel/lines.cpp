// Lines and markers: the line routines, the line output that turns one
// point into pen-move, line-type and draw command words (moves are sent only
// before the next visible draw, line types only on change), and markers.
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

void Divide(const std::array<float, 4>& h, std::array<float, 4>& out) {
  const float w = h[3];
  if (w == 1.0f) {
    out = {h[0], h[1], h[2], 1.0f};
  } else {
    out = {h[0] / w, h[1] / w, h[2] / w, 1.0f};
  }
}

void SendPoint(int32_t sub, const std::array<float, 4>& p) { G1CMDP(sub, p.data()); }

// The rest of LineOut for a drawn point P (line kind 1 to 255), already
// transformed: the clip, the pen move, the line type and the draw.
// START_INSIDE: the segment's start is the end of the segment drawn just
// before, whole and inside the box, so its window point is that end's and
// its outcode 0. Returns whether this end is such a start for the next point.
[[gnu::always_inline]] inline bool DrawTo(KernelState& k, std::array<float, 4> p, bool startInside = false) {
  const bool known = startInside && k.clipping;
  if (known) {
    k.clipA = k.clipB;
    Divide(p, k.clipB);
  } else {
    Divide(p, k.clipB);
    if (k.clipping || k.pendingMove) Divide(k.previous, k.clipA);
  }
  bool inside = false;
  if (k.clipping) {
    // A segment in front of the eye with both ends inside the box stays as
    // it is: the common case is decided here, every other by G1CLIP.
    const bool front = k.windowDim == 2 || (k.previous[3] >= 1e-6f && p[3] >= 1e-6f);
    inside = front && (known || WindowOutCode(k, k.clipA.data()) == 0) && WindowOutCode(k, k.clipB.data()) == 0;
    k.clipResult = inside ? 0 : G1CLIP(k.previous, p);
    if (k.clipResult == 4) {
      k.previous = p;
      k.pendingMove = true;
      return false;
    }
  }
  if (k.pendingMove || k.clipResult == 1 || k.clipResult == 3) G1CMDP(1, k.clipA.data());
  if (k.lineKind != k.lineTypeSent) {
    k.lineTypeSent = k.lineKind;
    G1CMDV(8, 1, k.lineKind);
  }
  const int32_t kind = k.primitiveKind;
  G1CMDP(kind == 2 ? 5 : kind == 3 ? 9 : 3, k.clipB.data());
  k.pendingMove = false;
  if (kind == 3) return false;
  k.previous = p;
  if (k.clipResult == 2 || k.clipResult == 3) k.pendingMove = true;
  return inside;
}

// The body of G1LOUT, inlined where the line routines output their points.
[[gnu::always_inline]] inline void LineOut() {
  // One state record serves the process: K stays valid across the runs.
  KernelState& k = Kernel();
  std::array<float, 4> p = k.work;
  if (k.matrixActive) {
    if (p[3] == 1.0f) {
      p = AbsolutePointTimes(p[0], p[1], p[2], k.matrix);
    } else {
      TimesMatrix(p, k.matrix);
    }
  }
  if (k.primitiveKind > 0) {
    for (std::size_t i = 0; i < 4; ++i) p[i] += k.previous[i];
  }
  k.clipResult = 0;
  if (k.lineKind == 0) {
    k.previous = p;
    k.pendingMove = true;
    return;
  }
  DrawTo(k, p);
}

// Common body of the line routines; the caller has set the work point, the
// line kind and the argument number of the line type. Inlined into each
// line routine: every point passes here.
[[gnu::always_inline]] inline void G1PRIM(int32_t routine, bool relative) {
  KernelState& k = Kernel();
  if (relative) {
    for (std::size_t i = 0; i < 3; ++i) k.userPoint[i] += k.work[i];
    k.work[3] = 0.0f;
    k.primitiveKind = 1;
  } else {
    for (std::size_t i = 0; i < 3; ++i) k.userPoint[i] = k.work[i];
    k.work[3] = 1.0f;
    k.primitiveKind = 0;
  }
  const int32_t argument = k.error.argument;
  if (!G1ENTR(routine, kNeedSegment)) return;
  G1ARGN(argument);
  G2ICHK(Kernel().lineKind, 0, 255);
  LineOut();
}

}  // namespace

void G1LOUT() { LineOut(); }

int32_t G2RELC(const float* point) {
  const KernelState& k = Kernel();
  std::array<float, 4> q{point[0] - k.userPoint[0], point[1] - k.userPoint[1], point[2] - k.userPoint[2], 0.0f};
  if (k.matrixActive) G2VMAT(q, k.matrix);
  for (std::size_t i = 0; i < 4; ++i) q[i] += k.previous[i];
  if (q[3] == 1.0f) return G2OUTC(q.data());
  for (std::size_t i = 0; i < 3; ++i) q[i] /= q[3];
  if (k.windowDim != 2 && q[3] < 1e-6f) return 63;
  return G2OUTC(q.data());
}

void LINE3(float X, float Y, float Z, int32_t LTYPE) {
  KernelState& k = Kernel();
  k.work = {X, Y, Z, 1.0f};
  k.lineKind = LTYPE;
  k.error.argument = 4;
  G1PRIM(104, false);
}

void LineVertices3(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int32_t N,
                   int32_t FIRST, int32_t COUNT, int32_t LTYPE) {
  // Point by point what LINE3 does. While a segment is open and the line
  // type is a drawn one in range, each point's entry check can only pass
  // and leaves the state as below, so the loop does its stores directly,
  // the matrix product adds every row (the same sums), and a segment that
  // starts where the one before ended inside the box takes that end's
  // window point and outcode. Any other point (a pen move, no segment, a
  // line type out of range, the kernel not yet started) goes the way of
  // LINE3, its body inlined.
  auto v = static_cast<std::size_t>(FIRST - 1);
  const auto n = static_cast<std::size_t>(N);
  int32_t j = 0;
  KernelState& k = Kernel();
  if (k.initialised && LTYPE >= 1 && LTYPE <= 255) {
    bool startInside = false;
    for (; j < COUNT && k.segment != 0; ++j, ++v) {
      if (v >= n) v = 0;
      const float x = X[v], y = Y[v], z = Z[v];
      k.work = {x, y, z, 1.0f};
      k.lineKind = LTYPE;
      k.userPoint = {x, y, z};
      k.primitiveKind = 0;
      k.routine = 104;
      ++k.callCount;
      k.error.routine = 104;
      k.error.call = k.callCount;
      k.error.message = 0;
      k.error.argument = 4;
      k.clipResult = 0;
      startInside = DrawTo(
          k, k.matrixActive ? AbsolutePointTimes(x, y, z, k.matrix) : std::array<float, 4>{x, y, z, 1.0f}, startInside);
    }
  }
  for (; j < COUNT; ++j, ++v) {
    if (v >= n) v = 0;
    k.work = {X[v], Y[v], Z[v], 1.0f};
    k.lineKind = LTYPE;
    k.error.argument = 4;
    G1PRIM(104, false);
  }
}

void LINE(float X, float Y, int32_t LTYPE) {
  KernelState& k = Kernel();
  k.work = {X, Y, k.userPoint[2], 1.0f};
  k.lineKind = LTYPE;
  k.error.argument = 3;
  G1PRIM(106, false);
}

void LINER(float DX, float DY, int32_t LTYPE) {
  KernelState& k = Kernel();
  k.work = {DX, DY, 0.0f, 0.0f};
  k.lineKind = LTYPE;
  k.error.argument = 3;
  G1PRIM(107, true);
}

void MARKER(int32_t N) {
  if (!G1ENTR(146, kNeedSegment)) return;
  G1ARGN(1);
  G2ICHK(N, 0, 255);
  KernelState& k = Kernel();
  std::array<float, 4> position{};
  for (std::size_t i = 0; i < 3; ++i) position[i] = k.previous[i] / k.previous[3];
  if (k.clipping) {
    if (k.windowDim != 2 && k.previous[3] < 1e-6f) return;
    if (G2OUTC(position.data()) != 0) return;
  }
  if (k.markerSizeSet) {
    const int32_t size = PutReal(k.markerSize);
    G1CMDA(4, 6, &size, 1);
    Kernel().markerSizeSet = false;
  }
  if (Kernel().pendingMove) {
    SendPoint(1, position);
    Kernel().pendingMove = false;
  }
  G1CMDV(8, 0, N);
}

}  // namespace korvel
