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
  // Read for the marks only: the records, keys, checks and connections
  // (with their lengths) are held, the types, materials and curves not.
  bool partial = false;
};

// The rows of the element table of the current directory, read now or
// kept from an earlier reading; nullptr when they cannot be read in place
// (no element table, a record the quick way cannot vouch for): the caller
// then reads through the accessors, as before. Nothing is counted here.
const KvElementRows* KvCurrentElementRows();

// The rows of the element table of the current directory when they are
// kept and still hold, the partial rows of KvCurrentElementMarks too;
// nullptr otherwise (nothing is read).
const KvElementRows* KvKeptElementRows();

// What the element lists' fills count of the element rows, without the
// rows: the records of the element table of the current directory, the
// live ones (MEM.KEY 0 or more, or every record without MEM.KEY), and the
// live ones whose MEM.FCK is 1 or more. Read (with the fields of the key
// and the check only) where KvCurrentElementRows would read the rows, or
// taken from the rows kept; nullptr where that reading would give no rows
// (a field it cannot read in place). The rows read for them are kept as
// partial rows (KvKeptElementRows gives them; KvCurrentElementRows reads
// them whole). Nothing is counted here.
struct KvElementMarks {
  int table = 0;
  YxField key, check;
  int records = 0, live = 0, liveChecked = 0;
};
const KvElementMarks* KvCurrentElementMarks();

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
