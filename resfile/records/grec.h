// The next record of a data group on the direct-access input, walking its
// pointer table from the cursor that GTYP73 resets and GRES73 positions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Delivers the next existing record of TYPNAM into RECORD (LREC words), NWG
// the words delivered. Two- and three-key tables are walked in the data
// group's order (1: last key fastest; 2: first key fastest, for three keys
// the third fastest and then the first; 3: first key fastest); a chained
// record's successors come before the cursor moves. IERR: 0; +7303 no further
// record (the next call starts again); +7304 cut to LREC; +7309 no pointer
// table; +7321 a table not completed; +7351 / +7352 chained; -7308 the input
// is not a direct-access file (formatted and unformatted inputs are not read
// by this build); -7324, -7325 read failures; -7356 an empty record.
void GREC73(std::string_view TYPNAM, std::int32_t& NWG, std::span<float> RECORD, std::int32_t LREC, std::int32_t& IERR);

// GREC73 on any input: on a formatted or unformatted input the next record
// whatever its type, TYPNAM receiving its name and LREC, when the record is
// cut, the words delivered (IERR also +7301 / +7302 end markers, +7354 the
// file switched to double precision, -7301 end of file, -7326 / -7327 read
// errors); on a direct-access input as above.
void GREC73(std::span<char> TYPNAM, std::int32_t& NWG, std::span<float> RECORD, std::int32_t& LREC, std::int32_t& IERR);

}  // namespace korvel
