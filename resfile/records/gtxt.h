// Text records of the direct-access input: the "TEXT" and "DATE" records of
// a superelement and the text descriptions ("TDNODE", "TDELEM", ...) of
// nodes, elements, sets and load cases, turned back into text lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Reads the text record of TYPNAM with the NIREF reference values IREF and
// decodes it: TNAME the name line (NNAME 1) when the record has one, TEXT
// the text lines (MAXLIN elements of `lineLength` characters laid end to
// end, each blank-padded or cut), NLINE of them. IERR: 0 (possibly cut to
// the caller's arrays); +kRecReferenceOutsideTable, +kRecEmpty, +kRecNoPointerTable no such record;
// -kRecUnsupportedGroupType the type is not a text type; -kRecReferenceTooLarge the record's words do not hold the
// announced lines (decoding stops at the words delivered); -kRecImpossibleFileType the input is not a direct-access
// file; other negative statuses of GRES73.
void GTXT73(std::string_view TYPNAM, std::span<const std::int32_t> IREF, std::int32_t NIREF, std::span<char> TNAME,
            std::int32_t& NNAME, std::int32_t MAXLIN, std::span<char> TEXT, std::size_t lineLength, std::int32_t& NLINE,
            std::int32_t& IERR);

}  // namespace korvel
