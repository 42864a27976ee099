// The record-field access engine: the constant tables that describe the 73
// accessor entries and the engine QBXXXX that checks one accessor call and
// moves its field values between a record in the page area and the
// caller's variables, arrays and texts. Callers use the accessors of
// accessors.h; only they call the engine.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "qb/src/jcon.h"

namespace korvel {

// Field classes: which accessor position reaches a field of a kind.
enum FieldClass : int {
  kClassI = 1,
  kClassIDyn = 3,
  kClassIA = 2,
  kClassR = 4,
  kClassRA = 5,
  kClassRDyn = 6,
  kClassD = 7,
  kClassDA = 8,
  kClassDDyn = 9,
  kClassC = 10,
  kClassCA = 11,
};

// Class of each field kind 101..127.
inline constexpr std::array<int, 27> kKindClasses{
    1,  2,  2,  3,  1,  2, 2,  // 101-107: JIVAR JIARF JIARV JIARD JIKEY JIAKY JIAK2
    1,  2,  2,  3,  1,  2, 2,  // 108-114: JAVAR JAARF JAARV JAARD JAKEY JAAKY JAAK2
    4,  5,  5,  6,             // 115-118: JRVAR JRARF JRARV JRARD
    7,  8,  8,  9,             // 119-122: JDVAR JDARF JDARV JDARD
    10, 10, 11, 11, 10,        // 123-127: JCVAF JCVAV JCAFF JCAVF JCKEY
};
// Class of a field kind; 0 for a kind outside 101..127.
constexpr int FieldClassOf(int kind) {
  return kind >= 101 && kind <= 127 ? kKindClasses[static_cast<std::size_t>(kind - 101)] : 0;
}

inline constexpr int kAccessorEntries = 73;
inline constexpr int kMaxAccessorFields = 6;

// The classes of entries 1..48 in group order: I, I[], R, R[], C, C[], D, D[].
inline constexpr std::array<int, 8> kGroupClass{kClassI, kClassIA, kClassR, kClassRA,
                                                kClassC, kClassCA, kClassD, kClassDA};

// Classes of the fields of the mixed entries 49..73, JNONE after the last.
inline constexpr int kN = JNONE;
inline constexpr std::array<std::array<int, 6>, 25> kMixedClasses{{
    {1, 1, 1, 2, kN, kN},     // 49
    {1, 1, 1, 4, 4, 4},       // 50
    {1, 1, 1, 5, kN, kN},     // 51
    {1, 1, 1, 10, 10, kN},    // 52
    {2, 4, 4, 4, kN, kN},     // 53
    {2, 5, kN, kN, kN, kN},   // 54
    {2, 10, 10, kN, kN, kN},  // 55
    {4, 4, 4, 5, kN, kN},     // 56
    {4, 4, 4, 10, 10, kN},    // 57
    {5, 10, 10, kN, kN, kN},  // 58
    {1, 1, 2, 4, kN, kN},     // 59
    {1, 1, 2, 5, kN, kN},     // 60
    {1, 1, 2, 10, kN, kN},    // 61
    {1, 1, 4, 5, kN, kN},     // 62
    {1, 1, 4, 10, kN, kN},    // 63
    {1, 1, 5, 10, kN, kN},    // 64
    {2, 4, 5, kN, kN, kN},    // 65
    {2, 4, 10, kN, kN, kN},   // 66
    {2, 5, 10, kN, kN, kN},   // 67
    {4, 5, 10, kN, kN, kN},   // 68
    {1, 2, 4, 5, kN, kN},     // 69
    {1, 2, 4, 10, kN, kN},    // 70
    {1, 2, 5, 10, kN, kN},    // 71
    {1, 4, 5, 10, kN, kN},    // 72
    {2, 4, 5, 10, kN, kN},    // 73
}};

// Number of fields of entry e (1..73).
constexpr int EntryFieldCount(int e) {
  if (e <= 48) return (e - 1) % 6 + 1;
  int n = 0;
  for (int c : kMixedClasses[e - 49]) n += c != JNONE ? 1 : 0;
  return n;
}

// Class of entries 1..48 (every field of the entry has it).
constexpr int EntryClass(int e) { return kGroupClass[(e - 1) / 6]; }

// Class of field position i (1..6) of entry e; JNONE beyond its fields.
constexpr int PositionClass(int e, int i) {
  if (i > EntryFieldCount(e)) return JNONE;
  return e <= 48 ? EntryClass(e) : kMixedClasses[e - 49][i - 1];
}

// Slot of field position i of entry e: its rank among the entry's fields of
// the same class, from 1; 0 beyond the entry's fields.
constexpr int PositionSlot(int e, int i) {
  if (i > EntryFieldCount(e)) return 0;
  if (e <= 48) return i;
  int rank = 0;
  for (int k = 1; k <= i; ++k) rank += PositionClass(e, k) == PositionClass(e, i) ? 1 : 0;
  return rank;
}

// The caller's storage for one call, six slots for each class. The slots
// are left unset when made: an accessor fills those of its entry's
// positions, the only ones the engine reads, so that a call does not clear
// the whole set first.
struct ValueSlots {
  template <typename T>
  struct Array {
    T* data;
    int ndim;
    int* nval;
  };
  struct Text {
    char* data;
    int length;  // the text's declared length
    int* nchar;
  };
  struct TextArray {
    char* data;
    int ndim;
    int* nval;
    int* nchar;
    int length;  // the length of one element
  };
  std::array<int32_t*, 6> i;
  std::array<float*, 6> r;
  std::array<double*, 6> d;
  std::array<Array<int32_t>, 6> ia;
  std::array<Array<float>, 6> ra;
  std::array<Array<double>, 6> da;
  std::array<Text, 6> c;
  std::array<TextArray, 6> ca;
};

// The engine: entry number, operation, table, record, the entry's field
// identifiers (JNONE passes a position over) and the value slots.
void QBXXXX(int ENTRY, int JXXX, int IDTAB, int IAREC, const std::array<int, 6>& FIELDS, const ValueSlots& SLOTS);

// The words of one fixed field that QbPutWords writes, from the field's
// first word on; for a text array (JCAFF) its elements, each of `element`
// words, every one written at the start of its element of the field.
// `joined`: the field is one more of the call of the field before (an
// accessor of several fields, QBFI2, QBFC2, ...), which counts one access.
struct FieldWords {
  int idfld;
  std::span<const int32_t> words;
  int element = 0;
  bool joined = false;
};

// Writes fixed fields of record IAREC of table IDTAB as one JPUT accessor
// call of each field's own class would, field by field: WORDS are the
// words that call stores (a text packed as the accessors pack it, the
// elements of an array, a key's words), and the accesses counted and the
// page stamps made are those of the calls. Only where no call would report
// or move anything: the check level is 2 to 5, the table is defined, each
// field is a field of it of one of the kinds JIVAR, JAVAR, JRVAR, JIARF,
// JAARF, JRARF, JCVAF, JCAFF or JCKEY holding at least the words given (a
// key: exactly its words, its index not kept sorted), and the record is
// resident with its first word its address. False, with nothing done,
// otherwise: the caller then makes the calls.
bool QbPutWords(int IDTAB, int IAREC, std::span<const FieldWords> FIELDS);

// Clears the engine's key working copy (tests, a model opened anew).
void QbResetAccess();

}  // namespace korvel
