// The work arrays of the fatigue check, made from the run's counts by
// KVALL1 to KVALL8 and rebuilt only when a size they depend on changes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace korvel {

// An array of up to four indices with a lower bound per index (0 or 1),
// the first index varying fastest.
template <typename T>
struct WorkArray {
  std::vector<T> values;
  std::array<int, 4> lower{1, 1, 1, 1};
  std::array<int, 4> extent{1, 1, 1, 1};  // an index not used has extent 1
  bool allocated = false;

  T& operator()(int i, int j = 1, int k = 1, int l = 1) { return values[Offset({i, j, k, l})]; }
  std::size_t size() const { return values.size(); }
  std::size_t Offset(std::array<int, 4> at) const {
    std::size_t offset = 0, stride = 1;
    for (std::size_t d = 0; d < 4; ++d) {
      offset += static_cast<std::size_t>(at[d] - lower[d]) * stride;
      stride *= static_cast<std::size_t>(extent[d]);
    }
    return offset;
  }
};

// The sizes the work arrays are made from.
struct WorkSizes {
  int NWFREQ = 0, NWADIR = 0, NFWDIR = 0, NSEAST = 0, NSPGRD = 0, NSPCMB = 0, NPT = 0;
};

struct FatigueWorkArrays {
  WorkSizes sizes;
  // KVALL1 (and KVALL3 for the four exceedance arrays).
  WorkArray<float> EXCLEV, EXCSEA, EXCSUM, EXCDIR, VTFTRF, GRDSPC, SPCMOM, HSPWK1, HSPWK2, GRDWRK, FRQWRK, GRDRSP;
  WorkArray<double> INTFRQ, INTCOF;
  // KVALL2.
  WorkArray<float> TFPRI1, TFPRI2, TFPRI3, TFAMP, SMAXDR, WEIBPT, STSCMP, MOMM0, MOMM1, MOMM2, MOMM4, CMPM0V, CMPM2V;
  WorkArray<int32_t> WSTSEA, WSTCMP;
  // KVALL4.
  WorkArray<float> DMGTOT, CYCTOT, DMGDIR, CYCDIR, DMGSEA, CYCSEA;
  // KVALL5, KVALL6.
  WorkArray<float> CMPM0S, CMPM2S, TFCMP, STACMP, SMAXCM, HSPWK3, HSPWK4;
  WorkArray<int32_t> WSTSCM;
  // KVALL7, KVALL8.
  WorkArray<float> LTPRT1;
  std::array<WorkArray<float>, 7> LTPRT;   // LTPRT2 to LTPRT8
  std::array<WorkArray<float>, 10> LTPRL;  // LTPRL1 to LTPRL10
  std::array<WorkArray<float>, 11> LTEXT;  // LTEXT1 to LTEXT11

  // The sizes each group was last made with, by group number.
  std::vector<std::vector<int>> remembered;
};

FatigueWorkArrays& FatigueWork();
void ResetFatigueWorkState();

// Called before every array is made with its number of elements; false
// makes the allocation fail (tests count and fail allocations through it).
using WorkAllocationHook = bool (*)(std::size_t elements);
void SetWorkAllocationHook(WorkAllocationHook hook);

// STATUS 0, or -6 after a failed allocation (reported; the member's arrays
// are released and made again on the next call).
void KVALL1(int NEXLEV, int& STATUS);
void KVALL2(int& STATUS);
void KVALL3(int NEXLEV, int& STATUS);
void KVALL4(int& STATUS);
void KVALL5(int NLTCMP, int& STATUS);
void KVALL6(int NLTCMP, int& STATUS);
void KVALL7(int N, int& STATUS);
void KVALL8(int N, int& STATUS);

}  // namespace korvel
