// The toolkit's record routines over the direct-access input: the
// superelement list and hierarchy path ("HIERARCH"), element reference data
// ("GELREF1", "GELMNT1"), stress-point definitions ("RDPOINTS") and the search
// of a data group by key values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// The superelements to list, depth first from IHA, into LIST (room for
// MXLIST). A file with one "HIERARCH" record or none gives NLIST = that
// count and LIST(1) = 1; a type without records ends quietly (NLIST 0,
// ISTAT 0). ISTAT: 0; the read status of a record that cannot be read; -2
// LIST full; -3 a cycle in the hierarchy; -4 deeper than the integer stack;
// -5 a damaged "HIERARCH" record. Every failure: NLIST 0 and the line
// "ERROR RETURN FROM GESLST, IHA = ".
void GESLST(std::int32_t IHA, std::span<std::int32_t> LIST, std::int32_t MXLIST, std::int32_t& NLIST,
            std::int32_t& ISTAT);

// The path from the top superelement down to IHA (IHSTART, when not 0, the
// superelement to start from in place of IHA): positions among the parents'
// sub-elements (IOPT 0) or references, top first, at most LIST's size. A
// failed read returns its status with NLIST 0; a path longer than LIST -2.
void VKTHRC(std::int32_t IHA, std::int32_t IHSTART, std::int32_t IOPT, std::span<std::int32_t> LIST,
            std::int32_t& NLIST, std::int32_t& ISTAT);

// Element reference data of internal element IELNO (0: the element read
// last) for OPTION "MATNO", "ADDNO", "INTNO", "MINTNO", "STRANO", "STRENO",
// "STREPONO", "GEONO", "FIXNO", "ECCNO" or "TRANSNO" into IVALS (room MXVAL).
// ISTAT: 0; +1 a per-node list cut to MXVAL; -1 the "GELREF1" record cannot
// be read; -2 an unknown option; -3 IELNO 0 with nothing read; -4 the
// "GELMNT1" record; -5 the element type's node count; -6 MXVAL not positive;
// -7 a per-node list beyond the words of the record. NVAL 0 on every error.
void VKTGF1(std::string_view OPTION, std::int32_t IELNO, std::int32_t MXVAL, std::int32_t& NVAL,
            std::span<std::int32_t> IVALS, std::int32_t& ISTAT);

// The stress-point definition of element IELNO for alternative ISPALT: the
// values V4, V5, V6, V9, the counts N1, N2, N3 and the points into IPT (the
// given N1 and N2 its first two dimensions) and COORD (3 per point). ISTAT:
// the read status; -2 counts beyond IPT's dimensions or COORD's columns; -3
// a record shorter than its counts (nothing beyond the arrays written).
void VKTDPT(std::int32_t IELNO, std::int32_t ISPALT, float& V4, float& V5, float& V6, float& V9, std::int32_t& N1,
            std::int32_t& N2, std::int32_t& N3, std::span<std::int32_t> IPT, std::span<float> COORD,
            std::int32_t& ISTAT);

// The first record of TYPNAM whose values 2 to NKEY + 1 equal KEYS (NKEY 0
// or less: the first record) into RECORD (LREC words); IFOUND its reference
// value. ISTAT 0, +kRecEmpty no match, or the count's or a read's status.
void VKTGRS(std::string_view TYPNAM, std::int32_t NW, std::span<const std::int32_t> KEYS, std::int32_t NKEY,
            std::span<float> RECORD, std::int32_t LREC, std::int32_t& IFOUND, std::int32_t& ISTAT);

// Integers of a result-description record of TYPNAM ("RDNODRES",
// "RDSTRESS", "RDSTRAIN", "RDFORCES") with reference IRES (0 or less: the
// first record of the group, its reference returned in IRES): IVALS(k) =
// value k + 3 rounded, NVALS = value 3, at most MXVAL. ISTAT 0, -1 another
// type, or the read status.
void VKTRRS(std::string_view TYPNAM, std::int32_t& IRES, std::int32_t MXVAL, std::span<std::int32_t> IVALS,
            std::int32_t& NVALS, std::int32_t& ISTAT);

// Forgets the kept element record.
void ResetToolkitReadState();

}  // namespace korvel
