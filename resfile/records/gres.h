// Records of the direct-access input file by record-type name and reference
// values (GRES73) and the number of records of a type (GNRC73): the main
// read road of the model transfer and of every fatigue run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace korvel {

// Reads the record of TYPNAM with the NIREF reference values IREF into
// RECORD (LREC words of room); NWG the words delivered, RECORD(1) the
// record's length. IERR: 0; +kRecLongerThanBuffer cut to LREC (RECORD(1) still the whole
// length); +kRecReferenceOutsideTable a reference outside the table; +kRecEmpty no record; +kRecNoPointerTable no
// pointer table for the type; +kRecMoreWithSameId / +kRecLastWithSameId a chained record with more
// following / the last; -kRecImpossibleFileType the input is not a direct-access file; -kRecTableReadFailed
// the pointer table or -kRecAddressableReadFailed the record cannot be read; -kRecWrongReferenceCount fewer
// reference values given than the type has; -kRecDestroyed an empty record or one
// whose delivered reference words differ from IREF. The reading cursor of
// the data group is left on the record.
void GRES73(std::string_view TYPNAM, std::int32_t& NWG, std::span<const std::int32_t> IREF, std::int32_t NIREF,
            std::span<float> RECORD, std::int32_t LREC, std::int32_t& IERR);

// The number of records of TYPNAM (NREC), the used length of each key
// (IREF(1..3)) and the type's number of reference values NREF. Chains are
// counted record by record on two-key tables. IERR 0, +kRecNoPointerTable (no table),
// +kRecUnknownGroupType (unknown type), -kRecImpossibleFileType, -kRecTableReadFailed.
void GNRC73(std::string_view TYPNAM, std::int32_t& NREC, std::span<std::int32_t, 3> IREF, std::int32_t& NREF,
            std::int32_t& IERR);

// GNRC73 without a line written: the same count and status, and true,
// when GNRC73 would write none; false when it would write one (the values
// then may be unset).
bool GNRC73Quiet(std::string_view TYPNAM, std::int32_t& NREC, std::span<std::int32_t, 3> IREF, std::int32_t& NREF,
                 std::int32_t& IERR);

// The reading cursor of TYPNAM's data group: the reference values last
// read (IDSEQ, IDSEQ2, IDSEQ3) and the chain link (IPSEQ). RecordCursor is
// false, and SetRecordCursor does nothing, for a type without a group.
using RecordCursorWords = std::array<std::int64_t, 4>;
bool RecordCursor(std::string_view TYPNAM, RecordCursorWords& CURSOR);
void SetRecordCursor(std::string_view TYPNAM, const RecordCursorWords& CURSOR);

// Every record of TYPNAM read in long runs of words rather than one by
// one, for a caller that takes all records of a type. NREC is set first to
// the number of records, as GNRC73 counts them; then VISIT(reference,
// record) is called, in reference order, with each record GRES73 would
// deliver whole (RECORD(1) its length, at most ROOM words) without writing
// a line. Every other record is passed over, for the caller to read with
// GRES73, which says why it is refused. False, with nothing visited and
// nothing written, when the type cannot be read this way (no table, a
// chained, double-precision or byte-swapped group, more than one reference
// value, a damaged or unreadable table, or records traced): GNRC73 and
// GRES73 then say what they find. The reading cursor is left as it was.
bool ReadRecordRun(std::string_view TYPNAM, std::int32_t ROOM, std::int32_t& NREC,
                   const std::function<void(std::int32_t, std::span<const float>)>& VISIT);

// A record ReadRecordRuns delivers: its reference value and its words.
struct RunRecord {
  std::int32_t ref = 0;
  std::span<const float> words;
};
// ReadRecordRun with the records handed on in batches, in reference
// order: each batch's words stay as they are until VISIT returns.
bool ReadRecordRuns(std::string_view TYPNAM, std::int32_t ROOM, std::int32_t& NREC,
                    const std::function<void(std::span<const RunRecord>)>& VISIT);

// Whether a GRES73 read of any one reference of TYPNAM, with ROOM words,
// writes no line: the print switches are off and every record of the type
// is delivered whole by ReadRecordRun (so a read either delivers its record
// or finds none, both silently). The reading cursor is left as it was.
bool RecordsReadQuietly(std::string_view TYPNAM, std::int32_t ROOM);

}  // namespace korvel
