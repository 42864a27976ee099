// The fields of every element record (MEM) that the element dialogs' lists
// and the box selection look at, read in one pass over the records and
// kept, through the database's door for kept answers, while no record of
// the element table is made, written or deleted. Each reader that takes
// them in place of its own reads counts the accessor calls it stands for
// (QbKept::CountCalls), so the access counts the model file keeps are those
// of reading every record each time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frame/fields.h"

namespace korvel {

struct KvElementRows {
  int table = 0;  // MEM's table in the directory read
  // The fields read; a field the table lacks is not (its vector below is
  // empty).
  YxField key, type, material, check, connection, curve;
  std::vector<int32_t> records;  // in storage order (QBADAD, JALLNX)
  // Per record: MEM.KEY, MEM.TYP, MEM.FCK (first value), MEM.CON (first
  // value and length), and the places in materialNames and curveNames of
  // MEM.MAT's and MEM.SNC's first names.
  std::vector<int32_t> keys, types, checks, connections, connectionLengths;
  std::vector<int32_t> materials, curves;
  // Each first name of MEM.MAT and MEM.SNC once, as the text accessors
  // deliver it (8 and 16 characters, blanks for an empty field), in the
  // order of the records that first name it.
  std::vector<std::array<char, 8>> materialNames;
  std::vector<std::array<char, 16>> curveNames;
};

// The rows of the element table of the current directory, read now or
// kept from an earlier reading; nullptr when they cannot be read in place
// (no element table, a record the quick way cannot vouch for): the caller
// then reads through the accessors, as before. Nothing is counted here.
const KvElementRows* KvCurrentElementRows();

// The rows of the element table of the current directory when they are
// kept and still hold; nullptr otherwise (nothing is read).
const KvElementRows* KvKeptElementRows();

// The first S-N curve name (16 characters, as the text accessor delivers
// it) of the check-position record (POSITIONS, POS.SNC) that each live
// element's MEM.FCK addresses when that address is 1 or more: by row of
// the rows KvCurrentElementRows gave, the place in NAMES of its name (0,
// blanks, for the other rows). Kept alike while no record of that table
// changes; nothing is counted here; nullptr when they cannot be read in
// place.
struct KvElementCurveNames {
  std::vector<int32_t> index;
  std::vector<std::array<char, 16>> names;
};
const KvElementCurveNames* KvElementCurves(const KvElementRows& ROWS, const YxField& POSITIONS);

}  // namespace korvel
