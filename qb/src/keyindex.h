// Key indexes: for every key field, the addresses of its table's records in
// key order, kept in the records of the field's key-block table IKTAB.
//
// The index is one dense array of positions 1..N (N = the table's record
// count) cut into leaves of b = LBLCK entries; a block at level j covers b^j
// positions, and the tree has the smallest number of levels L with N <= b^L
// (NLEVL of IKTAB, 0 when empty). A block is a record of IKTAB of b + 6
// words whose data words 6..b+5 are entries 1..b: record addresses in a leaf,
// child blocks above it, -1 when unused. The root is IATBL of IKTAB for the
// forward index and IATB2 for the reverse one (two-way array keys only).
// Keys are never copied into the index: each entry's key is read from its
// record, compared word by word as signed integers (words NW down to 1 in
// the reverse index). ISKEY of IKTAB says which directions are kept sorted.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// --- search -----------------------------------------------------------------

// Searches the N entries of the index of IDFLD (direction JREVER for the
// reverse index, anything else forward) for the NW-word KEY. MODE 1: the
// first equal entry, IPOS its position or where KEY would be inserted before
// all equal keys; MODE 2: the last equal entry, IPOS its position or the
// insertion position after all equal keys; MODE 3: the entry of record
// IAREC (in) among the equal keys, IPOS 0 when it is not there. IAREC is -1
// when nothing was found. A direction that is not kept sorted is error -2.
void QBIFND(int MODE, int IDTAB, int IDFLD, int DIR, int N, int NW, std::span<const int32_t> KEY, int& IAREC,
            int& IPOS);

// The leaf that holds position POS: it covers FIRST..LAST, BLOCK is its
// address and the entry of position n is the page-area word BASE + n.
void QBIKYP(int IDFLD, int DIR, int POS, int& FIRST, int& LAST, int64_t& BASE, int& BLOCK);
// The same with the argument order of the record-access half.
void QBIKBL(int IDFLD, int JKSIGN, int IXKEY, int& FIRST, int& LAST, int64_t& BASE, int& BLOCK);

// --- changes ---------------------------------------------------------------

// Moves the entry at position FROM to position TO; the entries between
// shift by one place towards FROM.
void QBIKYM(int IDFLD, int DIR, int FROM, int TO);

// Repositions record IAREC in the index of key field IDFLD before its key
// changes from the NW words at page-area index OLDLOC (the stored value) to
// NEWKEY; the record's field itself is not written. With UNIQUE set and the
// new key present already nothing is moved. STATUS 0.
void QBIKYX(int IDTAB, int IAREC, int64_t OLDLOC, int IDFLD, int NW, std::span<const int32_t> NEWKEY, bool UNIQUE,
            int& STATUS);
void QBIKYX(int IDTAB, int IAREC, int64_t OLDLOC, int IDFLD, int NW, const int32_t* NEWKEY, bool UNIQUE, int& STATUS);

// Removes record IAREC from the indexes of the first NKEYS key fields of its
// table while N still counts it; MOVE false when its entries are the last
// ones already (an undone creation). An index that is not sorted is error
// -98 (fatal).
void QBIKYD(bool MOVE, int NKEYS, int IDTAB, int N, int IAREC);

// Enters the new record IAREC (the last of its table) at the end of every
// key index of the table and gives its key fields their first value, which
// sorts after every existing key. The index blocks needed are taken first;
// when one cannot be had nothing is entered and STATUS is the failing
// status.
void QBIKYA(int IDTAB, int IAREC, int& STATUS);

// --- placement ---------------------------------------------------------------

// Copies every block of every key index of table IDTAB into new blocks taken
// one after the other (the blocks above the leaves first, then the leaves in
// position order) and frees the old ones. The entries, the key order and the
// stored form stay as they were; only the blocks' places change, so that an
// index whose blocks were taken between the records of a large load lies on
// few pages of its own and stays resident while the records are paged.
// When a block cannot be had the index keeps its old blocks and STATUS is
// the failing status.
void QbGatherIndexBlocks(int IDTAB, int& STATUS);

}  // namespace korvel
