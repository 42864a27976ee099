// A generator of synthetic WAMIT output sets with answers known by
// construction: a rectangular box barge floating at rest in deep water.
//
//  - .gdf: a title, "ULEN GRAV", the symmetry flags, the panel count and the
//    four vertices of every panel of the wetted box (bottom, sides, ends),
//    ordered so that the normal points out of the body into the fluid;
//  - .1: the added mass and damping, non-dimensional (rho L^k, rho w L^k,
//    k = 3, 4, 5), smooth in the frequency and symmetric, coupled in the
//    pattern 1-3-5 / 2-4-6; led, as real files are, by the four-value lines
//    of period -1 (zero frequency) and period 0 (infinite frequency);
//  - .2 and .3: the Froude-Krylov exciting forces, the incident-wave
//    pressure rho g A e^{kz - ik(x cos b + y sin b)} integrated over the
//    panels of the .gdf (2 x 2 Gauss points each), non-dimensional
//    (rho g A L^m, m = 2, 3);
//  - .4: the motions solved from [-w^2 (M + A) + i w B + C] x = X with the
//    closed-form mass and hydrostatic restoring of the box, written
//    non-dimensionally (A / L^n, n = 0, 1);
//  - .6 and .fpt on request: incident-wave pressures at field points and
//    the elevation at free-surface points after them.
//
// Lines are written as the run writes them: periods, headings in degrees,
// modulus, phase in degrees, real and imaginary part, seven significant
// digits. Every value the files carry is kept as printed, so a reader's
// values can be checked against them exactly.
#pragma once

#include <array>
#include <complex>
#include <string>
#include <vector>

#include "resfile/builder/hydro_builder.h"

namespace korvel::wamitgen {

struct BargeSet {
  std::string title = "Box barge 100 x 20 x 5 m";
  double length = 100.0, beam = 20.0, draught = 5.0;
  double kg = 4.0;  // centre of gravity above the keel
  double ulen = 80.0, gravity = 9.81, density = 1025.0;
  std::vector<double> periods{12.0, 8.0, 5.0};  // seconds, in the file's order
  std::vector<double> headings{0.0, 90.0};      // degrees, in the file's order
  int panelsX = 10, panelsY = 4, panelsZ = 2;
  // Which files are written.
  bool gdf = true, one = true, two = false, three = true, four = true;
  bool zeroAndInfinite = true;  // the period -1 and 0 lines of the .1
  // Field points (.6, .fpt): points below the waterline along the barge's
  // side, then free-surface points on a line ahead of it.
  int fieldPoints = 0, freeSurfacePoints = 0;
};

using Matrix6 = std::array<double, 36>;  // (i, j) at i + 6 j, 0-based
using Vector6 = std::array<std::complex<double>, 6>;

// The barge's values: the matrices known to the generator in dimensional
// form, and everything the files carry, as printed (non-dimensional) and
// multiplied out with the scale factors (dimensional).
struct Barge {
  Matrix6 mass{}, restoring{};
  std::vector<double> frequencies;  // 2 pi / period, per period
  // Per period: added mass and damping; per period and heading: forces and
  // motions (index period * headings + heading).
  std::vector<Matrix6> addedPrinted, dampingPrinted, added, damping;
  std::vector<Vector6> forcePrinted, motionPrinted, force, motion;
  // The zero- and infinite-frequency added mass as printed.
  Matrix6 addedZero{}, addedInfinite{};
};

// The barge of SET, its values as the files carry them.
Barge MakeBarge(const BargeSet& set);

// Writes the files of SET as BASE + extension (BASE a path without
// extension). False, with a reason, when a file cannot be written.
bool WriteBargeSet(const BargeSet& set, const std::string& base, std::string* error = nullptr);

// Reads the .1 and .3 (or .2) written for BASE back, solves the motions
// from them with the generator's mass and restoring, and compares them
// with the .4: the largest difference relative to the largest motion of
// its kind (translation or rotation) at the same period and heading, or
// a negative value when the files cannot be read.
double ResolveAgainstMotions(const BargeSet& set, const std::string& base);

// The same barge as a hydrodynamic results-file description: the added
// mass, damping and forces as the files carry them in dimensional form,
// the mass and restoring matrices, at the periods and headings of SET.
HydroSpec AsHydroSpec(const BargeSet& set);

// The WAMIT scale factor of a mode (1-based) for a quantity: the forces
// rho g L^m (m = 2, 3), the motions 1 / L^n (n = 0, 1).
double ForceFactor(const BargeSet& set, int mode);
double MotionFactor(const BargeSet& set, int mode);

}  // namespace korvel::wamitgen
