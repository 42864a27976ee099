// The keyed data buffer: named buffers of typed values under text keys, the
// store through which the interface and the application's routines exchange
// values. One buffer is current at a time and every entry operation works on
// it. "DEFAULT" exists from the first use of the module; the interface keeps
// its own values in "Wendix" (aivalue.h).
//
// Two sets of entry points:
//   Bf...  interface code: heap texts (a key or text may be absent), copies
//          handed to the caller, 0-based positions;
//   BF...  computational code: blank-padded texts whose trailing blanks are
//          dropped (at least one character kept), 1-based positions.
// Every failure is reported through the message module's status with
// severity 2 in module "DATABUF" (BfError); the caller decides whether the
// pending message is shown.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/str.h"

namespace korvel {

// Entry types; the three-letter names are those of messages and files.
enum BfType : int32_t {
  kBfInt = 1,  // INT 32-bit integer
  kBfIvc = 2,  // IVC vector of 32-bit integers
  kBfRea = 3,  // REA single-precision real
  kBfRvc = 4,  // RVC vector of single-precision reals
  kBfDbl = 5,  // DBL double
  kBfDvc = 6,  // DVC vector of doubles
  kBfTxt = 7,  // TXT text (may be absent)
  kBfTvc = 8,  // TVC vector of texts (an empty element stands for an absent one)
};

// One keyed value. The type is fixed when the entry is made; count is the
// number of values (1 for a stored scalar, 0 for a vector without values).
struct BfEntry {
  std::string key;
  int32_t type = 0;
  int32_t count = 0;
  int32_t ival = 0;
  float rval = 0.0f;
  double dval = 0.0;
  std::optional<std::string> tval;
  std::vector<int32_t> ivec;
  std::vector<float> rvec;
  std::vector<double> dvec;
  StrVec tvec;
};

// A named buffer: its entries in insertion order and the walk cursor.
// Case flag 1 compares keys exactly, any other value ignoring case.
struct BfBuffer {
  std::string name;
  std::list<BfEntry> entries;
  std::list<BfEntry>::iterator cursor;  // entries.end(): no walk in progress
  int32_t caseFlag = 0;
  // Entries deleted or emptied out, whose room a new entry takes again (the
  // interface empties its buffer at every call of a routine).
  std::list<BfEntry> spare;
};

// ---- Buffers -------------------------------------------------------------

// A new empty buffer (case flag 0) appended to the list; the current buffer
// stays as it is.
BfBuffer* BfAppendBuffer(StrArg name);
// Creates "DEFAULT" when no default buffer exists and makes it current when
// no buffer is current.
void BfEnsureDefault();
// The first buffer whose name equals name ignoring case; null when none.
BfBuffer* BfFindBuffer(StrArg name);
// Makes the named buffer current, creating it when missing.
BfBuffer* BfSelectBuffer(StrArg name);
// BfFindBuffer of a name whose text never changes (a literal): a buffer once
// found for the same pointer is given again without a search.
BfBuffer* BfFindConstantBuffer(const char* name);
// Makes a buffer that BfFindBuffer gave current, as BfSelectBuffer would
// with its name, without searching again.
void BfMakeCurrent(BfBuffer* buffer);
// The current buffer; null when none.
BfBuffer* BfCurrentBuffer();
// Deletes every entry of the current buffer.
void BfEmptyBuffer();
// Case flag of the current buffer: 1 for a non-zero flag, else 0.
void BfSetCaseSensitive(int flag);
// Walk of the current buffer: the key of the first / next entry (owned by the
// buffer) and its type; null after the last entry.
const std::string* BfFirstEntry(int32_t& type);
const std::string* BfNextEntry(int32_t& type);

// ---- Entries of the current buffer ---------------------------------------

BfEntry* BfAppendEntry(StrArg key, int32_t type);
BfEntry* BfFindEntry(StrArg key);
void BfDeleteEntry(BfEntry* entry);
void BfDeleteKey(StrArg key);  // a missing key is no error
// BfDeleteKey of each key and of the key behind PREFIX (PREFIX + key), in
// one look at the current buffer.
void BfDeleteKeysAndMarks(std::span<const char* const> keys, std::string_view prefix);
void BfFreeValues(BfEntry* entry);
int32_t BfGetNval(StrArg key);
// Length of a TXT text or of the longest TVC element; 0 otherwise.
int32_t BfGetTextLength(StrArg key);
std::optional<std::string> BfGetTypeName(StrArg key);
std::optional<std::string> BfTypeName(int32_t type);

void BfPutInt(StrArg key, int32_t value);
void BfPutRea(StrArg key, double value);  // stored in single precision
void BfPutDbl(StrArg key, double value);
void BfPutTxt(StrArg key, StrArg text);
int32_t BfGetInt(StrArg key);  // 0 when the get fails
float BfGetRea(StrArg key);
double BfGetDbl(StrArg key);
std::optional<std::string> BfGetTxt(StrArg key);

// Vector puts store copies of the values; n < 1 on a missing key makes no
// entry, on an existing one leaves it without values.
void BfPutIvc(StrArg key, std::span<const int32_t> values);
void BfPutRvc(StrArg key, std::span<const float> values);
void BfPutDvc(StrArg key, std::span<const double> values);
void BfPutTvc(StrArg key, std::span<const std::string> texts);
// Vector gets: up to maximum values (below 1: no limit) from position first
// (0-based) into out; returns the number fetched. The scalar partner type
// gives its one value at first 0.
int32_t BfGetIvc(StrArg key, int32_t maximum, int32_t first, std::vector<int32_t>& out);
int32_t BfGetRvc(StrArg key, int32_t maximum, int32_t first, std::vector<float>& out);
int32_t BfGetDvc(StrArg key, int32_t maximum, int32_t first, std::vector<double>& out);
int32_t BfGetTvc(StrArg key, int32_t maximum, int32_t first, StrVec& out);
// One text of a TVC (or the text of a TXT at index 0).
std::optional<std::string> BfGetTv1(StrArg key, int32_t index);

// ---- Listings ---------------------------------------------------------------

// Dumps the current buffer; file absent: standard output; append non-zero
// appends to the file.
void BfBufDump(StrArg file, int append);
// Writes the current buffer as the commented text file.
void BfBufWrite(StrArg file);

// ---- Error reports ----------------------------------------------------------

// Puts the message of code (see the table in databuf.cpp) and sets the
// status to code, severity 2, module "DATABUF", set by routine. Code 0 does
// nothing.
void BfError(StrArg routine, int code);
// Hands text to the message module's trace.
void BfTrace(StrArg routine, StrArg text);

// ---- Computational code -----------------------------------------------------
// Keys and texts are blank-padded; arrays of texts are N fields of the
// given element length stored one after the other.

void BFGNVL(std::string_view KEY, int32_t& N);
void BFGTLN(std::string_view KEY, int32_t& LENGTH);
void BFPTXT(std::string_view KEY, std::string_view TEXT);
void BFGTXT(std::string_view KEY, std::span<char> TEXT);
void BFPTVC(std::string_view KEY, int32_t N, std::string_view TEXTS, int32_t LEN);
void BFGTVC(std::string_view KEY, int32_t MAXN, int32_t FIRST, int32_t& NGOT, std::span<char> TEXTS, int32_t LEN);
void BFGTV1(std::string_view KEY, int32_t INDEX, std::span<char> TEXT);
void BFPINT(std::string_view KEY, int32_t VALUE);
void BFGINT(std::string_view KEY, int32_t& VALUE);
void BFPREA(std::string_view KEY, float VALUE);
void BFGREA(std::string_view KEY, float& VALUE);
void BFPDBL(std::string_view KEY, double VALUE);
void BFGDBL(std::string_view KEY, double& VALUE);
void BFPIVC(std::string_view KEY, int32_t N, std::span<const int32_t> VALUES);
void BFPRVC(std::string_view KEY, int32_t N, std::span<const float> VALUES);
void BFGIVC(std::string_view KEY, int32_t MAXN, int32_t FIRST, int32_t& NGOT, std::span<int32_t> VALUES);
void BFGRVC(std::string_view KEY, int32_t MAXN, int32_t FIRST, int32_t& NGOT, std::span<float> VALUES);

// Forgets every buffer (the module's state at program start); for tests.
void ResetDataBufState();

}  // namespace korvel
