// Local axes of a beam element from its nodes and reference vector.
#include "frame/axes.h"

#include <algorithm>
#include <array>

#include "foundation/numerics/geometry.h"
#include "foundation/numerics/matvec.h"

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

}  // namespace korvel
