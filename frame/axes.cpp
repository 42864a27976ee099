// Local axes of a beam element from its nodes and reference vector.
#include "frame/axes.h"

#include <algorithm>
#include <array>

#include "foundation/numerics/geometry.h"
#include "foundation/numerics/matvec.h"
#include "frame/resrecord.h"
#include "resfile/records/eltypes.h"

namespace korvel {

float YxAxesTolerance(float L) {
  if (L < 1.0f) return 0.0001f * std::max(0.0001f, L);
  return 0.0001f;
}

void YxBeamAxes(const float* P1, const float* P2, const float* U, float* T, int& STATUS) {
  STATUS = 0;
  const float L = VDOT3(3, P1, P2);
  std::array<float, 3> p3{};
  for (int i = 0; i < 3; ++i) p3[i] = P1[i] + L * U[i];
  const float tol = YxAxesTolerance(L);
  std::array<float, 12> e{};
  int ierr = 0;
  VPERP3(P1, P2, p3.data(), tol, e.data(), ierr);
  if (ierr != 0) {
    STATUS = 1;
    return;
  }
  // Rows of e are x, the in-plane axis and the plane normal; as columns:
  RMTRNS(e.data(), 3);
  // A quarter turn about x: z becomes the in-plane axis, y = z cross x.
  for (int i = 0; i < 3; ++i) {
    T[i] = e[i];
    T[6 + i] = e[3 + i];
    T[3 + i] = -e[6 + i];
    T[9 + i] = 0.0f;
  }
}

void YXELEM(int IEL, std::span<float> T, int& STATUS) {
  STATUS = 0;
  std::array<float, 100> record{};
  int nw = 0;
  auto read = [&](std::string_view type, int ref) { return YxRecordDelivered(YxReadRecord(type, ref, record, nw)); };
  if (T.size() < 12 || !read("GELMNT1", IEL)) {
    STATUS = -1;
    return;
  }
  int nnod = 0, ierr = 0;
  ELNNOD(YxWordInt(record, nw, 4), nnod, ierr);
  if (ierr != 0) {
    STATUS = -1;
    return;
  }
  if (nnod < 2) {
    STATUS = 1;
    return;
  }
  const int node1 = YxWordInt(record, nw, 6), node2 = YxWordInt(record, nw, 7);
  std::array<float, 3> p1{}, p2{}, u{};
  auto point = [&](std::array<float, 3>& p) {
    if (nw < 5) return false;
    for (int i = 0; i < 3; ++i) p[static_cast<std::size_t>(i)] = record[static_cast<std::size_t>(2 + i)];
    return true;
  };
  if (!read("GCOORD", node1) || !point(p1) || !read("GCOORD", node2) || !point(p2)) {
    STATUS = -1;
    return;
  }
  // The transformation reference; a negative one means one reference per
  // node in the last four words, of which the last positive one counts.
  if (!read("GELREF1", IEL) || nw < 13) {
    STATUS = -1;
    return;
  }
  int ref = YxWordInt(record, nw, 13);
  if (ref < 0) {
    ref = 0;
    for (int w = nw; w >= std::max(1, nw - 3) && ref <= 0; --w) ref = std::max(0, YxWordInt(record, nw, w));
  }
  if (ref <= 0 || !read("GUNIVEC", ref) || !point(u)) {
    STATUS = -1;
    return;
  }
  YxBeamAxes(p1.data(), p2.data(), u.data(), T.data(), STATUS);
}

}  // namespace korvel
