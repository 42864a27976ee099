// RUN EQUATION: the rigid-body motions of the current body, or of the
// coupled bodies of a multiple-body solution, solved again from the
// excitation forces and body matrices that FILE READ stored.
#pragma once

#include <complex>
#include <span>
#include <string_view>

namespace korvel {

// The most bodies of one system (18 unknowns), and frequencies of a
// stored motion.
inline constexpr int kRigidMaxBodies = 3;
inline constexpr int kRigidMaxFrequencies = 201;

// The callback of RUN EQUATION ("Run+Equ+Upd", "Run+Equ+Dir+Fil",
// "Run+Equ+Acc"). STATUS 1 when the dialog cannot be read or the solver
// stops with a failure.
void KCRUNF(std::string_view ACTION, int& STATUS);

// Solves the equation of motion for the NDIR wave directions DIRS
// (degrees): MODE 2 at every excitation frequency, replacing the stored
// motions of the direction; MODE 1 at the NFRQ frequencies FRQ (rad/s;
// one within "TOLERANCE FR" of an excitation frequency is replaced by it),
// merged into the stored motions. The motions are those of Froude number
// 0. WORK is set to 0 per direction. STATUS 0, or 1 after the message that
// stopped the command (the directions finished before stay stored).
void RSRIGM(int MODE, std::span<float> FRQ, int NFRQ, std::span<const float> DIRS, int NDIR, int& WORK, int& STATUS);

}  // namespace korvel
