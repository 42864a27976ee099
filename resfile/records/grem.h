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
// +7304 RECORD full with more words in the record; +7305 a reference outside
// the table; +7306 no record; +7309 no pointer table; +7321 a two-key table
// not completed; +7332 IPREC beyond the record (NWR its length, RECORD(1)
// its length word); -7332 IPREC below 1 (nothing read); -7308 the input is
// of no known kind; -7324, -7325 read failures; -7356 an empty record.
// On a formatted or unformatted input the words are the rest of the record
// that GREC73 delivered in part (IREF and NREF unused): NWR the words
// delivered (line records: IPREC - 1 + the words; text records: increased
// by them), NREC the words delivered when RECORD is full (+7304), +7332 a
// line record without a further line, -7304 not even one piece fits,
// -7326 / -7327 read failures.
void GREM73(std::string_view TYPNAM, std::int32_t& NWR, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPREC, std::span<float> RECORD, std::int32_t& NREC, std::int32_t& IERR);

}  // namespace korvel
