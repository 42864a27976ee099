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

}  // namespace korvel
