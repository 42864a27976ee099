// System services of the graphics package and its word utilities.
//
// Characters travel one per 32-bit word (the low byte counts). Descriptors
// are the package's own small numbers: 0 and 1 are standard input and
// output, files created by GsOpenFile get 3 upward. Files go through the
// platform's raw file calls, so their fault seam reaches them.
//
// Word addresses: a memory address that the package keeps in a 32-bit word
// (GsLoc, IG2RIX, GsCopyWords, the inquiry words) is a handle into a
// registry of caller-owned word buffers with a word index:
//   address = handle * 2^24 + (word index - 1),  handle 1 to 127
// so address & 0xFFFFFF is the 0-based word in the buffer and 0 is no
// address. A buffer stays the caller's; it must outlive its registration.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// ---- word buffers ----

inline constexpr int32_t kWordHandleShift = 24;
inline constexpr int32_t kMaxWordHandles = 127;

// Registers BUFFER (at most 2^24 words) and returns the address of its word
// 1; a buffer already registered gives its address again. 0 when the table
// is full or the buffer is empty or too long.
int32_t GsRegisterWords(std::span<int32_t> buffer);
// Forgets the buffer whose word 1 is at ADDRESS.
void GsForgetWords(int32_t address);
// The address of VARIABLE when it lies in a registered buffer, else 0.
int32_t GsLoc(const int32_t& variable);
// The word at ADDRESS (nullptr when ADDRESS is no word of a registered
// buffer).
int32_t* GsWord(int32_t address);
// The 1-based word index of ADDRESS in its buffer.
int32_t IG2RIX(int32_t address);
// Copies N words between ARRAY and the block at BLOCK starting at its word
// OFFSET (1-based): DIRECTION non-zero array to block, 0 block to array.
// Words outside the registered block are not touched.
void GsCopyWords(int32_t block, int32_t offset, int32_t* array, int32_t n, int32_t direction);

// ---- files and streams ----

// Writes the low byte of each of the N words to DESCRIPTOR (0 is standard
// output as 1 is) in writes of at most 80 bytes; returns N, or the number
// of characters written before a write to a file failed (the rest is not
// written). N < 1 writes nothing.
int32_t GsWriteChars(int32_t descriptor, const int32_t* chars, int32_t n);
// The same for the low bytes of the N words in one write (a plot file's
// block): returns N, or 0 when the write to a file failed.
int32_t GsWriteBlock(int32_t descriptor, const int32_t* chars, int32_t n);
// The same for N bytes that are the characters themselves.
int32_t GsWriteBytes(int32_t descriptor, const char* bytes, int32_t n);
// Reads one line from DESCRIPTOR (1 is standard input as 0 is): stores each
// character before the line feed (sign-extended) in one word, at most
// MAXIMUM of them, and consumes the rest of the line; returns the number
// stored. Reads are of at most 80 bytes; what follows the line feed is kept
// for the next call.
int32_t GsReadLine(int32_t descriptor, int32_t* chars, int32_t maximum);
// Creates or truncates the file named by the first N characters (at most 79)
// for reading and writing; returns its descriptor, negative on failure.
int32_t GsOpenFile(const int32_t* name, int32_t n);
// Closes DESCRIPTOR.
void GsCloseFile(int32_t descriptor);
// The system's error number (errno) of the first write to the file of
// DESCRIPTOR that failed since it was opened; 0 when none did (or it is no
// file of GsOpenFile).
int GsFileWriteError(int32_t descriptor);
// Reading and writing of DESCRIPTOR start again at the file's beginning.
void GsRewindFile(int32_t descriptor);

// ---- time ----

// Waits MILLISECONDS: 0 means 1000, values above 10000 mean 10000.
void GsSleep(int32_t milliseconds);
// The wait itself (tests install a recorder; nullptr restores the clock).
using GsSleeper = void (*)(int32_t milliseconds);
void GsSetSleeper(GsSleeper sleeper);
// The local time as "Www Mmm dd hh:mm:ss yyyy": kind 3 the date (first 11
// characters and the year, 15), kind 4 the time (8), kind 5 all 24; any
// other kind N = 0.
void GsTimeText(int32_t kind, int32_t* chars, int32_t& n);
// Header text of plot files: GsTimeText of KIND; an empty result is
// "VANTO(VRAX-F)" for kind 1 (creator) and "?" otherwise. TEXT is padded.
void G2HTXT(int32_t kind, std::span<char> text, int32_t& n);

// ---- words and texts ----

// Length of TEXT without trailing blanks.
int32_t G2LENS(std::string_view text);
// Copies N words from SOURCE to TARGET.
void G2COPY(const int32_t* source, int32_t* target, int32_t n);

// Back to no buffers, no files, the real clock (registered for reset).
void ResetGraphicsServicesState();

}  // namespace korvel
