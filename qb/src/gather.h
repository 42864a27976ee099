// The integer fields of every record of a table read in one pass, for scans
// that look at each record of a large table (the selections of the model).
#pragma once

#include <cstdint>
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

// A field read in place by QbGatherFirstWords and QbReadFirstWords, and
// how many of its first words are taken (of an array its first entry's).
struct QbWordsColumn {
  int idfld = 0;
  int words = 1;
};

// Every record of table IDTAB in storage order into RECORDS and, for each
// of COLUMNS, the field's length as the accessors deliver it (entries of an
// array, characters of a text, 1 for a single value) into LENGTHS and its
// first words (COLUMNS[k].words each; where the field has fewer, zeros, or
// for a text blanks, as the text accessors deliver them) into WORDS. Integer, address and text fields (single and
// arrays, fixed and variable) are read; nothing is counted: a caller that stands in for accessor calls counts them
// itself (QbKept::CountCalls). Each record's page is touched as the accessors' reads would touch it. False, with the
// vectors cleared, when a field is of another kind or a record cannot be
// vouched for in place: the caller then reads through the accessors, which
// report what is wrong.
bool QbGatherFirstWords(int IDTAB, std::span<const QbWordsColumn> COLUMNS, std::vector<int32_t>& RECORDS,
                        std::vector<int32_t>& LENGTHS, std::vector<int32_t>& WORDS);

// As QbGatherFirstWords for the given RECORDS of IDTAB (in their order),
// one column.
bool QbReadFirstWords(int IDTAB, QbWordsColumn COLUMN, std::span<const int32_t> RECORDS, std::vector<int32_t>& LENGTHS,
                      std::vector<int32_t>& WORDS);

}  // namespace korvel
