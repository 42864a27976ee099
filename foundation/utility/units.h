// Numbered units: the file layer of the whole system.
//
// The computational code reads and writes files through small integer unit
// numbers, as a Fortran run time keeps them. This layer is that run time's
// unit table:
//   - units 5 and 6 are preconnected to standard input and standard output;
//     after a file opened on either is closed, the unit is the standard
//     stream again (a write to a closed unit 6 reaches standard output, and
//     no "fort.N" file ever appears);
//   - formatted sequential files hold one text line per record, ended by LF
//     (CR LF is accepted on reading);
//   - unformatted sequential files frame each record with its length in
//     bytes as a 4-byte little-endian word before and after the data;
//   - direct-access files hold fixed-length records with no framing; record
//     n (from 1) starts at byte (n - 1) * record length;
//   - every unit still open is closed at process exit.
//
// Every operation returns an I/O status: 0 success, -1 end of file, positive
// numbers from the table in units_iostat.h (texts through IOSTXT). Nothing
// here throws or stops the program.
//
// Direct-access transfers are one positioned read or write of the caller's
// buffer (no allocation, no copy), which is what the model database's
// 16,384-byte pages need. Paths accept both '/' and '\' as separators.
//
// Unit states: closed (or preconnected for 5 and 6) -> open (UnitOpen) ->
// closed (UnitClose, UnitCloseAll, process exit). A sequential unit has a
// current position that reads and writes advance; writing a sequential record
// makes it the last record of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/utility/units_iostat.h"

