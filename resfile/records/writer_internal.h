// Private to the record layer's write road: the shared pieces of the table,
// chunk and record writers, and the line and record images of the
// formatted and unformatted results files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "resfile/records/records.h"

namespace korvel {

// The write road's own state: the lookup's last hit and the chunk table.
struct ChunkSlot {
  std::int64_t next = 0;  // next free word of the chunk
  std::int64_t free = 0;  // free words left
};
struct WriterState {
  std::int64_t lastHit = 0;  // data group of the last lookup hit
  std::string chunkName;     // blank while no chunking is active
  std::int64_t chunkFile = 0;
  std::int64_t highestRef = 0;
  std::int64_t chunkSize = 0;
  std::int64_t nspi = 1;
  ChunkSlot chunks[51]{};  // [0] unused
};
WriterState& Writers();

// Installs the write road into the file set (table completion, scratch and
// chunk release at close, header areas from the allocation account).
void InstallWriterHooks();

// The longest record (in words) a sequential file may announce: a length
// beyond it is damage, never a record.
inline constexpr std::int64_t kLargestRecord = std::int64_t{1} << 26;

// The most entries a pointer table may reach (the product of its extents,
// or a one-key reference value): the record layer's own limit and, while a
// formatted or unformatted file is being converted, what that file's size
// can account for, so that a damaged reference value cannot make a table
// grow far past what was read.
std::int64_t ReferenceLimit();

// The 8-character type name of a caller's text (blank padded).
std::string TypeName8(std::string_view name);

// Rounds a record word to its integer, halves away from zero.
std::int64_t RoundWord(double value);

// The value width of a sequential slot: 16 for 16 or less, else as stored.
std::int64_t SlotWidth(const FileSlot& slot);

// ---- formatted line images ----

// One value in exponent form with one digit before the point: 16 columns
// with 8 decimals (width 16), or 24 columns with 16 decimals (width 24).
std::string ValueField(double value, std::int64_t width);
// A line of the 8-character name field and up to four values.
std::string ValueLine(std::string_view name, std::span<const double> values, std::int64_t width);
// A line of the name and up to four values in fixed form with 2 decimals,
// 16 columns each ("IEND" and "FORMAT" lines).
std::string FixedLine(std::string_view name, std::span<const double> values);

// Reads the values of one line after its 8-character name field: `count`
// fields of `width` columns (a missing or blank field reads 0). Returns 0,
// -1 for a field that is not a number, 981 for an overflow or underflow of
// a single-precision value (`single`).
int ReadValueFields(std::string_view line, std::int64_t width, int count, bool single, std::span<double> out);

// ---- unformatted record images ----

// A record of an optional 8-character name and values as 4-byte reals or
// (double_) 8-byte reals. The I/O status.
int WriteValueRecord(std::int32_t unit, const std::string* name, std::span<const double> values, bool double_);

// Lines of the write road on the engine's print unit.
void WriterLine(const std::string& line);
// The trace of a piece of a record: the routine's trace line with the type
// name, the first and last word and the count ("     PREM73, IDGR: " ...).
void TracePiece(std::string_view head, std::string_view name, std::int64_t first, std::int64_t last,
                std::int64_t count);
// Values dumped in the trace: 8 blank columns, four E16.8 to a line.
void TraceValues(std::span<const float> values);

// PTAB73 on a formatted or unformatted output: the declaration record.
void DeclareOnSequential(std::string_view NAME, std::span<const std::int32_t> ITAB, std::int32_t NTAB);

// PRES73 on a formatted or unformatted output.
void PutSequential(std::string_view TYPNAM, std::int32_t NW, std::span<float> RECORD, std::int32_t& LREC,
                   std::int32_t& IERR);

// GREC73 on a formatted or unformatted input.
void GetSequential(std::string_view TYPNAM, std::int32_t& NWG, std::span<float> RECORD, std::int32_t LREC,
                   std::int32_t& IERR, std::span<char> NAMEOUT);

// GREM73 on a formatted or unformatted input: the rest of the record that
// GREC73 delivered in part.
void GremSequential(std::string_view TYPNAM, std::int32_t& NWR, std::int32_t IPREC, std::span<float> RECORD,
                    std::int32_t& NREC, std::int32_t& IERR);

// How the rest of a record that GREC73 cut short follows in a sequential
// file: counted words (IREC 0 and 1, unknown types, the wave-load records),
// lines of four up to the next named line (IREC 2, 3 and 5), the text lines
// of "TEXT" and "DATE", or a text description (IREC 4), whose lines are
// read whole by GREC73 and cannot be continued.
enum class SequentialForm { Counted, Lines, Text, Description };
SequentialForm ContinuationForm(std::string_view TYPNAM, std::int32_t IREC);

// Writes the "IRECSIZE" record at the head of a new unformatted output.
void StartUnformattedOutput(std::int64_t slotIndex);

// The area CHNK73 would give a record of NW words with first reference
// value REF on IFILE when its chunk already has room for it; false when
// CHNK73 would do more (a new chunk, a file transfer). Nothing changes.
bool ChunkRoomAtHand(std::int64_t IFILE, std::int32_t ref, std::int64_t NW, std::int64_t& IADR);

}  // namespace korvel
