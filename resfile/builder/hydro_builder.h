// A generator of hydrodynamic results files for the tests: the records a
// hydrodynamic analysis leaves in a results interface file (global data,
// body conditions, result references, body data, first-order forces and
// motions, drift, sectional forces, fluid kinematics, general responses,
// panel pressures, 6 x 6 body matrices and second-order forces and motions)
// made from a small description, written as a direct-access (.VKB) file or
// as a formatted (.VKT) or unformatted (.VKU) sequential one.
//
// The rigid-body motions written are solved by the generator itself from
// the body's matrices and forces with the e^{i w t} convention,
//   [-w^2 (M + A(w)) + C_h + C_a + i w (B_p(w) + B_v)] X = F,
// in double precision, so a recomputation of the motions from the stored
// matrices and forces has an answer known by construction.
//
// Word layout (word 0 the record's length, then its reference values):
// result reference r = (h - 1) * nf + f for heading h and frequency f of
// the first order, and after them one reference per second-order pair of
// headings and frequencies. Matrices go column by column.
#pragma once

#include <array>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "resfile/builder/results_builder.h"

namespace korvel {

using HydroMatrix = std::array<double, 36>;  // (i, j) at i + 6 j, 0-based
using HydroVector = std::array<std::complex<double>, 6>;

struct HydroBody {
  int number = 1;
  // The TDBODNAM name and text; an empty name writes no TDBODNAM record.
  std::string name, text;
  // One body condition per forward speed (m/s).
  std::vector<float> speeds{0.0f};
  float cleng = 1.0f;
  bool writeBody = true;  // the WBODY record
  HydroMatrix mass{}, restoring{}, anchoring{}, viscous{};
  bool writeMass = true, writeRestoring = true, writeAnchoring = true, writeViscous = true;
  // Added mass and potential damping at an angular frequency.
  std::function<HydroMatrix(double)> added, potential;
  // The excitation force at an angular frequency and a heading (radians).
  std::function<HydroVector(double, double)> force;
  bool writeForces = true, writeMotions = true;
};

// A coupling matrix between the first conditions of two bodies (list
// positions of `bodies`, 0-based) of a given kind code, frequency-free.
struct HydroCoupling {
  int row = 0, column = 1, kind = 12;
  HydroMatrix terms{};
};

struct HydroSpec {
  bool globals = true;                                     // the WGLOBDEF record
  float gravity = 9.81f, density = 1025.0f, depth = 0.0f;  // depth 0: the depth flag 0
  std::vector<float> headingsDeg;                          // in the file's order
  std::vector<float> frequencies;                          // rad/s
  std::vector<HydroBody> bodies;
  std::vector<HydroCoupling> couplings;
  bool complexForces = true;  // complex flag of the force and motion records
  // Extra families, written for the first condition of the first body.
  int sections = 0;                               // WSECTION + W1SFORCE
  std::vector<std::array<float, 3>> fluidPoints;  // WFKPOINT + WFLUIDKN
  struct GeneralResponse {
    int node = 0, type = 1, component = 1, section = 0;
  };
  std::vector<GeneralResponse> responses;  // WGRESPON
  std::vector<std::array<int, 2>> panels;  // W1PANPRE: panel number, symmetry part
  bool panelsAsWpanpre = false;            // write them as WPANPRE instead
  bool drift = false;                      // W2HDRIFT + W2MDRIFT
  std::vector<std::string> secondOrder;    // of W2EXFDIF, W2EXFSUM, W2MOTDIF, W2MOTSUM
  // Second-order heading pairs: heading 1 with itself, then with heading 1
  // turned by 0.5 degrees a pair; and frequency pairs per heading pair (0:
  // every pair of the first three frequencies, else this many, cycling
  // through them).
  int secondOrderHeadingPairs = 1;
  int secondOrderFrequencyPairs = 0;
  int extraHeadingNumbers = 0;  // further WDRESREF headings without data
};

// The value the generator writes for component C (0-based) of item ITEM
// (1-based; 0 for families without items) of an extra family (1 sectional
// force, 4 horizontal drift, 5 mean drift, 6 fluid kinematics, 7 general
// response, 8 panel pressure, 9 second order) at heading H and frequency F
// (1-based). The drift families are real.
std::complex<double> HydroExtraValue(int family, int item, int h, int f, int c);

// The motions the generator writes for body B (0-based list position, its
// first condition) at frequency W and heading BETA (radians): the solution
// of the equation of motion above (bodies coupled through `couplings`).
std::vector<HydroVector> HydroMotions(const HydroSpec& spec, double w, double beta);

// The records as a results-file description.
ResultsFileSpec HydroResultsSpec(const HydroSpec& spec);

// Writes the .VKB file at PATH (BuildResultsFile).
bool BuildHydroFile(const HydroSpec& spec, const std::string& path);

// Writes SPEC's records as a formatted (.VKT) or unformatted (.VKU)
// sequential results file ending with IEND, declaring every group first.
// Leaves the record layer and the engine reset.
bool WriteSequentialResultsFile(const ResultsFileSpec& spec, const std::string& path, bool formatted);

// A box barge of length 100 m, beam 20 m and draught 5 m in sea water, at
// zero speed, with headings 0, 90 and 180 degrees (written 90, 0, 180) and
// 12 frequencies from 0.2 to 1.3 rad/s: its mass and inertia, hydrostatic
// restoring, a soft mooring, a small viscous damping, frequency-dependent
// added mass and potential damping with surge-pitch and sway-roll coupling,
// and heading-dependent complex forces.
HydroSpec BoxBarge();

// A diagonal single body: mass m_k, restoring c_k, no damping, no added
// mass, real forces f_k (per frequency index), so X = F / (c - w^2 m).
HydroSpec DiagonalBody(const std::array<double, 6>& m, const std::array<double, 6>& c);

}  // namespace korvel