namespace korvel {

inline constexpr std::int32_t kStandardInputUnit = 5;
inline constexpr std::int32_t kStandardOutputUnit = 6;

enum class UnitStatus {
  Old,      // the file must exist
  New,      // the file must not exist; it is created
  Scratch,  // a new unnamed file, removed when the unit is closed
  Unknown,  // opened when it exists, created otherwise
  Replace,  // created, or cut to length 0 when it exists
};

enum class UnitAccess {
  Sequential,
  Direct,
  Append,  // sequential, positioned after the last record
};

enum class UnitForm {
  Formatted,
  Unformatted,
};

struct UnitOpenSpec {
  UnitStatus status = UnitStatus::Unknown;
  UnitAccess access = UnitAccess::Sequential;
  UnitForm form = UnitForm::Formatted;
  // Bytes per record: required (above 0) for direct access; for sequential
  // files the longest record allowed, 0 for no limit.
  std::int64_t recordLength = 0;
  bool readOnly = false;
};

// Byte order of the length words of unformatted sequential records. Files
// are always written little-endian; a file written by a big-endian machine
// is read with BigEndian framing (the record data is handed over as stored).
enum class UnitFraming {
  LittleEndian,
  BigEndian,
};

// ---- open and close ----

// Connects `unit` to the file `path` (ignored for UnitStatus::Scratch). A unit
// that is already open is closed first. Status: 0; 32 bad unit number; 45 bad
// keyword combination (direct access without a record length); 29 file not
// found (Old); 601 file exists (New); 600 access not allowed; 603 too many
// open files; 43 bad file name; 30 any other open failure.
int UnitOpen(std::int32_t unit, std::string_view path, const UnitOpenSpec& spec);

// Disconnects `unit`, keeping the file (removing it when `deleteFile`, and
// always for a scratch file). Closing a unit that is not open does nothing and
// succeeds. Status: 0, or 28 when the system reports a failure.
int UnitClose(std::int32_t unit, bool deleteFile = false);

// Closes every open unit (registered to run at process exit).
void UnitCloseAll();

// True when a write to the open `unit` has failed since it was opened (a
// full disc): callers that go on after a failed line can tell at the end.
bool UnitWriteFailed(std::int32_t unit);

// ---- formatted sequential records ----

// Writes one text line as the next record. Status 0; 26 unit not open; 31 a
// direct-access unit; 44 an unformatted unit; 47 read-only; 66 longer than
// the record length; 38 or 608 write failure.
int UnitWriteLine(std::int32_t unit, std::string_view line);

// Writes `lines` as the next records, as UnitWriteLine would one after the
// other, in one transfer for a file unit: for a message or a page that is
// whole before it is written, which a crash then finds whole in the file
// as it would find the lines written one by one. Returns the status of the
// first line refused, 0 when none was; a line longer than the record length
// is left out and the ones after it still go.
int UnitWriteLines(std::int32_t unit, std::span<const std::string> lines);

// Reads the next record into `line` (without its LF or CR LF). Status 0; -1
// end of file (`line` empty); 26, 31, 44 as for writing; 612 not readable; 39
// read failure.
int UnitReadLine(std::int32_t unit, std::string& line);

// ---- unformatted sequential records ----

// Writes `data` as one framed record. Status as for UnitWriteLine (44 for a
// formatted unit); 37 a record longer than 2^31 - 1 bytes.
int UnitWriteRecord(std::int32_t unit, std::span<const std::byte> data);

// Reads the next record: copies its first bytes into `buffer` (as many as fit)
// and passes over the rest; `length` receives the record's full length. A
// record shorter than `buffer` leaves the rest of the buffer unchanged.
// Status 0; -1 end of file; 605 broken framing or a record cut off by the end
// of the file; otherwise as for UnitReadLine.
int UnitReadRecord(std::int32_t unit, std::span<std::byte> buffer, std::size_t* length = nullptr);

// Chooses the byte order of the record lengths of an open unformatted
// sequential unit. A unit with BigEndian framing refuses writes (47).
// Status 0; 26 not open; 31 direct access; 44 formatted.
int UnitSetFraming(std::int32_t unit, UnitFraming framing);

// Finds the byte order of the first record's framing without moving the
// unit: the order in which the leading and trailing lengths agree and fit in
// the file. Status 0; -1 an empty file; 605 neither order fits.
int UnitProbeFraming(std::int32_t unit, UnitFraming& framing);

// ---- direct-access records ----

// Writes record `record` (from 1). Data shorter than the record length is
// padded with zero bytes. Status 0; 25 record number below 1; 31 not a
// direct-access unit; 66 data longer than the record; 47 read-only; 38 or
// 608 write failure.
int UnitWriteDirect(std::int32_t unit, std::int64_t record, std::span<const std::byte> data);

// Reads the first buffer.size() bytes of record `record`. Status 0; -1 when
// the record does not exist in the file (wholly or partly past its end); 25
// record number below 1; 31 not direct access; 67 buffer longer than the
// record; 612 not readable; 39 read failure.
int UnitReadDirect(std::int32_t unit, std::int64_t record, std::span<std::byte> buffer);

// ---- positioning and flushing ----

// Positions a sequential unit before its first record. Status 0; 26; 31.
int UnitRewind(std::int32_t unit);

// Positions a sequential unit before its previous record; at the first record
// nothing changes. Status 0; 26; 31; 23 when the framing cannot be followed.
int UnitBackspace(std::int32_t unit);

// Forces the unit's written data to the storage device. Status 0, 26 or 38.
int UnitFlush(std::int32_t unit);

// The system's error number (errno) of the last write or flush of any unit
// that failed, 0 when none has failed: what a caller tells the user.
int UnitLastWriteError();

// The system's error number (errno) of the last open of a file that failed,
// 0 when none has failed.
int UnitLastOpenError();

// Takes the lock between processes on the unit's file (see RawTryLock):
// true when this unit holds it now.
bool UnitTryLock(std::int32_t unit);

// ---- inquiry ----

// True when the unit is connected to a file, or is a preconnected standard unit.
bool UnitIsOpen(std::int32_t unit);

// The highest unit number in [lo, hi], other than the preconnected 5 and 6,
// with no file connected; -1 when every one is taken.
std::int32_t UnitFindFree(std::int32_t lo = 10, std::int32_t hi = 99);

// The name of the file on the unit as it was opened (separators made native);
// empty for a unit that is not open, a scratch file or a standard stream.
std::string UnitName(std::int32_t unit);

// The unit on which the file `path` is open, or -1 when it is open on none.
std::int32_t UnitOfFile(std::string_view path);

// Bytes per record of the unit (0 for none or not open).
std::int64_t UnitRecordLength(std::int32_t unit);

// Whole records in a direct-access file (its size divided by the record
// length), or -1 when the unit is not open for direct access.
std::int64_t UnitRecordCount(std::int32_t unit);

// Bytes in the file on the unit now, or -1 when the unit is not connected to
// a file (a standard stream or not open).
std::int64_t UnitFileSize(std::int32_t unit);

// ---- paths ----

// `path` with '/' and '\' both turned into this system's separator.
std::string NativePath(std::string_view path);

// True when a file or directory of that name exists.
bool FileExists(std::string_view path);

// ---- test seams ----

// Makes the `n`-th file write from now fail (1 the next one) with status 608
// (no space left); 0 switches the seam off. Standard output is not counted.
void UnitsFailNthWrite(int n);

// Closes every unit and clears the seam: the state of a fresh process.
void ResetUnitsState();

}  // namespace korvel
