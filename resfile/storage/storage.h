// The results-file storage engine: word-addressed direct-access files of
// 64-bit words (MD-files), save files, the master file and CD-file, found
// through a pool of hashed buffers in one work area.
//
// Engine words, addresses, counts and flags are int64_t. Every routine that
// moves data returns at once while the engine flag IERR is negative, until a
// caller resets it through IDHS00. Engine lines go to the print unit IW (a
// numbered unit, 6 by default); the library keeps no log file of its own.
// The low-level file calls are in cio.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <memory>
#include <string_view>

namespace korvel {

// ---- start and parameters ----

// The most MD-files an engine start takes: as many as the results file
// set's MD-file table holds.
inline constexpr std::int64_t kMaxMdFileCount = 99;

// Starts the engine: checks the configuration (NCDA 0..200, NMDF 0..99, NSF
// -25..25, negative for a restart and made positive here; 0 < NWR < LENGT
// when there are CD-arrays or buffered MD-files; every save-file size s with
// 2 s + 111 <= NIWORK; CD units >= 0; NCDA >= 10 when an MD-file has an
// allocation account) and opens the MD-files, save files, the master and
// CD-file and the buffer area in that order. NWR of 1 or less takes the
// parameter NWR; on return NWR holds the buffer size in force. Result in
// IERR: 0; -2..-6 or -8 for a rejected argument; -1 when a start step failed.
// Arrays shorter than their count read as 0 beyond their end.
void OPEN00(std::int64_t& NCDA, std::int64_t NMDF, std::int64_t& NSF, std::int64_t& NWR, std::span<std::int64_t> MNWSR,
            std::span<const std::int64_t> MNWS, std::span<const std::int64_t> MCDFU,
            std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MSFU);

// Sets (IOP 1) or reads (IOP 2) the engine parameter named CPAR (blank-padded,
// case counts). A forbidden or unknown name prints its refusal and changes
// nothing; any other IOP prints "Option value not recognized :".
void IDHS00(std::string_view CPAR, std::int64_t& IPAR, std::int64_t IOP);
// The error flag IERR, and its reset to 0 by a caller that reports the
// failure itself (without the line IDHS00 prints when it sets the flag).
std::int64_t EngineErrorFlag();
void ClearEngineErrorFlag();

// The initialisation counter and the re-initialisation flag.
void INIC00();
std::int32_t GINI00();
void SREI00(std::int32_t FLAG);
std::int32_t GREI00();

// The empty hook called after transfers and error reports.
void NOOP00();

// The 30-character library version text "GRAMEK 8.4-02 /13-APR-2011/DP",
// blank-padded into TEXT, from the version routine registered as VERSION_4.
void VRSN00(std::span<char> TEXT);
// The library's version routine: "GRAMEK", " ", "8.4-02", " ", " ",
// "13-APR-2011".
void VERSION_4(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date);

// ---- start steps ----

// Lays out one packet per MD-file and opens those with a unit; NEXT ends at
// the word after the packets. Errors -1, -2, -3, -5, -6 with their lines.
void MDOP00(std::int64_t NMDF, std::int64_t& NWR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MMDFU, std::span<std::int64_t> MAXL);
// The same for the save files; MNWSR receives each file's block size.
void SAOP00(std::int64_t NSF, std::span<std::int64_t> MNWSR, std::span<const std::int64_t> MSFU);
// Opens the master file and the CD-file (or the memory storage for a negative
// master unit) and lays out their packets and the CD-array entries. A
// negative NCDA is a restart and is made positive.
void CDOP00(std::int64_t& NCDA, std::int64_t& NWR, std::span<const std::int64_t> MCDFU);
// Lays out the control packet, the prime-sized hashing table and the buffers,
// with the extended buffer area asked for once a run. Error -5 when fewer
// than three buffers fit.
void BUOP01();

// ---- unit catalogue ----

// Opens a direct-access file (IORG 2, through the low-level calls) or a
// sequential unit (IORG 1) and fills the seven-word catalogue entry at
// identifier IUIDNT. ISTAT in: 1 NEW, 2 OLD, 3 UNKNOWN, 5 SCRATCH, 6 READ;
// out: 3 data, 4 empty, 5 scratch, 0 an empty OLD/READ file, 6 a byte-
// swapped results file opened OLD (read only). Result 0, or -1 .. -5,
// -IOSTAT on failure (no entry written).
std::int64_t ICAT00(std::int64_t IUIDNT, std::int64_t NWS, std::int64_t& MXPHYS, std::int64_t IUINP,
                    std::string_view CNAME, std::int64_t& ISTAT, std::int64_t IORG);
// A scratch file with a generated name for unit |IUNIT| (sequential when
// IUNIT < 0), catalogued at the next free index; IUNIT receives the index.
std::int64_t ICAS00(std::int64_t& IUNIT, std::int64_t& NWS, std::int64_t& MXPHYS);
// A named file with status UNKNOWN, as ICAS00 otherwise.
std::int64_t ICAU00(std::int64_t& IUNIT, std::int64_t& NWS, std::int64_t& MXPHYS, std::string_view CNAME);

// ---- sector and sequential I/O ----

// Writes NW words of BUF at the 0-based word offset IADR (a sector start) of
// unit IUIDNT, rounded up to whole sectors with zero words after the
// caller's data. Result: words written, or -1 / -7 / -100 / the file layer's
// status.
std::int64_t IOUT00(std::int64_t IUIDNT, std::int64_t NW, std::span<const std::int64_t> BUF, std::int64_t IADR,
                    std::int64_t IUCNT);
// IOUT00 of NW zero words: those past the end of the file are made by
// lengthening it (they read as zeros), the others are written.
std::int64_t SectorWriteZeros(std::int64_t IUIDNT, std::int64_t NW, std::int64_t IADR);
// Reads up to NW words at IADR into BUF. Result: words read, -3 at end of
// data, or a negative status.
std::int64_t IINP00(std::int64_t IUIDNT, std::int64_t NW, std::span<std::int64_t> BUF, std::int64_t IADR,
                    std::int64_t IUCNT);
// One record of NWS words on a sequential unit: read, write, rewind,
// backspace. Results NWS or 0, or -IOSTAT.
std::int64_t ITPI00(std::int64_t IUIDNT, std::span<std::int64_t> BUF);
std::int64_t ITPO00(std::int64_t IUIDNT, std::span<const std::int64_t> BUF);
std::int64_t ITPR00(std::int64_t IUIDNT);
std::int64_t ITPB00(std::int64_t IUIDNT);
// The transfer counter of a unit: start, wait (stop), check.
std::int64_t IBEG00(std::int64_t IUIDNT);
std::int64_t IWAT00(std::int64_t IUIDNT);
std::int64_t ICHK00(std::int64_t IUIDNT, std::int64_t IUCNT);
// Closes the unit; its length |E1|.
std::int64_t ICLO00(std::int64_t IUIDNT);
std::int64_t ILNG00(std::int64_t IUIDNT);
// Record IREC of N words on a numbered direct-access unit: MODE 1 write,
// 2 read. Result the I/O status; -3 at end of file; -999 another MODE.
std::int64_t IDRW00(std::int64_t MODE, std::int64_t UNIT, std::int64_t IREC, std::span<std::int64_t> BUF,
                    std::int64_t N);

// ---- buffer pool ----

// Finds the buffer of the block holding the 0-based word address IP of file
// INDX: +B (N set to 0); -B when only a later block of the N-word range is
// held, by B (N set to its distance from IP); 0 when none is (N unchanged).
std::int64_t IBTS02(std::int64_t INDX, std::int64_t IP, std::int64_t IDUM, std::int64_t& N);
// A buffer for file INDX at the most recently used end of its chain, with
// owner, LAD and stamp 0: a free one, the one named by IBSPEC, or the least
// recently used of the other files' chains (a modified block is written back
// first). Negative on failure: -6 none to be had, the write-back's status,
// -255 a hashing table that does not hold the buffer.
std::int64_t IBGT02(std::int64_t INDX, std::int64_t LAD, std::int64_t IBSPEC, std::int64_t IDUM);
// Moves N counts of the statistics from owner word OLD to NEW.
void BSTA02(std::int64_t OLD, std::int64_t NEW, std::int64_t N);
// A transfer-packet slot for file INDX (multiple-asynchronous mode): the
// index S of a free 19-word slot at the top of the work area, made a copy of
// the file's packet and linked to its chain. When every slot above the
// buffers is taken, the topmost main buffer leaves the pool (its block
// written back first) to make room; 0 when the pool is down to three buffers
// or the buffer could not be given up.
std::int64_t TPKT02(std::int64_t INDX);
// Copies N words, lowest first; N <= 0 copies nothing.
void CPYW02(std::span<const std::int64_t> FROM, std::span<std::int64_t> TO, std::int64_t N);

// Reads NW words of file INDX from the 1-based word address IP into A
// through the pool (long aligned runs straight from the file, with the
// pool's modified blocks laid over them). IP advances by NW. With LASY the
// file's least recently used modified block is then written behind. Result
// NW, or -20 beyond the high-water word, -4, -6, -7, -3, -1, -11 (a write-
// behind not finished), -12 (one not started) (IP unchanged).
std::int64_t IBRD02(std::int64_t INDX, std::int64_t NW, std::span<std::int64_t> A, std::int64_t& IP);
// Writes NW words of A to file INDX from the 1-based address IP through the
// pool; raises the high-water word; with LASY as the read. Result NW, or
// -4, -6, -9, -3, -2, -1, -7, -11, -12, -255 (IP unchanged).
std::int64_t IBWT02(std::int64_t INDX, std::int64_t NW, std::span<const std::int64_t> A, std::int64_t& IP);

// ---- MD-file open ----

// Opens MD-file IFILE (mod 2^30) on unit |IUNIT| with the name FNAME and the
// status "NEW", "OLD", "ANY", "UNKNOWN", "RESTART", "EXTEND", "SCRATCH",
// "READ" or "EMPTY"; fills its descriptor and writes or reads its control
// information (with IUNIT > 0 the allocation account too). NWS: 1 the default block size, > 1 that size, < 0 a raw file
// of -NWS-word sectors without control information; on return the size in
// use (negated for a raw file). STATUS becomes "EMPTY", "RESULTS" or
// "ERROR" where that applies. IERR: -202 bad file number, -203 a sequential
// unit, -204 an integer type this library cannot read, -205 the backup
// failed, -206 NWS 0, -208 already open (or its extension file), -7 an EXTEND
// packet without a reserved extension descriptor (ReserveExtensionFile),
// the catalogue's result otherwise. FNAME returns the name of an extension
// file that was opened, STATUS then "EXTEND" (or "RESULTS").
void MAOP02(std::int64_t IFILE, std::int64_t& NWS, std::int64_t IUNIT, std::span<char> FNAME, std::span<char> STATUS);
// Reserves the descriptor of MD-file IEXT for the extension file of MD-file
// IFILE: when IFILE's control information holds an "EXTEND" packet, MAOP02
// opens the file the packet names as IEXT on unit |IUNIT| (IUNIT > 0 keeps
// its allocation account) and reads its control information in turn. 0, or
// -202 a number outside the MD-files (or IEXT = IFILE), -208 IEXT is open.
std::int64_t ReserveExtensionFile(std::int64_t IFILE, std::int64_t IEXT, std::int64_t IUNIT);
// Before a "NEW" file (ISTAT 1) with a name is created, moves an existing
// file of that name to the name with ".bak" appended. 0, or -205 when the
// rename failed.
std::int64_t DAOP00(std::string_view FNAME, std::int64_t ISTAT);

// ---- typed word reads of MD-files ----

// Read NW words of MD-file IFILE from the address IPT (1-based, in the
// routine's word kind) into A; IPT advances past them (in direct mode to the
// start of the next sector). Singles are packed NSPI to an engine word;
// integers and doubles take R engine words (precision code mod 1000). A
// failure sets IERR: -1 a pool transfer failed, -2 bad arguments, -3 beyond
// the written data, -5 direct mode off a sector start, -6 a failed direct
// transfer, -9 more than 1024 four-byte integers to widen (MARI02).
void MARS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<float> A);
void MARS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int32_t> A);
// Room a caller holds for MARS02Held to read into: grown as needed, never
// shrunk, and not cleared (every word handed out is read first).
struct HeldSingles {
  std::unique_ptr<float[]> words;
  std::size_t room = 0;  // of words
};
// MARS02 of singles without their copy: the engine words holding them are
// read into HELD and the NW singles are handed back where they lie in it;
// empty when the read failed (IERR set).
std::span<const float> MARS02Held(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, HeldSingles& HELD);
void MARI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int64_t> A);
// MARI02 with integers of one engine word each read straight into A, not
// through the engine's staging and a copy: the same checks, traces,
// messages and IPT; A is left in no known state when the read fails.
void MARI02Direct(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int64_t> A);
void MARD02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<double> A);
// Write NW words of A to MD-file IFILE from IPT on, the mirror of the reads;
// IPT advances. A failure sets IERR: -1 a pool transfer failed, -2 bad
// arguments, -4 beyond the file limit, -5 / -6 direct mode, -7 the file
// cannot grow, -8 a bad precision code, -9 more than 1024 integers to narrow
// or a value outside the 4-byte range (nothing written), -218 the file is not
// open (MAWI02: -4), -219 it is read-only (checked first by every writer).
void MAWS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const float> A);
void MAWS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int32_t> A);
void MAWI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int64_t> A);
// One integer word at IPT of MD-file IFILE read into OLD and, when it is
// zero or below, replaced by VALUE: MARI02 of the word then, for an empty
// word, MAWI02 of VALUE with nothing between, in one look-up of its block.
// Only where both are a copy within a block of the pool (a buffered file of
// one engine word a value, the block in the pool and in no write-behind,
// the word inside the written data and the limit, the trace off); false,
// with nothing done, elsewhere.
bool TakeEmptyInteger(std::int64_t IFILE, std::int64_t IPT, std::int64_t VALUE, std::int64_t& OLD);
void MAWT02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int64_t> A);
void MAWT02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const double> A);
// The single words per integer the file records (precision code div 1000).
std::int64_t MDIP02(std::int64_t IFILE);
// Copies n engine words (n <= 0: none).
void WCPY00(std::span<const std::int64_t> source, std::span<std::int64_t> target, std::int64_t n);

