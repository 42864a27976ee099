// The keyed settings store: named integer, real, double precision and text
// values and arrays kept in eight tables of the model's common-data
// directory. Keys are 16 characters for values and 24 for arrays, blank-
// padded or cut and upper-cased before every search. Every routine makes
// the store's directory current for the time of the call and restores the
// caller's directory afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace korvel {

// Directory bracket: "INSTALL" (IVAL the store's directory), "HB" (select
// it; IVAL -1 when none is installed), "RESET" (restore the caller's); any
// other MODE gives IVAL -2.
void HBSDIR(std::string_view MODE, int& IVAL);

// Runs DEFINE, which defines values of a new store (HBDFIC, HBDFRC, HBDFDC,
// HBDFTC) and may read, change or test them, as one batch: the value
// tables' key indexes are sorted once after it instead of at every record
// (QbCreateMany), and a key is looked for among the records made since the
// start. The records, their keys and the indexes end as the calls one by
// one leave them. DEFINE must not delete values nor look the value
// tables' records up by key other than through the store's routines. When
// a value table holds records already, inside a bracket of the store or in
// another batch, DEFINE just runs.
void HbDefineMany(const std::function<void()>& DEFINE);

// Defines the eight store tables in the current directory; IERR 0.
void HBDCTB(int& IERR);

// Current values. A key without record issues a message and leaves the
// output as it was.
void HBGEIC(std::string_view KEY, int32_t& IVAL);
void HBGERC(std::string_view KEY, float& RVAL);
void HBGEDC(std::string_view KEY, double& DVAL);
void HBGETC(std::string_view KEY, std::span<char> TEXT);

// While one stands, a real value found by HBGERC is read once: asked for
// again, it is given as read and the accesses of its reading are counted
// again, so the access counts kept in the model file are those of reading
// it every time. For a caller that reads the same settings many times
// while nothing it calls changes them; a value changed or defined through
// the store meanwhile is read again.
class HbHeldReals {
 public:
  HbHeldReals();
  ~HbHeldReals();
  HbHeldReals(const HbHeldReals&) = delete;
  HbHeldReals& operator=(const HbHeldReals&) = delete;
};

// Change the current value of an existing key (a missing key: a message,
// nothing written).
void HBCHIC(std::string_view KEY, int32_t IVAL);
void HBCHRC(std::string_view KEY, float RVAL);
void HBCHDC(std::string_view KEY, double DVAL);
void HBCHTC(std::string_view KEY, std::string_view TEXT);

// Define a key with its default; RESWORD "RESET" gives the reset flag 1. A
// key that exists is left unchanged. IERR 0, or the failing status.
void HBDFIC(std::string_view KEY, int32_t IVAL, std::string_view RESWORD, int& IERR);
void HBDFRC(std::string_view KEY, float RVAL, std::string_view RESWORD, int& IERR);
void HBDFDC(std::string_view KEY, double DVAL, std::string_view RESWORD, int& IERR);
void HBDFTC(std::string_view KEY, std::string_view TEXT, std::string_view RESWORD, int& IERR);

// True when the table of KIND ("IC", "RC", "DC", "TC", "IA", "RA", "DA",
// "TA") holds the key.
bool HBEXKY(std::string_view KIND, std::string_view KEY);

// Arrays. Read: NMAX elements in ARR, from position IFIRST (at least 1), N
// in the most wanted (0 or less: all), out the number delivered; IERR -1
// for a missing key, else the number of values that did not fit. Text
// arrays hold elements of LEN characters one after another.
void HBGEIA(std::string_view KEY, int NMAX, int IFIRST, int& N, std::span<int32_t> ARR, int& IERR);
void HBGERA(std::string_view KEY, int NMAX, int IFIRST, int& N, std::span<float> ARR, int& IERR);
void HBGETA(std::string_view KEY, int NMAX, int IFIRST, int& N, std::span<char> ARR, int& IERR, int LEN);
// Write N values at position IFIRST (beyond the end or below 1: appended),
// creating the key when absent.
void HBPUIA(std::string_view KEY, int N, std::span<const int32_t> ARR, int IFIRST, int& IERR);
void HBPURA(std::string_view KEY, int N, std::span<const float> ARR, int IFIRST, int& IERR);
void HBPUTA(std::string_view KEY, int N, std::span<const char> ARR, int IFIRST, int& IERR, int LEN);
// Delete the arrays whose key is PATTERN or matches it ("*" any run, "&"
// one character).
void HBKYIA(std::string_view PATTERN);
void HBKYRA(std::string_view PATTERN);
void HBKYTA(std::string_view PATTERN);
// The deletion itself, on table IDTAB with key field IDFLD (current
// directory).
void HBKSRC(std::string_view PATTERN, int IDTAB, int IDFLD);

// Forgets the bracket state and the resolved identifiers (tests, a model
// opened anew).
void HbResetStore();

}  // namespace korvel
