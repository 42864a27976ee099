// Array routines that put the components of a result record into fixed
// slots: the slot of each component code, and the copy of a record's values
// into their slots of a cleared target.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korvel {

// --- static stresses of the run's static load case ---------------------------

// Most check positions of an element (the static stress blocks hold six
// values for each).
inline constexpr int kStaticPositions = 10;

// The static stresses of element IELNO (its internal number, the second
// reference value of its "RVSTRESS" records) of type ITYP with NPT check
// points IPNT (category ICAT, 2 for shells; IHPNT, ISURF and KFAC handed on
// to the stress path): the run's static load case (or the load combination
// of real cases it names), times the static load factor, as six stresses
// per position in STA and, when component results are wanted, in STC (the
// component system) with the run's STACMP filled (KVSTCO). Does nothing
// while the run's static-stress switch is off; a load case that the file
// does not hold as a real case switches it off for the run, silently.
// STATUS 0, or 1 after a message when the file cannot give the stresses.
void KVSTAR(int IELNO, int ITYP, int NPT, int ICAT, int IHPNT, int ISURF, std::span<const float, 3> KFAC,
            std::span<const int32_t> IPNT, std::span<float> STA, std::span<float> STC, int& STATUS);

// Reads the "RVSTRESS" record of result case IRS and internal element
// IELNO into RECORD, whose room is made as large as the record (up to
// kMaxStressWords words) when the first read finds it cut. Returns 0, or
// the record layer's status when the record cannot be read whole: a cut
// record, a reference outside the table, no record and every error alike.
inline constexpr int kMaxStressWords = 4096;
int KvReadStressRecord(int IRS, int IELNO, std::vector<float>& RECORD);

// STACMP(p, c) of the run's long-term stress components c from the static
// component stresses STC (six per position) of the current element's
// positions: code 1 the largest principal stress, 2 the equivalent stress,
// 3 to 8 the components Sxx .. Syz, 9 and 10 the second and third principal
// stresses. STATUS 0.
void KVSTCO(std::span<const float> STC, int& STATUS);

// SLOTS(i) = CODES(i) for the six tensor component codes 1..6 (codes below
// 7), -1 for any other code; COUNT = number of codes below 7 (0 when N < 1).
// STATUS 0.
void IXLOW7(std::span<const int> CODES, int N, int& COUNT, std::span<int> SLOTS, int& STATUS);

// Clears M values of TARGET (2 M when COMPLEX is non-zero) and copies item
// i = 1..N of SOURCE with slot j = SLOTS(i) > 0 to item j of TARGET (one
// value, or the pair of values when complex). C is a count that is only
// tested. STATUS 0; -1 when C < 1 or M < 1 (nothing touched); -3 when a slot
// passes M (the copying stops there).
void ZERWRK(std::span<const float> SOURCE, int C, int N, std::span<const int> SLOTS, int COMPLEX, int M,
            std::span<float> TARGET, int& STATUS);

}  // namespace korvel