// ---- control-data arrays ----

// Read / write NW elements of CD-array IA from element IP (from 1) on; IP
// advances. A write grows the array. IERR -2 bad arguments, -3 reading
// beyond the length, -4 the CD-file is full, -1 an inner failure.
void NCDR01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<std::int64_t> ARR);
void NCDW01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<const std::int64_t> ARR);
// Element IP of CD-array IA (0 after an error).
std::int64_t ICDR00(std::int64_t IA, std::int64_t IP);
// Sets NW elements from IP on to ICD, 300 at a time; IP advances.
void CDAC01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::int64_t ICD);
// The first element of NW more elements at the end of CD-array IA (NW 0:
// the allocation pointer, unchanged); RECD03 gives the last area back.
std::int64_t IACD03(std::int64_t IA, std::int64_t NW);
void RECD03(std::int64_t IA, std::int64_t IP, std::int64_t NW);
// The room check of IACD03: elements that still fit in CD-array K after N.
std::int64_t CDAD03(std::int64_t K, std::int64_t N);
// Where word JJ of CD-array IA (entry INDI) lies: its position after word 4
// of the data block that holds it (created, with every block before it, as
// needed); a negative code on failure.
std::int64_t IWRB01(std::int64_t IA, std::int64_t JJ, std::int64_t INDI);
// The engine's shared 1024-word integer scratch buffer; its contents do not
// survive a call into the engine.
std::span<std::int64_t> EngineIntegerWorkBuffer();
// The real work area of NWORK words; MDCI02 keeps its contents.
std::span<std::int64_t> EngineRealWorkArea();

