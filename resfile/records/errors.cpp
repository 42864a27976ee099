// The record layer's error texts: one 60-character text per flag from
// kRecEndOfFile to kRecDestroyed, the same for +n and -n; every other flag has the "not defined" text
// with the flag written over columns 28 to 36.
#include <array>
#include <string>
#include <string_view>

#include "foundation/text/chars.h"
#include "resfile/records/records.h"
#include "resfile/storage/lines.h"

namespace korvel {

namespace {

// The nine $ signs fill columns 28 to 36, offsets 27 to 35, and are also how GERR73 recognises
// this text. Moving or shortening the run means changing the offset and loop count there too.
constexpr std::string_view kNotDefined = "ERROR MESSAGE NOT DEFINED, $$$$$$$$$";

// The text of each flag that has one, keyed by the flag; every other flag
// from kRecFlagBase + 1 to kRecDestroyed has the "not defined" text.
struct FlagText {
  // The full flag value with kRecFlagBase included, not the offset from it; ByPosition subtracts
  // the base.
  RecordStatus flag;
  // Must fit the 60 characters of GERR73's buffer and contain no $, or GERR73 would write the flag
  // number over it.
  std::string_view text;
};

// Adding a text means raising the count, keeping the flags ascending and, for a new last flag,
// moving kRecLastTextedFlag with it.
constexpr std::array<FlagText, 47> kFlagTexts{{
    {kRecEndOfFile, "End of result file."},
    {kRecEndOfSuperelement, "End of superelement."},
    {kRecEndOfGroupType, "End of data group type."},
    {kRecLongerThanBuffer, "Data group longer than buffer."},
    {kRecReferenceOutsideTable, "Reference outside pointer table."},
    {kRecEmpty, "Record is empty or not established."},
    {kRecAlreadyEstablished, "Record is already established with same reference."},
    {kRecImpossibleFileType, "Impossible file type for operation."},
    {kRecNoPointerTable, "Pointer table is not established."},
    {kRecPointerTableExists, "Pointer table already exists."},
    {kRecScratchNotLocated, "Scratch array not located."},
    {kRecTableCreateFailed, "Failure to create pointer table."},
    {kRecTableAllocationFailed, "Error in allocation of pointer table."},
    {kRecTableWriteFailed, "Error writing to pointer table."},
    {kRecAddressableWriteFailed, "Error writing to addressable results file."},
    {kRecFormattedWriteFailed, "Error writing to formatted results file."},
    {kRecUnformattedWriteFailed, "Error writing to unformatted results file."},
    {kRecRecordAllocationFailed, "Error in allocation of result file record."},
    {kRecWritingNotAllowed, "Writing is not allowed on this file."},
    {kRecTableTemporary, "Pointer table is temporary and not completed."},
    {kRecTableReleaseFailed, "Failure to release pointer table."},
    {kRecTableReadFailed, "Error reading pointer table."},
    {kRecAddressableReadFailed, "Error reading addressable result file."},
    {kRecFormattedReadFailed, "Error reading from formatted results file."},
    {kRecUnformattedReadFailed, "Error reading from unformatted results file."},
    {kRecRecordReleaseFailed, "Failure to release record."},
    {kRecUnknownGroupType, "Unknown data group type."},
    {kRecPointerOutsideRecord, "Pointer is outside record size."},
    {kRecTableReductionIgnored, "Attempt to reduce pointer table size is ignored."},
    {kRecTooManyTableHeaders, "Maximum number of pointer table headers exceeded."},
    {kRecReferenceTooLarge, "Maximum reference value exceeded."},
    {kRecReferenceNotPositive, "Reference value is zero or negative."},
    {kRecTableEmptyOrCorrupt, "Pointer table is empty or corrupted."},
    {kRecWrongReferenceCount, "Wrong number of Reference values."},
    {kRecUnsupportedGroupType, "Unsupported data group type."},
    {kRecNoResultsDatabase, "File does not contain result data base."},
    {kRecResultsExist, "Result data with same reference already exists."},
    {kRecKeyTableUpdateFailed, "Impossible to update file key table."},
    {kRecReferenceNotFound, "Specified Reference not found."},
    {kRecResultsNotFound, "Result data not found."},
    {kRecResultsExistOnFile, "Result data with same reference already exists."},
    {kRecCloseFailed, "Error closing direct access results file."},
    {kRecMoreWithSameId, "More records with same identification."},
    {kRecLastWithSameId, "Last record with this identification."},
    {kRecTypeFiveNotExtendable, "Record type 5 cannot be extended by PREM73."},
    {kRecPrecisionChanged, "Data precision has changed."},
    {kRecDestroyed, "Record is empty or destroyed."},
}};

// Keys ascend, each flag once, all within the texted range, the last at its end.
constexpr bool KeysAscendWithinTheRange() {
  // Starting at the base forces the first key to be at least kRecFlagBase + 1, so the subtraction
  // in ByPosition cannot go below index 0.
  std::int32_t previous = kRecFlagBase;
  for (const FlagText& e : kFlagTexts) {
    // The comparison is <=, so a repeated flag fails as well as one out of order.
    if (e.flag <= previous || e.flag > kRecFlagBase + kRecLastTextedFlag) return false;
    previous = e.flag;
  }
  return previous == kRecFlagBase + kRecLastTextedFlag;
}
static_assert(KeysAscendWithinTheRange(), "texts keyed by their flags, in order, up to the last texted flag");
static_assert(kRecLastTextedFlag == kRecDestroyed - kRecFlagBase, "the text table ends at the last texted flag");

// The texts by position: flag kRecFlagBase + r at r - 1.
constexpr std::array<std::string_view, kRecLastTextedFlag> ByPosition() {
  // One element per flag of the range, including those that kFlagTexts leaves out.
  std::array<std::string_view, kRecLastTextedFlag> texts{};
  // The fill has to come before the loop: flags without an entry keep this text, and filling
  // afterwards would wipe out the real ones.
  texts.fill(kNotDefined);
  for (const FlagText& e : kFlagTexts) texts[static_cast<std::size_t>(e.flag - kRecFlagBase - 1)] = e.text;
  return texts;
}

constexpr std::array<std::string_view, kRecLastTextedFlag> kErrorTexts = ByPosition();

}  // namespace

void GERR73(std::int32_t IFLAG, std::span<char> TEXT) {
  // Widened to 64 bits before negating, because the magnitude of the lowest 32-bit value,
  // 2147483648, does not fit in 32 bits.
  const std::int64_t magnitude = IFLAG < 0 ? -static_cast<std::int64_t>(IFLAG) : IFLAG;
  // Splits off the last two digits: for -1203 the magnitude is 1203, r is 3 and the remainder 1200
  // is what must equal kRecFlagBase. With a match, the text is at index 2.
  const std::int64_t r = magnitude % 100;
  // The range test on r runs before the lookup, so r = 0 never becomes index -1. Flag 0 and flags
  // of another hundred get the "not defined" text.
  Chars<60> text(magnitude - r == kRecFlagBase && r >= 1 && r <= kRecLastTextedFlag
                     ? kErrorTexts[static_cast<std::size_t>(r - 1)]
                     : kNotDefined);
  // Tests the text, not the range, since a flag inside the range may also have no text of its own.
  if (text.view().find('$') != std::string_view::npos) {
    // Edits IFLAG itself rather than the magnitude, in a field as wide as the run of $ signs.
    const std::string number = EditInteger(IFLAG, 9);
    for (std::size_t i = 0; i < 9; ++i) text[27 + i] = number[i];
  }
  PadInto(TEXT, text.view());
}

}  // namespace korvel
