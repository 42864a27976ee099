// Stress transfer functions of an element or hot spot: the element check
// (external number to internal number, type and stress points), the value
// of one of the 24 stress components from a complex stress vector (a phase
// search for the principal and equivalent stresses and the phases), and one
// transfer function over every wave frequency of the model for one
// component, point and wave direction.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The element of external number IELNOX of the open results file's
// superelement: ELNOX, IELNO, ITYP its external and internal number and
// type; ICAT, NNOD, IDIM the category, node count and dimension of the
// type; NPTS the stress points offered for it. IERR 0; -1 no model or an
// illegal number (reported); 7200 a type the program does not treat; 7210
// not found; 7220 the element records cannot be read. The numbers of a file
// and superelement are read once and kept (the messages are those of a scan
// of the records).
void KVELCH(int IELNOX, int& ELNOX, int& IELNO, int& ITYP, int& ICAT, int& NNOD, int& IDIM, int& NPTS, int& IERR);
// The same by a scan of the element records from the first, as every call
// made it before the numbers were kept (the benchmark's peer).
void KvElchScan(int IELNOX, int& ELNOX, int& IELNO, int& ITYP, int& ICAT, int& NNOD, int& IDIM, int& NPTS, int& IERR);

// The value of component COMP (1 to 24) of the complex stress vector V
// (real and imaginary part of xx, yy, zz, xy, zx, yz in turn): the real or
// imaginary part itself, or by a search over the phase the principal stress,
// the largest equivalent stress or the phase in degrees [0, 360).
float KvStfValue(int COMP, std::span<const float, 12> V);

// The wave data of the model: NFREQ frequencies (rad/s) in the model's
// order, NDIR directions (radians) and the load-case record of every
// frequency and direction (CASES[f * NDIR + d]).
struct KvStfWaves {
  std::vector<float> omega, angles;
  std::vector<int32_t> cases;
};
// Read from the model's wave directions (directory 1).
KvStfWaves KvStfModelWaves();

// While HOLD is set, the transfer functions read the model's wave data once
// and keep it (a command's loop over many curves); cleared, every call reads
// it again.
void KvStfHoldWaves(bool hold);

// One transfer function: KIND 0 a stress point of the results file, 1 a check
// point of a model element, 2 a hot-spot point; IGLOB 1 global axes (KIND
// 1); IPOS the check-point position 0 to 4 (KIND 1); IELEM the external
// element number; IHREC the hot spot's record; IPNT the point; COMP the
// component, returned as its canonical name; WDIR the direction in degrees;
// TF one value per frequency. IERR 0, 1 a failure (reported), 2 no memory,
// or what the element check left.
void KVDSTF(int KIND, int IGLOB, int IPOS, int IELEM, int IHREC, int IPNT, std::string& COMP, float WDIR,
            std::vector<float>& TF, int& IERR);

// Back to the state at program start (tests): the kept element numbers,
// the work arrays and the hot-spot rows.
void ResetStfState();

}  // namespace korvel