// ---- allocation accounts ----

// Writes the account array (CD-array 10) at a fresh start; ALRE03 modifies
// it at a restart; ALHD03 writes the header records of the MD-files opened
// at start; ALMD03 opens the account of a file opened later by its status
// (IPT, the header position, advances past the records; MAXL may change).
void ALOP03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MAXL);
void ALRE03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MAXL);
void ALHD03();
void ALMD03(std::int64_t IFILE, std::int64_t NWR, std::int64_t IACC, std::int64_t& MAXL, std::string_view STATUS,
            std::int64_t& IPT);
// Prints the account of file IFILE.
void ALDP03(std::int64_t IFILE);
// Values per block (the allocation granule, negative in direct mode; 0 for
// a file not open) and the precision code of MD-file IFILE.
std::int64_t NWSI02(std::int64_t IFILE);
std::int64_t MDPR02(std::int64_t IFILE);
// Puts the free area [START, END) into the account; moves the listed area
// of highest start into the current area.
void ALFA03(std::int64_t IFILE, std::int64_t START, std::int64_t END);
void ALFB03(std::int64_t IFILE);
// An area of NW single, double or integer words of MD-file IFILE (negative:
// or a following compatible file once it is 80 % full); its address in the
// caller's words, IFILE the file that holds it; 0 on failure with IERR -2,
// -3 no room, -319 read only (refused before the account is looked at), -1
// an account transfer failed; 3 a warning.
std::int64_t IAMS03(std::int64_t& IFILE, std::int64_t NW);
std::int64_t IAMD03(std::int64_t& IFILE, std::int64_t NW);
std::int64_t IAMI03(std::int64_t& IFILE, std::int64_t NW);
// Gives an area back (the words on the file stay). IERR 0, 1 not an
// allocated area (account unchanged), -2 bad arguments, -219 the file is
// read-only (account unchanged), -1 a failure; REMD03 also 2 for a file
// without account.
void REMS03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW);
void REMD03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW);
void REMI03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW);
// Fills NW integer words from IP on with I; IP advances. IERR -219 on a
// read-only file, -1 on any other failure.
void MDCI02(std::int64_t IFILE, std::int64_t& IP, std::int64_t NW, std::int64_t I);

