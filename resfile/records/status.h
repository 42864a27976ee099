// The record layer's status flags. Every routine of the layer returns 0 for
// success, +flag for a condition the caller may expect (end of data, no
// pointer table, record cut short, ...) and -flag for an error; GERR73 gives
// the text of either sign. The names say what the flag's text says; the
// numbers are what callers and stored journals see and never change.
#pragma once

#include <cstdint>

namespace korvel {

enum RecordStatus : std::int32_t {
  kRecEndOfFile = 7301,               // end of the results file
  kRecEndOfSuperelement = 7302,       // end of the superelement
  kRecEndOfGroupType = 7303,          // no further record of the data group type
  kRecLongerThanBuffer = 7304,        // the record did not fit: only part was delivered
  kRecReferenceOutsideTable = 7305,   // a reference outside the pointer table
  kRecEmpty = 7306,                   // the record is empty or not established
  kRecAlreadyEstablished = 7307,      // a record with the same reference exists
  kRecImpossibleFileType = 7308,      // the file's type does not allow the operation
  kRecNoPointerTable = 7309,          // the pointer table is not established
  kRecPointerTableExists = 7310,      // the pointer table already exists
  kRecScratchNotLocated = 7311,       // the scratch array was not located
  kRecTableCreateFailed = 7312,       // the pointer table could not be created
  kRecTableAllocationFailed = 7313,   // the pointer table could not be allocated
  kRecTableWriteFailed = 7314,        // writing to the pointer table failed
  kRecAddressableWriteFailed = 7315,  // writing to the addressable results file failed
  kRecFormattedWriteFailed = 7316,    // writing to the formatted results file failed
  kRecUnformattedWriteFailed = 7317,  // writing to the unformatted results file failed
  kRecRecordAllocationFailed = 7318,  // a results-file record could not be allocated
  kRecWritingNotAllowed = 7319,       // the file may not be written
  kRecTableTemporary = 7321,          // the pointer table is temporary and not completed
  kRecTableReleaseFailed = 7322,      // the pointer table could not be released
  kRecTableReadFailed = 7324,         // reading the pointer table failed
  kRecAddressableReadFailed = 7325,   // reading the addressable results file failed
  kRecFormattedReadFailed = 7326,     // reading the formatted results file failed
  kRecUnformattedReadFailed = 7327,   // reading the unformatted results file failed
  kRecRecordReleaseFailed = 7328,     // the record could not be released
  kRecUnknownGroupType = 7331,        // an unknown data group type
  kRecPointerOutsideRecord = 7332,    // a pointer outside the record's size
  kRecTableReductionIgnored = 7333,   // the pointer table is not made smaller
  kRecTooManyTableHeaders = 7334,     // the number of pointer-table headers is at its limit
  kRecReferenceTooLarge = 7335,       // a reference above its maximum
  kRecReferenceNotPositive = 7336,    // a reference of zero or below
  kRecTableEmptyOrCorrupt = 7337,     // the pointer table is empty or corrupted
  kRecWrongReferenceCount = 7338,     // the wrong number of reference values
  kRecUnsupportedGroupType = 7339,    // a data group type the operation does not support
  kRecNoResultsDatabase = 7341,       // the file holds no results database
  kRecResultsExist = 7342,            // results with the same reference exist
  kRecKeyTableUpdateFailed = 7344,    // the file's key table could not be updated
  kRecReferenceNotFound = 7345,       // the reference was not found
  kRecResultsNotFound = 7346,         // the results were not found
  kRecResultsExistOnFile = 7347,      // results with the same reference exist on the file
  kRecCloseFailed = 7349,             // closing the direct-access results file failed
  kRecMoreWithSameId = 7351,          // more records follow with the same identification
  kRecLastWithSameId = 7352,          // the last record with this identification
  kRecTypeFiveNotExtendable = 7353,   // a record of type 5 cannot be extended
  kRecPrecisionChanged = 7354,        // the data precision has changed
  kRecDestroyed = 7356,               // the record is empty or destroyed
  // A flag without a text of its own: no free file slot, a one-key table
  // header of the wrong length, or a chain link that could not be read.
  kRecUntextedFault = 7399,
};

// The first and last flag of the text table, and the base every flag counts from.
inline constexpr std::int32_t kRecFlagBase = 7300;
inline constexpr std::int32_t kRecLastTextedFlag = 56;

}  // namespace korvel
