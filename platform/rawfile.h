// Raw files: the operating system's file calls behind one small interface.
//
// Both file layers of the system sit on these calls: the numbered units
// (foundation/utility/units*) and the storage engine's direct-access calls
// (resfile/storage/cio*). Transfers are positioned (pread/pwrite style) with
// 64-bit byte offsets, so files beyond 2^31 words work and no seek state is
// shared between users of a handle. rawfile_posix.cpp implements the calls
// with open/pread/pwrite, rawfile_win32.cpp with the C runtime's
// _sopen_s/_lseeki64/_read/_write (binary handles).
//
// Every call reports failure through an errno value (0 on success); callers
// map errno values to their own status numbers.
//
// Fault seam (tests only): one place that can fail the Nth write, fail every
// rename, or make every write report a full disc (ENOSPC). It sits under both
// file layers, so a test can check that a failure part-way leaves a file in
// its last good state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::platform {

inline constexpr int kInvalidRawHandle = -1;

enum RawOpenFlags : unsigned {
  kRawRead = 1u << 0,           // open for reading
  kRawWrite = 1u << 1,          // open for writing
  kRawCreate = 1u << 2,         // create when missing
  kRawExclusive = 1u << 3,      // with kRawCreate: fail when the file exists
  kRawTruncate = 1u << 4,       // cut an existing file to length 0
  kRawDeleteOnClose = 1u << 5,  // the file goes when its handle is closed
};

// ---- open and close ----

// Opens `path` (native separators); returns a handle or kInvalidRawHandle with
// `err` set. A directory is refused with EISDIR. A created file gets read and
// write permission for everybody (as far as the process's mask allows).
int RawOpen(const std::string& path, unsigned flags, int& err);

// Creates a new scratch file exclusively in the temporary directory, with a
// name that holds the whole process id and a counter. The file is removed when
// its handle is closed (or at once, where the system allows an open file to be
// unlinked). Returns the handle and the file's name.
int RawOpenScratch(std::string& name, int& err);

// Why the scratch folder (TMPDIR, or TMP and TEMP under Windows, when set)
// cannot take the program's scratch files: it does not exist, is not a
// folder, or may not be written to (a scratch file is made and closed);
// empty when it can, or when none is set.
std::string ScratchFolderProblem();

// Closes the handle; false with `err` set on failure.
bool RawClose(int handle, int& err);

// ---- transfers ----

// Reads up to `size` bytes at `offset`; returns the bytes read (0 at end of
// file) or -1 with `err` set. Loops over short reads.
std::int64_t RawReadAt(int handle, void* data, std::size_t size, std::int64_t offset, int& err);

// Writes all `size` bytes at `offset`; false with `err` set on failure. A
// write beyond the end leaves a hole (a sparse file where the system allows).
bool RawWriteAt(int handle, const void* data, std::size_t size, std::int64_t offset, int& err);

// Current size of the file in bytes, or -1 with `err` set.
std::int64_t RawSize(int handle, int& err);

// Cuts or extends the file to `size` bytes.
bool RawTruncate(int handle, std::int64_t size, int& err);

// Forces written data to the storage device.
bool RawSync(int handle, int& err);

// What a failed write's errno means, for a message that names the file
// before it: "no space left on the disc" for ENOSPC, and so on.
std::string RawWriteErrorText(int err);

// ---- locks between processes ----

// Takes this system's lock on the file open on `handle` (opened for reading
// or writing), at once or not at all, for as long as the handle stays open:
// no other handle, of this process or another, can take it meanwhile. The
// lock governs only other takers of the lock: reads and writes through any
// handle go on as before (an advisory lock of the whole file on POSIX; on
// Windows a byte range far beyond any file's data). False with `err`
// EBUSY when another handle holds it, another errno when the system offers
// no such lock for the file (a network file system, for instance).
bool RawTryLock(int handle, int& err);

// ---- names ----

// True when a file or directory of that name exists. False with `err` ENOENT
// when it does not, another errno when the test itself failed (a path
// component that is not a directory, a name too long, no permission).
bool RawExists(const std::string& path, int& err);

// True when the existing file may be written (a write permission bit, or no
// read-only attribute, and access for this process); false with `err` set.
bool RawIsWritable(const std::string& path, int& err);

// Removes a file; false with `err` set.
bool RawRemove(const std::string& path, int& err);

