// A stretch of one record of the input, from any word of it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Reads words IPREC.. of the record of TYPNAM with the NREF reference values
// IREF into RECORD(1..), at most NREC words; NWR the words delivered. The
// entry is addressed by the caller's NREF, the record's reference words are
// not compared, a chained record is read as its chain's first. IERR: 0;
// +kRecLongerThanBuffer RECORD full with more words in the record; +kRecReferenceOutsideTable a reference outside
// the table; +kRecEmpty no record; +kRecNoPointerTable no pointer table; +kRecTableTemporary a two-key table
// not completed; +kRecPointerOutsideRecord IPREC beyond the record (NWR its length, RECORD(1)
// its length word); -kRecPointerOutsideRecord IPREC below 1 (nothing read); -kRecImpossibleFileType the input is
// of no known kind; -kRecTableReadFailed, -kRecAddressableReadFailed read failures; -kRecDestroyed an empty record.
// On a formatted or unformatted input the words are the rest of the record
// that GREC73 delivered in part (IREF and NREF unused): NWR the words
// delivered (line records: IPREC - 1 + the words; text records: increased
// by them), NREC the words delivered when RECORD is full (+kRecLongerThanBuffer), +kRecPointerOutsideRecord a
// line record without a further line, -kRecLongerThanBuffer not even one piece fits,
// -kRecFormattedReadFailed / -kRecUnformattedReadFailed read failures.
void GREM73(std::string_view TYPNAM, std::int32_t& NWR, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPREC, std::span<float> RECORD, std::int32_t& NREC, std::int32_t& IERR);

}  // namespace korvel
