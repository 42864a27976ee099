// Stresses at hot spots and the dispatch of the stress extrapolation by
// check-point kind: the corner stresses of the element that holds a
// hot-spot point interpolated to the point, and the linear extrapolation
// of the read-out point values (I at t/2, J at 3t/2) to the hot spot H.
//
// Value blocks and six-component records as in hotspot/ckstress.h. A point
// result is one block of 6 NVAL values (component c, value v at
// (c-1) NVAL + v). Point selectors: 1 the hot spot, 2 the t/2 point, 3 the
// 3t/2 point. Not reentrant: the first call for a point (both counters 1)
// locates it and keeps its element type and corner weights for the calls
// that follow.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// Dispatch: "STRS-PNT", "MID-PLAN", "MEMBRANE" (and "SURF-PNT" on the
// tetrahedra 31 and 33) copy the value block of IN (words 6 to NFIELD) into
// OUT; every other kind extrapolates to surfaces or corners (KVEXCO), and
// "HOTSPOTS" further interpolates the corners to hot-spot point IHPNT of
// hot spot IHREC into HOUT. IFACE the face, set to the point's surface
// number at a point's first call. STATUS 0 or the failing step's (reported).
void KVEXTR(int ICOUNT1, int ICOUNT2, int NWPP, int ICMPLX, std::string_view KIND, int IHREC, int& IFACE, int IHPNT,
            int NFIELD, std::span<const float> IN, std::span<float> OUT, std::span<float> HOUT, int& STATUS);

// The corner stresses OUT (the corners in the slots LIST(1..NLIST)) of
// internal element IELNO interpolated to hot-spot point IHPNT into HOUT.
// STATUS 0; -2 no hot spot in the model (a line left in the message buffer
// for the caller's report); -1 the point not located in the element, an
// element mismatch or a bad corner list (reported); else the status of the
// element read (reported).
void KVEXHO(int ICOUNT1, int ICOUNT2, int IHREC, int IHPNT, int IELNO, int NWPP, int ICMPLX, int NLIST,
            std::span<const std::int32_t> LIST, int NFIELD, std::span<const float> OUT, std::span<float> HOUT,
            int& IFACE, int& STATUS);

// HOUT(c, v) = sum over the NCORN corners m of W(m) OUT(LIST(m), c, v);
// NCORN 8, 6 or 4 by element type (another type keeps the last). STATUS 0,
// or -1 for a bad value count or corner list.
void KVHINT(int IELTYP, int NWPP, int ICMPLX, int NLIST, std::span<const std::int32_t> LIST,
            std::span<const float, 8> W, std::span<const float> OUT, std::span<float> HOUT, int& STATUS);

// R = the values A at I and B at J of hot spot IHREC extrapolated along the
// distances to H: R = B + (A - B) dHJ / dIJ; A when I and J or H and I
// coincide, B when H and J do.
void KVHCOR(int IHREC, int N, std::span<const float> A, std::span<const float> B, std::span<float> R);
void KVHCRD(int IHREC, std::span<const float, 12> A, std::span<const float, 12> B, std::span<float, 12> R, int& STATUS);

// What the routines read of the hot-spot table; the defaults read table
// HOT of the current database directory. Tests install their own.
struct HotSpotPoint {
  std::string element;          // element name of the point
  std::array<double, 3> xyz{};  // the point
  int surface = 0;              // its surface number
};
struct HotSpotAccess {
  int (*count)() = nullptr;  // records in the table
  // Reference system of hot spot IHREC and its point IHPNT; false when not readable.
  bool (*point)(int IHREC, int IHPNT, std::string& REF, HotSpotPoint& P) = nullptr;
  // H, I and J of hot spot IHREC (3 values each); false when not readable.
  bool (*points)(int IHREC, std::array<double, 9>& HIJ) = nullptr;
};
void SetHotSpotAccess(const HotSpotAccess& access);  // members left null: the defaults

// Back to the state of a fresh program run.
void ResetHotSpotStressState();

}  // namespace korvel
