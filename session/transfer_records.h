// Record words and record-layer conditions shared by the transfers of
// FILE TRANSFER (model, load cases): every read goes into one buffer of at
// most 1100 single-precision words, word 1 the word count.
#pragma once

#include <cstddef>
#include <span>

namespace korvel {

// Room of the record buffer a transfer reuses for every read.
inline constexpr int kTransferRecordWords = 1100;

// Record-layer conditions the transfers test.
inline constexpr int kRecordEndOfGroup = kRecEndOfGroupType;           // no further record of the group
inline constexpr int kRecordTextCut = kRecLongerThanBuffer;            // a text record cut to the room given
inline constexpr int kRecordOutsideTable = kRecReferenceOutsideTable;  // reference outside the pointer table
inline constexpr int kRecordEmpty = kRecEmpty;                         // no record for the reference
inline constexpr int kRecordNoTable = kRecNoPointerTable;              // no records of the type on the file

// True for the statuses of a record that is simply not on the file.
inline bool RecordMissing(int status) {
  return status == kRecordOutsideTable || status == kRecordEmpty || status == kRecordNoTable;
}

// Word W (from 1) of a record of NW delivered words; 0 beyond them.
inline float RecordWord(std::span<const float> record, int nw, int w) {
  return w >= 1 && w <= nw && static_cast<std::size_t>(w) <= record.size() ? record[static_cast<std::size_t>(w - 1)]
                                                                           : 0.0f;
}

}  // namespace korvel
