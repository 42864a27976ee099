// Records of the current directory's tables: creation of fixed-length and
// variable-length records, deletion, stepping in creation order, counting
// and address checks. Records are never moved: an address stays valid while
// its record lives; after deletion the place may be reused with another
// reuse tag (the low three bits of the address).
//
// Record address IAREC = 8 x (word number of its first word, from 0) + tag
// (1..7); JNOADR (-1) is no record. The block layout is in
// records_internal.h. A variable-length field's place in the fixed part holds
// a descriptor of its element type (count, -1, offset of the data from the
// descriptor in the field's units); the data follow the fixed part in the
// order the caller lists the fields.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace korvel {

// Words of a variable-length field's descriptor, counted from the field's
// place in the fixed part, in the field's own units.
namespace qb {
inline constexpr int kVarCount = 0;   // elements held
inline constexpr int kVarMax = 1;     // -1 on creation
inline constexpr int kVarOffset = 2;  // from the descriptor to the data
}  // namespace qb

// --- create ------------------------------------------------------------------

// New record in a fixed-length table. STATUS 0, or the status of the space
// allocation (-9 when the directory is full) with IAREC -1.
void QBRECN(int IDTAB, int& IAREC, int& STATUS);
// New record in a variable-length table; field AIDFLD[i] gets ASZFLD[i]
// elements (characters for a text). NVFLD must equal the table's number of
// variable fields.
void QBRECV(int IDTAB, int NVFLD, std::span<const int32_t> ASZFLD, std::span<const int32_t> AIDFLD, int& IAREC,
            int& STATUS);
// QBRECN / QBRECV, then every dynamic-array field of the record is made an
// empty array.
void QBNEWR(int IDTAB, int& IAREC, int& STATUS);
void QBNEWV(int IDTAB, int NVFLD, std::span<const int32_t> ASZFLD, std::span<const int32_t> AIDFLD, int& IAREC,
            int& STATUS);

// --- many records at once --------------------------------------------------------

// The road for callers that create many records of a keyed table (a model
// transfer, the result records of a run): every direction of every key
// index of table IDTAB that is kept sorted is switched off (QBSORT JSTOFF),
// CREATE runs and makes its records (QBRECN, QBNEWR, QBRECV) and writes
// their keys, and then each of those directions is sorted once (QBSORT
// JSTON) and kept sorted again. An entry then costs a constant amount
// instead of a shift of every entry after its place, and the one sort is
// n log n. Directions that were off stay off. A load that made at least
// 1,000 records and half the table then has its index blocks gathered on
// pages of their own (QbGatherIndexBlocks), so that key changes, deletions
// and lookups on a model larger than the page area do not page the index
// in and out with the records. While CREATE runs, the
// table's indexes are not in key order: it must not look records of the
// table up by key nor delete any of them.
void QbCreateMany(int IDTAB, const std::function<void()>& CREATE);

// Records of one variable-length table made one after another with the
// same field sizes (the chunks of a dynamic array): the first is made by
// QBRECV and its initial data words are kept; each next one is given its
// space and its place in the table's chain and then those words, which
// QBRECV would have written, while the directory and its field
// definitions stay the same, the table has no keys and sets its new
// records to zeros. Anything else goes through QBRECV.
class QbVariableRun {
 public:
  void Make(int IDTAB, int NVFLD, std::span<const int32_t> ASZFLD, std::span<const int32_t> AIDFLD, int& IAREC,
            int& STATUS);
  // The run makes one record only: nothing of it is kept for a next.
  void MakesOneOnly() { one_ = true; }

 private:
  bool Holds(int IDTAB, int NVFLD, std::span<const int32_t> ASZFLD, std::span<const int32_t> AIDFLD) const;

  int idtab_ = 0;
  int slot_ = 0;
  int nvfld_ = -1;
  uint64_t definitions_ = 0;
  const int32_t* words_ = nullptr;
  int lw_ = 0;  // the kept record's block length
  bool one_ = false;
  std::vector<int32_t> sizes_, ids_;
  std::vector<int32_t> data_;  // its words 6 .. LW-1 as made
};

// The parts below serve the door for kept answers (qb/src/kept.h): a
// reader outside the database keeps its answers through that door and uses
// none of them itself (a tree check holds it to that).
//
// Counts N accesses to the records of table IDTAB in its record access
// table, as N accessor calls would (check level 4 and above): for a caller
// that does the work of several calls in one, so that the table's access
// count stays the count of the accesses made.
void QbCountAccesses(int IDTAB, int N);

// A count that moves on with every write to the database's records (every
// page marked changed) and every directory opened or closed: what was read
// while it stood still is still what the records hold.
uint64_t QbWriteCount();
// The current directory's slot (what QbWrittenSince names the directories
// by).
int QbCurrentSlot();
// Whether IAREC is a live record of table IDTAB, whatever the check level
// (QBRECX takes any address for one at level 1).
bool QbIsRecordOf(int IAREC, int IDTAB);
// The table IAREC is a live record of; 0 when it is none's (QbIsRecordOf
// of every table at once).
int QbRecordTable(int IAREC);
// The kind of field IDFLD of the current directory (JCKEY, JCVAF ...); 0
// for none.
int QbFieldKind(int IDFLD);
// The kind of field IDFLD of the current directory, as QbFieldKind gives
// it, with the text length (characters) and the array dimension it is
// defined with (0 for no field), read without an access.
int QbFieldDefinition(int IDFLD, int& LENGTH, int& DIMENSION);
// Calls NOTED(slot, address) for the blocks noted as written from COUNT on
// (some more may come too): every record of the database whose fields were
// written, made or deleted since the write count was COUNT is among them;
// an address 0 says that the directory of the slot was opened or closed.
// False when the notes no longer reach back to COUNT (nothing called).
bool QbWrittenSince(uint64_t COUNT, const std::function<void(int, int)>& NOTED);

// --- delete ------------------------------------------------------------------

// Deletes the record: out of every key index, out of the table's chain, its
// block back to the free list.
void QBRECD(int IDTAB, int IAREC);
// Deletes the values of the record's dynamic-array fields, then the record.
void QBDELR(int IDTAB, int IAREC);

// --- step, count, check ----------------------------------------------------------

// Next (JDIRCT JALLNX) or previous (JALLPV) record of the table in creation
// order; from -1 the first or the last; -1 at the end.
void QBADAD(int IDTAB, int JDIRCT, int& IAREC);
// Number of records of the table, also returned.
int QBNREC(int IDTAB, int& N);
// True when IAREC is a live record (of table IDTAB when IDTAB > 0).
bool QBRECX(int IAREC, int IDTAB);

// --- internal ----------------------------------------------------------------------

// Sets every address field of the record to -1.
void QBIRCI(int IDTAB, int IAREC);
// The first registry record of the fields of table IDTAB, -1 when none.
int QBIRGF(int IDTAB);

}  // namespace korvel
