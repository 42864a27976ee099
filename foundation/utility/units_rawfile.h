// Private to the unit layer: the operating system's file calls behind one
// small interface, so that units.cpp builds unchanged on Linux and Windows.
// units_posix.cpp implements it with open/pread/pwrite, units_win32.cpp with
// the C runtime's _open/_lseeki64/_read/_write (no Windows headers needed).
//
// Every call reports failure through the C runtime's errno value (0 on
// success); the unit layer maps errno values to its I/O status numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel::units_raw {

inline constexpr int kInvalidHandle = -1;

enum OpenFlags : unsigned {
  kRead = 1u << 0,       // open for reading
  kWrite = 1u << 1,      // open for writing
  kCreate = 1u << 2,     // create when missing
  kExclusive = 1u << 3,  // with kCreate: fail when the file exists
  kTruncate = 1u << 4,   // cut an existing file to length 0
};

// Opens `path` (native separators); returns a handle or kInvalidHandle with `err` set.
int Open(const std::string& path, unsigned flags, int& err);

// Creates a new scratch file exclusively in the temporary directory, with a
// name that holds the whole process id and a counter. The file is removed when
// its handle is closed (or at once, where the system allows an open file to be
// unlinked). Returns the handle and the file's name.
int OpenScratch(std::string& name, int& err);

// Reads up to `size` bytes at `offset`; returns the bytes read (0 at end of
// file) or -1 with `err` set. Loops over short reads.
std::int64_t ReadAt(int handle, void* data, std::size_t size, std::int64_t offset, int& err);

// Writes all `size` bytes at `offset`; returns false with `err` set on failure.
bool WriteAt(int handle, const void* data, std::size_t size, std::int64_t offset, int& err);

// Current size of the file in bytes, or -1 with `err` set.
std::int64_t Size(int handle, int& err);

// Cuts or extends the file to `size` bytes.
bool Truncate(int handle, std::int64_t size, int& err);

// Forces written data to the storage device.
bool Sync(int handle, int& err);

// Closes the handle; returns false with `err` set on failure.
bool Close(int handle, int& err);

}  // namespace korvel::units_raw
