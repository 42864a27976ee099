// The record fetch by reference values, apart from the file set and the
// catalogue: the pointer-table entry address of reference values, the record
// read (single words straight into the caller's array, double words through
// a conversion buffer in pieces, so a record of any length is converted),
// the chain link before a chained record and the reference-word check.
// GRES73, GREC73 and GREM73 build on these with a data group's descriptor.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// The pointer-table descriptor words the read routines use, and the cursor
// they leave behind.
struct GroupView {
  std::int64_t IATAB = 0;  // scratch CD-array of a table still being built, 0 on file
  std::int64_t IPTAB = 0;  // word address of the table's entry 0
  std::int64_t NWTAB = 0;  // used length of the first key
  std::int64_t NWALL = 0;  // allocated length of the first key (< 0 while not completed)
  std::int64_t IFTAB = 0;  // MD-file of the table and the records
  std::int64_t NRTAB = 0;  // class code; hundreds digit 2 = double-precision words
  std::int64_t NWTAB2 = 0, NWTAB3 = 0;
  std::int64_t NWALL2 = 0, NWALL3 = 0;
  std::int64_t IDSEQ = 0, IDSEQ2 = 0, IDSEQ3 = 0;  // cursor: reference values last read
  std::int64_t IPSEQ = 0;                          // chain link of the chained record last read
};

inline constexpr int kConversionWords = 1088;  // double words converted at a time

inline bool DoublePrecision(const GroupView& g) { return g.NRTAB / 100 == 2; }

// The entry address of the NREF reference values IREF (NREF 0 addressed as
// one key, IREF(1) the sequence number). Returns 0, or +kRecReferenceOutsideTable when a value is
// outside the table (two and three keys also while NWALL is not above 0).
int EntryAddress(const GroupView& g, int NREF, std::span<const int> IREF, std::int64_t& address);

// The N consecutive pointer entries from `address` into ENTRIES: from the
// control-data array IATAB when the table is still held there, else from
// the MD-file IFTAB. Returns 0 or -kRecTableReadFailed (the engine's flag cleared).
int ReadEntries(const GroupView& g, std::int64_t address, std::int64_t n, std::span<std::int64_t> entries);
// The one pointer entry at `address`, as ReadEntries.
int ReadEntry(const GroupView& g, std::int64_t address, std::int64_t& entry);

// The chain link before the record at `entry`. Returns 0 or -kRecAddressableReadFailed.
int ReadChainLink(const GroupView& g, std::int64_t entry, std::int64_t& link);

// Reads the record at `entry`: its length word NW, then min(NW, LREC) words
// into RECORD (LREC limited to RECORD's size). NWG = words delivered, or NW
// itself when NW <= 0 (nothing more read). Returns 0, +kRecLongerThanBuffer when cut, or
// -kRecAddressableReadFailed on a storage-engine failure.
int ReadRecordAt(const GroupView& g, std::int64_t entry, std::span<float> RECORD, int LREC, int& NWG);

// Reads N words of the record at `entry` starting at record word IPREC into
// RECORD(1..N). Returns 0 or -kRecAddressableReadFailed.
int ReadWordsAt(const GroupView& g, std::int64_t entry, std::int64_t IPREC, std::span<float> RECORD, int N);

// The record words that hold the reference values for NREF and IREC
// (1-based; 0 past NREF).
void ReferenceWords(int NREF, int IREC, int words[3]);

// True when every reference word delivered (within NWG) rounds to its IREF
// value. Reference words beyond NWG are not looked at.
bool ReferencesMatch(int NREF, int IREC, std::span<const float> RECORD, int NWG, std::span<const int> IREF);

}  // namespace korvel
