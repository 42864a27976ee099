// The integer fields of every record of a table read in one pass, for scans
// that look at each record of a large table (the selections of the model).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace korvel {

// The length of one integer field of a record (1 for a single value) and its
// first value (0 when an array field is empty).
struct QbFirstValue {
  int32_t length = 0;
  int32_t value = 0;
};

// Every record of table IDTAB in storage order (the order QBADAD with JALLNX
// gives from JNOADR) into RECORDS and, for each integer field of FIELDS
// (single values and arrays), its QbFirstValue into VALUES, FIELDS.size()
// a record. Each field of each record is read as QBFI1 or QBFIA1 with JGET
// reads it, counted and checked alike; a record whose block the quick way
// cannot vouch for is read through those accessors, which report what is
// wrong with it.
void QbGatherFirstValues(int IDTAB, std::span<const int> FIELDS, std::vector<int32_t>& RECORDS,
                         std::vector<QbFirstValue>& VALUES);

// A field read in place by QbGatherFirstWords and QbFirstWordsReader, and
// how many of its first words are taken (of an array its first entry's).
struct QbWordsColumn {
  int idfld = 0;
  int words = 1;
};

// Every record of table IDTAB in storage order, handed to VISIT in batches:
// RECORDS their addresses and, record after record, for each of COLUMNS,
// the field's length as the accessors deliver it (entries of an array,
// characters of a text, 1 for a single value) in LENGTHS, and its first
// words (COLUMNS[k].words a column; where the field has fewer, zeros, or
// for a text blanks, as the text accessors deliver them) in WORDS.
// Integer, address and text fields (single and arrays, fixed and
// variable) are read; nothing is counted: a caller that stands in for
// accessor calls counts them itself (QbKept::CountCalls). A record whose
// page the page area holds is read there and its page touched as the
// accessors' reads would touch it; one whose page it does not hold is read
// where the file's view holds the page, which is left out of the area
// (else the page is brought in, as the accessors would). False when a
// field is of another kind or a record cannot be vouched for in place (the
// records visited before it are then to be dropped): the caller reads
// through the accessors, which report what is wrong.
using QbWordsVisit =
    std::function<void(std::span<const int32_t> RECORDS, const int32_t* LENGTHS, const int32_t* WORDS)>;
bool QbGatherFirstWords(int IDTAB, std::span<const QbWordsColumn> COLUMNS, const QbWordsVisit& VISIT);

// Whether QbGatherFirstWords can read COLUMNS of table IDTAB in place
// (their kinds and the table's checks allow it); nothing is read.
bool QbWordsColumnsReadable(int IDTAB, std::span<const QbWordsColumn> COLUMNS);

// One column of chosen records of table IDTAB read in place one record at
// a time, in the caller's order, as QbGatherFirstWords reads a column
// (counting nothing; a page the page area holds is touched as one
// accessor read touches it).
class QbFirstWordsReader {
 public:
  QbFirstWordsReader(int IDTAB, QbWordsColumn COLUMN);
  ~QbFirstWordsReader();
  QbFirstWordsReader(const QbFirstWordsReader&) = delete;
  QbFirstWordsReader& operator=(const QbFirstWordsReader&) = delete;
  // Whether the column can be read in place (else nothing is read).
  bool Usable() const;
  // The field of record IAREC: its length into LENGTH, its first
  // COLUMN.words words into WORDS; false when the record cannot be vouched
  // for in place.
  bool Read(int IAREC, int32_t& LENGTH, int32_t* WORDS);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace korvel
