// The scatter import: every WSCATTER record group of the open results file
// becomes one "SCATTER" wave statistics, and a diagram that belongs to a
// wave direction is assigned to the matching FWD row.
#pragma once

namespace korvel {

// Imports the scatter diagrams of the results file that the record layer
// has as its input, diagram numbers 1, 2, 3, ... until the first number
// without a WSCATTER record. A diagram is named and described by its
// TDSCATTE text record, else "SCAT" and its number. Diagrams whose name
// exists already, with other than three columns, with no rows, with more
// rows than a wave statistics holds or with row counts that the record
// does not hold are reported and skipped. STATUS is always 0.
void ZURSCT(int& STATUS);

}  // namespace korvel
