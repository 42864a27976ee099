// The scale factors between WAMIT's non-dimensional values, dimensional
// values and the non-dimensional form of the wave-load program TELVO. All
// arithmetic is single precision; each later factor of a quantity is made
// from the one before it by one multiplication or division by L.
#include <array>
#include <cmath>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "respstat/wamit.h"

namespace korvel {

namespace {

// Put in F[0] by RWDIMF before anything else, so a caller that finds it there knows that no factor
// was made.
constexpr float kNoFactor = -999999.0f;

// One set of scales serves every conversion. The marker ready is 0 by default and 1 once RWDIMI
// has run. The order of the fields matters, as RWDIMI fills them by position.
struct Scaling {
  float ready = 0.0f, rho = 0.0f, L = 0.0f, A = 0.0f, g = 0.0f, V = 0.0f;
};

// Set up by RWDIMI for the conversions of an import, as long as the model is
// open.
using Store = ModuleState<Scaling, Lifetime::Model, ResetLayer::Session>;
Scaling& State() { return Store::Get(); }

// The keyword as the 16-character blank-padded text it is compared as.
bool Is(std::string_view given, std::string_view keyword) {
  return Chars<16>(given).view() == Chars<16>(keyword).view();
}

// Sets F for "WAMIT-TO-DIM"; false when the quantity is not known.
bool WamitToDim(const Scaling& s, std::string_view q, float w, std::array<float, 3>& f) {
  const float rho = s.rho, L = s.L, A = s.A, g = s.g;
  if (Is(q, "ADDED-MASS")) {
    // With rho 1000 and L 2 the three factors are 8000, 16000 and 32000: one more power of L for
    // each rotation that takes part in the term.
    f[0] = rho * L * L * L;
    f[1] = f[0] * L;
    f[2] = f[1] * L;
  } else if (Is(q, "ADDED-DAMP")) {
    f[0] = rho * w * L * L * L;
    f[1] = f[0] * L;
    f[2] = f[1] * L;
  } else if (Is(q, "RESTORING")) {
    f[0] = rho * g * L * L;
    f[1] = f[0] * L;
    f[2] = f[1] * L;
  } else if (Is(q, "FORCE")) {
    f[0] = rho * g * A * L * L;
    f[1] = f[0] * L;
  } else if (Is(q, "PRESSURE")) {
    f[0] = rho * g * A;
  } else if (Is(q, "MOTION")) {
    f[0] = A;
    f[1] = f[0] / L;
  } else if (Is(q, "VELOCITY")) {
    // The frequency divides here, so w must not be zero. With g 10, A 1, L 2 and w 2.5 the factor
    // is 2.
    f[0] = g * A / (L * w);
  } else if (Is(q, "DRIFT") || Is(q, "FORCE2")) {
    f[0] = rho * g * A * A * L;
    f[1] = f[0] * L;
  } else if (Is(q, "MOTION2")) {
    f[0] = A * A / L;
    f[1] = f[0] / L;
  } else if (Is(q, "PRESS2")) {
    f[0] = rho * g * A * A / L;
  } else {
    return false;
  }
  return true;
}

// Each factor is the reciprocal of the one TelvoToDim gives for the same quantity and slot, apart
// from rounding, so a change to one needs the same change in the other.
bool DimToTelvo(const Scaling& s, std::string_view q, std::array<float, 3>& f) {
  const float rho = s.rho, L = s.L, A = s.A, g = s.g, V = s.V;
  auto three = [&](float f1) {
    f[0] = f1;
    f[1] = f[0] / L;
    f[2] = f[1] / L;
  };
  if (Is(q, "ADDED-MASS")) {
    three(1.0f / (rho * V));
  } else if (Is(q, "ADDED-DAMP")) {
    three(1.0f / (rho * V * std::sqrt(g / L)));
  } else if (Is(q, "RESTORING")) {
    three(1.0f / (rho * V * g / L));
  } else if (Is(q, "FORCE")) {
    f[0] = 1.0f / (rho * V * g * A / L);
    f[1] = f[0] / L;
  } else if (Is(q, "PRESSURE")) {
    f[0] = 1.0f / (rho * g * A);
  } else if (Is(q, "MOTION")) {
    f[0] = 1.0f / A;
    f[1] = L / A;
  } else if (Is(q, "VELOCITY")) {
    f[0] = 1.0f / (A * std::sqrt(g / L));
  } else if (Is(q, "DRIFT") || Is(q, "FORCE2")) {
    f[0] = 1.0f / (rho * g * A * A * L);
    f[1] = f[0] / L;
  } else if (Is(q, "MOTION2")) {
    f[0] = L / (A * A);
    // Multiplied by L where the force factors are divided by it: a rotation in TELVO form is the
    // dimensional one times L, over the same amplitude scale.
    f[1] = f[0] * L;
  } else if (Is(q, "PRESS2")) {
    f[0] = L / (rho * g * A * A);
  } else {
    return false;
  }
  return true;
}

bool TelvoToDim(const Scaling& s, std::string_view q, std::array<float, 3>& f) {
  const float rho = s.rho, L = s.L, A = s.A, g = s.g, V = s.V;
  auto three = [&](float f1) {
    f[0] = f1;
    f[1] = f[0] * L;
    f[2] = f[1] * L;
  };
  if (Is(q, "ADDED-MASS")) {
    three(rho * V);
  } else if (Is(q, "ADDED-DAMP")) {
    three(rho * V * std::sqrt(g / L));
  } else if (Is(q, "RESTORING")) {
    three(rho * V * g / L);
  } else if (Is(q, "FORCE")) {
    f[0] = rho * V * g * A / L;
    f[1] = f[0] * L;
  } else if (Is(q, "PRESSURE")) {
    f[0] = rho * g * A;
  } else if (Is(q, "MOTION")) {
    f[0] = A;
    f[1] = f[0] / L;
  } else if (Is(q, "VELOCITY")) {
    f[0] = A * std::sqrt(g / L);
  } else if (Is(q, "DRIFT") || Is(q, "FORCE2")) {
    f[0] = rho * g * A * A * L;
    f[1] = f[0] * L;
  } else if (Is(q, "MOTION2")) {
    f[0] = A * A / L;
    f[1] = f[0] / L;
  } else if (Is(q, "PRESS2")) {
    f[0] = rho * g * A * A / L;
  } else {
    return false;
  }
  return true;
}

// The product of the WamitToDim and DimToTelvo factors with rho and A cancelled. The powers of L
// in the later slots cancel too, so one factor serves all terms and only f[0] is set.
bool WamitToTelvo(const Scaling& s, std::string_view q, float w, std::array<float, 3>& f) {
  const float L = s.L, g = s.g, V = s.V;
  if (Is(q, "ADDED-MASS") || Is(q, "RESTORING") || Is(q, "FORCE")) {
    // For the force, rho g A L^2 times L / (rho V g A) leaves L^3 / V; with L 2 and V 4 that is 2.
    f[0] = L * L * L / V;
  } else if (Is(q, "ADDED-DAMP")) {
    f[0] = L * L * L / V * w * std::sqrt(L / g);
  } else if (Is(q, "VELOCITY")) {
    f[0] = std::sqrt(g / L) / w;
  } else if (Is(q, "PRESSURE") || Is(q, "MOTION") || Is(q, "DRIFT") || Is(q, "FORCE2") || Is(q, "MOTION2") ||
             Is(q, "PRESS2")) {
    // Both forms scale these quantities alike, so the values pass unchanged.
    f[0] = 1.0f;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Must run before RWDIMF. A later call replaces the whole set, and the values are stored
// unchecked, though L, A, G and V are used as divisors.
void RWDIMI(float RHO, float L, float A, float G, float V) {
  Scaling& s = State();
  s = {1.0f, RHO, L, A, G, V};
}

// There is no status: an unknown conversion or quantity gives no message and shows only as the
// marker in F[0].
void RWDIMF(std::string_view CONV, std::string_view QUANT, float OMEGA, std::array<float, 3>& F) {
  F[0] = kNoFactor;
  const Scaling& s = State();
  if (s.ready != 1.0f) {
    MSGPUT("The TELVO-WAMIT scaling sub-system");
    MSGPUT("has not been properly initialised.");
    MSGPUT("Include the entry RWDIMI prior to ");
    MSGPUT("this entry point (RWDIMF)");
    MSGUSE(2);
    return;
  }
  // The work is done on a copy, so slots that a quantity does not use, such as the second and
  // third for PRESSURE, keep what the caller had in them.
  std::array<float, 3> f = F;
  bool known = false;
  if (Is(CONV, "WAMIT-TO-TELVO")) {
    known = WamitToTelvo(s, QUANT, OMEGA, f);
  } else if (Is(CONV, "WAMIT-TO-DIM")) {
    known = WamitToDim(s, QUANT, OMEGA, f);
  } else if (Is(CONV, "DIM-TO-TELVO")) {
    known = DimToTelvo(s, QUANT, f);
  } else if (Is(CONV, "TELVO-TO-DIM")) {
    known = TelvoToDim(s, QUANT, f);
  }
  if (known) F = f;
}

void ResetWamitScaling() { Store::Reset(); }

}  // namespace korvel
