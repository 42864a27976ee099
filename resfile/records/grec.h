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
// record's successors come before the cursor moves. IERR: 0; +kRecEndOfGroupType no further
// record (the next call starts again); +kRecLongerThanBuffer cut to LREC; +kRecNoPointerTable no pointer
// table; +kRecTableTemporary a table not completed; +kRecMoreWithSameId / +kRecLastWithSameId chained;
// -kRecImpossibleFileType the input is not a direct-access file (formatted and unformatted inputs are not read by this
// build); -kRecTableReadFailed, -kRecAddressableReadFailed read failures; -kRecDestroyed an empty record.
void GREC73(std::string_view TYPNAM, std::int32_t& NWG, std::span<float> RECORD, std::int32_t LREC, std::int32_t& IERR);

// GREC73 on any input: on a formatted or unformatted input the next record
// whatever its type, TYPNAM receiving its name and LREC, when the record is
// cut, the words delivered (IERR also +kRecEndOfFile / +kRecEndOfSuperelement end markers, +kRecPrecisionChanged the
// file switched to double precision, -kRecEndOfFile end of file, -kRecFormattedReadFailed / -kRecUnformattedReadFailed
// read errors); on a direct-access input as above.
void GREC73(std::span<char> TYPNAM, std::int32_t& NWG, std::span<float> RECORD, std::int32_t& LREC, std::int32_t& IERR);

}  // namespace korvel