// ---- close ----

// Closes MD-file IFIL mod 2^30 with its extension chain, or (0) every file
// and the engine's CD files; the length and the account are recorded in
// the control information, changed buffers written, buffers freed. IERR
// +209 not open, -201 bad number, -2, -204, -211, -255; an error flag set
// before the call is kept (the close still writes everything back).
void MACL02(std::int64_t IFIL);
// Writes back every changed buffer, frees all buffers, empties the hashing
// table. IERR -1, -7, -11, -12.
void CLOS02();

// ---- chain check and transfer trace ----

// Checks the hash table and every file's buffer chain; IERR -204, -211 or
// -255 on an inconsistency.
void HCHK02();
// One line of the transfer trace from the transfer variables.
void IOTR02(std::int64_t OP);

// ---- text words ----

// MODE 1 packs TEXT into the text record IWORDS (header NW + 256 x NCHAR,
// four characters a word, at most 80 characters); MODE 2 unpacks IWORDS into
// TEXT. IWORDS must hold 21 words for packing, NW words for unpacking.
void CNVT02(std::span<char> TEXT, std::int64_t& NCHAR, std::span<std::int32_t> IWORDS, std::int64_t& NW,
            std::int64_t MODE);
// For a byte-swapped file (the byte-order mode of IFILE above 0): turns the
// text record as read from it (8-byte words) into the record CNVT02 unpacks
// and returns its word count; 0 for a native file (nothing changed).
std::int64_t CNVW02(std::int64_t IFILE, std::span<std::int64_t> IWORDS);
// The 4-byte words of a record held in engine words, in memory order.
void TextWordsOf(std::span<const std::int64_t> engineWords, std::span<std::int32_t> textWords);

// A 64-bit word read from a byte-swapped file through the file layer (each
// 4-byte half reversed in place) as the value the big-endian machine wrote.
std::int64_t SwappedWordValue(std::int64_t word);

// The key record of a control packet at single address P of MD-file IFILE
// (converted by CNVW02 on a byte-swapped file, where it takes two singles a
// word): KEY its text (blank when it is none), NTW its word count (0 when
// none), EXTENT the singles it takes on the file, L the single after it.
// False when the read failed (IERR set).
bool ReadPacketKey(std::int64_t IFILE, std::int64_t P, std::span<char> KEY, std::int64_t& NTW, std::int64_t& EXTENT,
                   std::int64_t& L);

// ---- library messages ----

void CMSG00(std::string_view TEXT);
void MSGA00(std::string_view TEXT);
void CMSH00(std::int64_t N, std::span<const std::int64_t> WORDS);
void MSGW00();
// The library message log: the first N characters of LINE as one line on
// the print unit IW.
void MLGW00(std::string_view LINE, std::int64_t N);

// ---- state ----

// Puts the whole engine back to the state of a fresh program run (tests, or
// a new results file set in the same run).
void ResetStorageEngineState();

}  // namespace korvel