// Gives `from` the name `to`, replacing an existing file of that name; false
// with `err` set.
bool RawRename(const std::string& from, const std::string& to, int& err);

// ---- read-only views ----

// Whether this system offers read-only views of files (not the Windows
// build, which reads through its handles).
bool RawViewsOffered();
// A read-only view of the first `size` bytes of the file open on `handle`
// (open for reading): a shared mapping, which the system keeps equal to the
// file's contents (writes made through other handles included), so that a
// read of a cached part of the file is a copy in memory instead of a system
// call. nullptr with `err` set on failure. The file must not get shorter
// than `size` while the view exists.
const void* RawMapView(int handle, std::int64_t size, int& err);
// Gives back a view of RawMapView of `size` bytes (nullptr: nothing).
void RawUnmapView(const void* view, std::int64_t size);
// Copies `size` bytes from `offset` of a view into `data`; reads through a
// view count as reads for the fault seam (false, `err` set: nothing read).
bool RawReadView(const void* view, void* data, std::size_t size, std::int64_t offset, int& err);

// ---- fault seam (tests) ----

// Makes the `n`-th write from now (1 the next one) fail with `err` and write
// nothing; 0 switches it off.
void RawFailNthWrite(int n, int err);
// Makes the `n`-th read from now (1 the next one) fail with `err` and read
// nothing; 0 switches it off.
void RawFailNthRead(int n, int err);
// Makes every rename fail with `err`; 0 switches it off.
void RawFailRenames(int err);
// While on, every write fails with ENOSPC and writes nothing.
void RawSetDiscFull(bool full);
// Switches every fault off.
void RawFaultsReset();
// The exit code of a process ended by the seam's kill.
inline constexpr int kRawKilledExitCode = 86;
// Makes every write from the `n`-th from now on (1 the next one) fail with
// ENOSPC and write nothing; 0 switches it off.
void RawSetDiscFullFrom(int n);
// While PART is not empty, every write to a file opened (from now on) by a
// name whose last component holds PART, in letters of either case, fails
// with ENOSPC and writes nothing: a full disc met by one kind of file only.
void RawSetDiscFullForNames(const std::string& part);
// Ends the process at once with kRawKilledExitCode, writing nothing and
// winding nothing up, at the `n`-th write from now; 0 switches it off.
void RawKillAtWrite(int n);
// The number of writes tried (faulted ones too) since the program started
// or RawFaultsReset.
long long RawWriteCount();

// ---- writes per file ----

// The number of writes tried and size changes made, through any handle of
// this process, to the file open on `handle` since the process first had it
// open (a scratch file counts as its own file); -1 when the system did not
// say which file the handle is on. While it stays the same, no handle of this
// process has changed the file, so a size taken from the system still holds.
long long RawFileWriteCount(int handle);

// What a failed write's errno value means, in the words of the program's
// messages ("no space is left on the disc"); UNKNOWN for 0, and UNKNOWN
// with the number for a value it does not name.
std::string WriteProblemText(int err, std::string_view unknown = "a write failed");

// The errno value of the last write of this process that failed (0 for
// none), and the name its file was opened by (empty for none known): what a
// caller that met the failure only through a layer between tells the user.
int RawLastFailedWrite(std::string& path);
// Forgets it: a caller about to try something notes only what fails in it.
void RawForgetFailedWrite();

namespace rawfile_detail {
// The implementations' notes for RawFileWriteCount: `handle` is open on the
// file of `device` and `index` (its identity on this system); it is closed;
// its file is written or changes its size.
void NoteOpened(int handle, std::uint64_t device, std::uint64_t index);
void NoteClosed(int handle);
void NoteFileChanged(int handle);
// The name `handle` was opened by (for RawSetDiscFullForNames).
void NoteName(int handle, const std::string& path);
// The seam's verdict on the next write (through `handle`), read or rename: 0
// to go ahead, else the errno to fail with. Called by the implementations
// only.
int NextWriteFault(int handle);
// A write through `handle` failed with `err` (for RawLastFailedWrite).
void NoteWriteFailed(int handle, int err);
int NextReadFault();
// Whether a read fault is set to come (a read from now on will fail): a
// reader that looks into a view in place, which the seam cannot count,
// then reads through the calls that it counts.
bool ReadFaultArmed();
int NextRenameFault();
}  // namespace rawfile_detail

}  // namespace korvel::platform
