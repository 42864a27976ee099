// The write road of the record layer: the writers' data-group lookup, the
// pointer tables of the output file (declared, grown, completed), the
// record chunks of two-key groups, and the record writers for direct-access
// and sequential (formatted and unformatted) output files.
//
// Every routine returns its status in its last argument as the readers do:
// 0 success, positive a condition, negative an error.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// The data group of TYPNAM on the current output file: IDGR its descriptor
// index (0 none), NREF and IREC the digits of its class. IERR 0 found,
// +kRecNoPointerTable a known type without a group on the output, +kRecUnknownGroupType unknown type.
// The last hit is cached.
void PDGR73(std::string_view TYPNAM, std::int32_t& IDGR, std::int32_t& NREF, std::int32_t& IREC, std::int32_t& IERR);

// Declares (or enlarges) the pointer table of NAME on the output file with
// the extents ITAB (max(1, NREF) of them; 0 or less: not known yet, a
// growing table) and the table code NTAB = 100 x precision + 10 x IREC +
// NREF. On a formatted or unformatted output the declaration record is
// written instead and IERR is left as it is. IERR 0, +kRecPointerTableExists, +kRecTableReductionIgnored,
// -kRecScratchNotLocated, -kRecTableCreateFailed, -kRecTableAllocationFailed, -kRecTableWriteFailed,
// -kRecWritingNotAllowed, -kRecTableReleaseFailed, -kRecTooManyTableHeaders, -kRecReferenceTooLarge.
void PTAB73(std::string_view NAME, std::span<const std::int32_t> ITAB, std::int32_t NTAB, std::int32_t& IERR);

// Completes the growing pointer table of TYPNAM onto the output MD-file,
// chaining records of equal keys in a chained group. IERR is not cleared
// on entry. 0, +kRecAlreadyEstablished duplicates left out, +kRecNoPointerTable / +kRecUnknownGroupType no such group,
// -kRecReferenceOutsideTable a record whose keys lie outside the used extents (left out),
// -kRecScratchNotLocated, -kRecTableAllocationFailed, -kRecTableWriteFailed, -kRecTableReadFailed, -kRecUntextedFault.
void PTCL73(std::string_view TYPNAM, std::int32_t& IERR);

// An area of NW singles for a record of first reference IREF(1) on MD-file
// IFILE from the block-sized chunks (IFILE 0: give every chunk's unused
// tail back). NW 0 prepares the chunks only. IERR 0, -kRecRecordAllocationFailed, -kRecWritingNotAllowed.
void CHNK73(std::string_view TYPNAM, std::span<const std::int32_t> IREF, std::int32_t NREF, std::int64_t IFILE,
            std::int64_t& IADR, std::int64_t NW, std::int32_t& IERR);

// Puts the record RECORD (NW words, LREC of room) of TYPNAM on the output
// file. Sequential outputs: LREC returns the words taken when the record was
// cut. IERR 0, +kRecLongerThanBuffer cut, +kRecReferenceOutsideTable table extended, +kRecAlreadyEstablished already
// there (not written), -kRecImpossibleFileType, -kRecTableWriteFailed, -kRecAddressableWriteFailed,
// -kRecFormattedWriteFailed, -kRecUnformattedWriteFailed, -kRecRecordAllocationFailed, -kRecWritingNotAllowed,
// -kRecTableReadFailed, -kRecTooManyTableHeaders, -kRecReferenceNotPositive, -kRecTableEmptyOrCorrupt, or a negative
// status of the table routines.
void PRES73(std::string_view TYPNAM, std::int32_t NW, std::span<float> RECORD, std::int32_t& LREC, std::int32_t& IERR);

// Writes words IPREC .. IPREC + NWR - 1 of the record of TYPNAM with the
// reference values IREF from RECORD (NREC words of room) on the output file,
// creating the record or moving it to a larger area when needed. On a
// sequential output the words continue the record PRES73 cut. IERR 0,
// +kRecLongerThanBuffer, +kRecReferenceOutsideTable, +kRecEmpty, +kRecNoPointerTable, +kRecPointerOutsideRecord,
// -kRecImpossibleFileType, -kRecTableWriteFailed, -kRecAddressableWriteFailed, -kRecFormattedWriteFailed,
// -kRecUnformattedWriteFailed, -kRecRecordAllocationFailed, -kRecWritingNotAllowed, -kRecTableReadFailed,
// -kRecAddressableReadFailed, -kRecReferenceNotPositive, -kRecUnsupportedGroupType, -kRecTypeFiveNotExtendable.
void PREM73(std::string_view TYPNAM, std::int32_t NWR, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPREC, std::span<float> RECORD, std::int32_t& NREC, std::int32_t& IERR);

// The conversion road: every record of the formatted or unformatted input
// (GREC73) put on the direct-access output (PRES73) until "IEND", the
// pointer tables declared in the input created on the way. RECORD is the
// work array (a record longer than it is refused). IERR 0 (the input ended
// with "IEND" or its end of file), or the first negative status; NCOPY the
// records put.
void CopyResultsRecords(std::span<float> RECORD, std::int64_t& NCOPY, std::int32_t& IERR);
// The same, `progress` told the number of records put after every
// `every` records (and once at the end).
void CopyResultsRecords(std::span<float> RECORD, std::int64_t& NCOPY, std::int32_t& IERR,
                        const std::function<void(std::int64_t)>& progress, std::int64_t every);

// Bringing a formatted (.VKT) or unformatted (.VKU) results file into a
// direct-access scratch file, as opening such a file does.
struct ResultsConversion {
  std::int32_t inputUnit = 0;                          // numbered unit open (for reading) on the .VKT / .VKU
  bool formatted = true;                               // .VKT; false: .VKU
  std::int32_t scratchFile = 0;                        // MD-file number open (new) on the scratch .VKB
  std::int32_t printSwitch = 0;                        // the file set's print switch during the conversion
  std::int64_t workWords = 8192;                       // the work array (longer records are continued)
  std::function<void(std::int64_t records)> progress;  // may be empty
  std::int64_t progressEvery = 10000;
};
struct ConversionOutcome {
  std::int32_t status = 0;   // 0, or the negative flag of the step that failed
  std::int64_t records = 0;  // records put into the scratch file
  std::string message;       // the flag's text when failed
};
// Defines the input unit and the scratch file in the file set, copies every
// record, then releases the input's slot and leaves the scratch file as the
// set's input and output with its pointer tables completed, so that GRES73
// finds every record by its references. The units stay open.
ConversionOutcome ConvertResultsFile(const ResultsConversion& conversion);

// Back to a fresh run: no cached lookup, no chunks.
void ResetRecordWritersState();

}  // namespace korvel
