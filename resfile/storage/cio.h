// The storage engine's low-level direct-access file calls (the CIO layer):
// open, transfer 8-byte words at a 64-bit word address, commit, close, the
// byte-swap flag of a descriptor and rename. They sit on the raw file calls
// of platform/rawfile.h, print nothing, never stop the program and report
// every failure as the system's error number (IERR, 0 on success).
//
// Beside them the engine keeps one byte-order mode per MD-file number
// (SWPM00): -2 detection armed (the start value), 0 not set, 1 swapped
// (forced), 2 swapped (detected); a value above 0 means swapped.
//
// The swap flags are kept for the descriptors this layer opened, and the
// byte-order modes for MD-file numbers 1 to 100; a descriptor or number
// outside those is refused (no flag stored; mode 0 returned).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Open modes of CIOOPN.
enum CioMode : std::int64_t {
  kCioCreate = 1,   // new file, fails if it exists; read and write
  kCioOld = 2,      // existing file; read and write
  kCioUnknown = 3,  // read and write, created when missing
  kCioScratch = 5,  // new file, fails if it exists, deleted when closed
  kCioRead = 6,     // existing file, read only
};

// The longest file name after its trailing blanks are cut.
inline constexpr std::size_t kCioMaxName = 512;

// Opens NAME (trailing blanks cut; an all-blank name keeps one blank) with
// MODE. IFD receives the descriptor (-1 on failure, IERR the error number;
// -1 with IERR 0 for a name longer than 512 characters; EINVAL for a MODE
// outside the table), NWORDS the file length in whole 8-byte words. The
// descriptor's swap flag is cleared.
void CIOOPN(std::int64_t MODE, std::int64_t& IERR, std::int64_t& IFD, std::int64_t& NWORDS, std::string_view NAME);

// Writes (IDIR 1) or reads (any other IDIR) NW words at word address IADDR
// (byte offset 8 x IADDR). NDONE: the whole words moved (0 at end of file),
// or negative with IERR set. With the descriptor's swap flag set, each
// 4-byte group of what was read is reversed in place: bytes 01..08 read as
// 04 03 02 01 08 07 06 05. NW outside 0 .. BUF.size() is refused (EINVAL).
void CIOTRF(std::int64_t IFD, std::int64_t IDIR, std::int64_t IADDR, std::int64_t NW, std::span<std::int64_t> BUF,
            std::int64_t& IERR, std::int64_t& NDONE);

// The write direction of CIOTRF for words the caller may not change.
// The errno value of the last write (or growth) of a file that failed
// since CioClearWriteError, 0 when none failed: a caller whose records could
// not be written names the cause with it (a full disc).
int CioLastWriteError();
void CioClearWriteError();

void CioWriteWords(std::int64_t IFD, std::int64_t IADDR, std::span<const std::int64_t> words, std::int64_t& IERR,
                   std::int64_t& NDONE);

// Makes the NW words at word address IADDR zeros by lengthening the file to
// their end, when they all lie at or past its end now: the words added read
// as zeros, and take neither writes nor (on a file system with holes) disc
// space. False when they do not (nothing is done; IERR 0) or the file cannot
// be lengthened (IERR the error number).
bool CioZeroPastEnd(std::int64_t IFD, std::int64_t IADDR, std::int64_t NW, std::int64_t& IERR);

// Commits the file to disk / closes the descriptor: IRES 0, or -1 with IERR.
void CIOCMT(std::int64_t IFD, std::int64_t& IERR, std::int64_t& IRES);
void CIOCLS(std::int64_t IFD, std::int64_t& IERR, std::int64_t& IRES);

// Sets the swap flag of an open descriptor (1 swapped, 0 native).
void CIOSWP(std::int64_t IFD, std::int32_t IFLAG);
// The swap flag of a descriptor (0 for one not opened here).
std::int32_t CioSwapFlag(std::int64_t IFD);

// Renames NAME1 to NAME2, replacing an existing NAME2. IRES: 0 renamed;
// 1 NAME1 does not exist; -1 the existence test or the rename failed (IERR
// the error number); -16 an existing NAME2 could not be removed; -17 a name
// longer than 512 characters; -18 NAME1 may not be written.
void CIORNM(std::string_view NAME1, std::string_view NAME2, std::int64_t& IERR, std::int64_t& IRES);

// The byte-order mode of MD-file number IU: MODE 0 asks; any other MODE is
// stored and returned. A number outside 1 to 100 is refused: nothing is
// stored and 0 (not set) is returned.
std::int64_t SWPM00(std::int64_t MODE, std::int64_t IU);

}  // namespace korvel
