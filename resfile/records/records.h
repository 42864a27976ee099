// The results-file record layer: the results file set (ten file slots, the
// input and the output), the table of pointer-table descriptors, the
// record-type catalogue, the layer's error texts, and the routines that open,
// define, close and select on a results file.
//
// Status convention: every routine returns its status in its last argument:
// 0 success, +kRecEndOfFile..+kRecUntextedFault a condition (end of data, no pointer table, ...),
// -kRecEndOfFile..-kRecUntextedFault an error; GERR73 gives the text of either sign. All lines go
// to the storage engine's print unit IW.
//
// Word units on an MD-file: a single word is 4 bytes; an integer word is one
// single (files with 32-bit integers) or two (64-bit integers), MDIP02 says
// which. Control sections from single 1 are read in singles; pointer-table
// headers and tables in integer words; records in singles (or doubles).
//
// Byte-swapped files (written by a big-endian machine, read only): singles
// and integer words are reversed whole by the file layer and ReadIntegers;
// a text item is held in 8-byte words (the header, then four characters and
// four blanks a word), so it takes twice its singles on a 32-bit-integer
// file and the same number of integer words on a 64-bit one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/text/chars.h"
#include "resfile/records/status.h"
#include "resfile/storage/storage.h"

namespace korvel {

// ---- the results file set ----

// Opens MD-file MDFNO (1 .. the number declared in the MD-file table) with
// the name PREFIX + NAME + EXT through the storage engine and makes it the
// input ("OLD", "READ": STATUS becomes "RESULTS") or the output (any other
// status: STATUS as the engine left it). "ERROR" when it cannot be opened or
// defined. A number already in use is closed and its slot and descriptors
// released first.
void OPEN73(std::int32_t MDFNO, std::string_view PREFIX, std::string_view NAME, std::string_view EXT,
            std::span<char> STATUS);
// Defines the input and the output by number and kind ("GRAMEK",
// "FORMATTED", "UNFORMATTED", "DEFAULT" keeps, "CURRENT" returns the slot's
// number); a negative number releases that file's slot. IERR 0, +kRecNoResultsDatabase a
// direct-access input without a results database, +kRecUntextedFault all ten slots
// taken, or a negative flag of the table completion.
void FDEF73(std::int32_t& INFILE, std::string_view INTYPE, std::int32_t& OUFILE, std::string_view OUTYPE,
            std::int32_t IPRINT, std::int32_t& IERR);
// Releases the data groups, closes the direct-access files and formatted
// units of the set; ISTOP < 0 then ends the run. IERR 0, -kRecScratchNotLocated, -kRecCloseFailed (or
// the +1 of a scratch array already free).
void CLOS73(std::int32_t ISTOP, std::int32_t& IERR);

// ---- catalogue, lookup, error texts ----

// Descriptor index IDGR of TYPNAM on the input (then the output) file, or 0;
// NREF and IREC the digits of its class code. IERR 0, +kRecNoPointerTable (known type, no
// table), +kRecUnknownGroupType (unknown type).
void LKDG73(std::string_view TYPNAM, std::int32_t& IDGR, std::int32_t& NREF, std::int32_t& IREC, std::int32_t& IERR);
// Starts reading data group TYPNAM from its first record; IORD (1, 2, 3)
// when not 0 becomes the walk order. IERR 0, +kRecEndOfGroupType, +kRecNoPointerTable.
void GTYP73(std::string_view TYPNAM, std::int32_t IORD, std::int32_t& IERR);
// Puts the text words of a record read from byte-swapped MD-file IFILE back
// in character order.
void TXCV73(std::string_view TYPNAM, std::int32_t IFILE, std::span<float> RECORD, std::int32_t NWORDS);
// The 60-character text of flag IFLAG.
void GERR73(std::int32_t IFLAG, std::span<char> TEXT);

// ---- descriptors, headers, superelements ----

// Creates the header of data group IDGR on the output file, or brings its
// used lengths up to date. IERR 0, -kRecImpossibleFileType, -kRecTableAllocationFailed, -kRecTableWriteFailed,
// -kRecWritingNotAllowed, -kRecTableReadFailed, -kRecTableEmptyOrCorrupt, -kRecUntextedFault.
void PHED73(std::string_view TYPNAM, std::int32_t IDGR, std::int32_t NREF, std::int32_t& IERR);
// Selects superelement ISEL (0: the first on the file, returned in ISEL) of
// the direct-access input and restores its data groups. IERR 0, +kRecTableEmptyOrCorrupt,
// +kRecReferenceNotFound, -kRecTableReadFailed, -kRecAddressableReadFailed, -kRecTooManyTableHeaders,
// -kRecTableEmptyOrCorrupt, -kRecResultsNotFound.
void CSEL73(std::int32_t& ISEL, std::int32_t& IERR);

// ---- the catalogue as data ----

inline constexpr std::int32_t kRecordTypeCount = 200;
// Name (8 characters) and two-digit class code of catalogue position 1..200.
std::string_view RecordTypeName(std::int32_t position);
std::int32_t RecordTypeClass(std::int32_t position);
// First position holding NAME (compared after padding), 0 when none.
std::int32_t FindRecordType(std::string_view name);

// ---- shared state ----

inline constexpr int kFileSlots = 10;
inline constexpr int kMaxDataGroups = 200;
inline constexpr int kDescriptorWords = 18;
inline constexpr int kMaxScratchArrays = 10;
inline constexpr int kMaxMdFiles = static_cast<int>(kMaxMdFileCount);  // the engine's limit

// Words of a pointer-table descriptor (1-based within the 18).
enum DescriptorWord : int {
  kIATAB = 1,
  kIPTAB = 2,
  kNWTAB = 3,
  kNWALL = 4,
  kIDSEQ = 5,
  kIFTAB = 6,
  kNRTAB = 7,
  kIPSEQ = 8,
  kIORTAB = 9,
  kIHDTAB = 10,
  kIDRTAB = 11,
  kISLTAB = 12,
  kNWTAB2 = 13,
  kNWTAB3 = 14,
  kNWALL2 = 15,
  kNWALL3 = 16,
  kIDSEQ2 = 17,
  kIDSEQ3 = 18,
};

// The handle of descriptor slot i (1-based) and back.
constexpr std::int64_t DescriptorIndex(std::int64_t slot) { return kDescriptorWords * (slot - 1) + 1; }
constexpr std::int64_t DescriptorSlot(std::int64_t idgr) { return (idgr - 1) / kDescriptorWords + 1; }

struct FileSlot {
  std::int64_t IFILE = 0;    // MD-file or unit number; 0 free
  Chars<11> FTYPE;           // "GRAMEK", "FORMATTED", "UNFORMATTED"; blank free
  Chars<8> PNDTYP;           // pending record-type name of a sequential file
  std::int64_t IRECSZ = 0;   // record size of a sequential file
  std::int64_t ISELSE = -1;  // superelement selected; -1 none
  std::int64_t IPTADR = 0;   // word address of its PTAB header
  // Sequential files: value width (0 counts as 16) and the pending values.
  std::int64_t valueWidth = 0;
  std::int64_t pendingCount = 0;
  std::array<float, 4> pendingValues{};

  bool IsFree() const { return IFILE == 0 && FTYPE.trimmed().empty(); }
};

struct RecordLayerState {
  static constexpr bool kUsedAtExit = true;  // never destroyed: used at exit
  // ---- the file set ----
  std::array<FileSlot, kFileSlots + 1> slots{};  // [0] unused
  std::int64_t IINP = 0;                         // input slot, 0 none
  std::int64_t IOUT = 0;                         // output slot, 0 none
  std::int64_t IPRSW = 0;                        // print switch
  std::int64_t IORDEF = 1;                       // default walk order of new descriptors
  std::int64_t IPTCDA = 0;                       // CD-array of the PTAB directory; 0 not set up
  std::int64_t NSCRCD = 0;                       // scratch CD-array pool
  std::array<std::int64_t, kMaxScratchArrays + 1> ISCRCD{};
  std::array<std::int64_t, kMaxScratchArrays + 1> ISCRDG{};
  std::int64_t LSTDG = 0;  // descriptor slot of the last lookup
  // Slots of the last few lookups that searched the table, the newest
  // first: a transfer reads a handful of record types in turn.
  std::array<std::int64_t, 6> recentDG{};
  // Forgets the lookups' slots (the descriptors changed).
  void ForgetLookups() {
    LSTDG = 0;
    recentDG.fill(0);
  }
  Chars<8> spareName;

  // ---- pointer-table descriptors ----
  std::int64_t NGROUP = 0;
  std::array<std::int64_t, kMaxDataGroups * kDescriptorWords + 1> words{};  // [0] unused
  std::array<Chars<8>, kMaxDataGroups + 1> names{};                         // [0] unused

  // ---- the MD-file table (filled by the toolkit start) ----
  std::int64_t mdFileCount = 0;
  std::array<std::int64_t, kMaxMdFiles + 1> mdFileUnits{};  // [0] unused

  // Singles per integer word of each MD-file as its GRAMEK section says
  // (the engine does not read a byte-swapped file's sections); 0 not known.
  std::array<std::int64_t, kMaxMdFiles + 1> declaredWidth{};

  // ---- hooks of the write road (not installed: no writer holds anything) ----
  // Gives back the record chunks still held; the status.
  std::int32_t (*releaseChunks)() = nullptr;
  // Releases scratch CD-array ICDA; the status (+1 already free).
  std::int32_t (*releaseScratch)(std::int64_t ICDA) = nullptr;
  // Completes the temporary pointer table of TYPNAM; the status.
  std::int32_t (*completeTable)(std::string_view TYPNAM) = nullptr;

  // ---- caches ----
  bool class41Built = false;
  std::array<std::int32_t, kRecordTypeCount> class41{};  // positions of class 41
  std::int32_t class41Count = 0;
  std::int64_t savedHeaderLength = 0;  // PHED73's last length word read

  // Word w (kIATAB .. kIDSEQ3) of the descriptor with handle idgr.
  std::int64_t& D(std::int64_t idgr, int w) { return words[static_cast<std::size_t>(idgr + w - 1)]; }
  std::int64_t& S(std::int64_t slot, int w) { return D(DescriptorIndex(slot), w); }
  Chars<8>& Name(std::int64_t slot) { return names[static_cast<std::size_t>(slot)]; }
  FileSlot& Slot(std::int64_t i) { return slots[static_cast<std::size_t>(i)]; }
  // Clears descriptor slot i (words and name).
  void ClearSlot(std::int64_t i);
};

RecordLayerState& RecordsState();
// Back to the state of a fresh program run (also clears the MD-file table).
void ResetRecordLayerState();

// The input / output slot's file number and kind ("" when none).
std::int64_t InputFile();
std::int64_t OutputFile();
std::string_view InputKind();
std::string_view OutputKind();

// ---- word helpers of the direct-access file ----

// Reads N integer words of MD-file IFILE at ADDR (integer-word address) as
// values (a byte-swapped 64-bit file's words put right); ADDR advances.
// False when the engine flag went negative.
bool ReadIntegers(std::int64_t IFILE, std::int64_t& ADDR, std::int64_t N, std::span<std::int64_t> OUT);
// A text item at ADDR of MD-file IFILE: `inSingles` true for the control
// sections (addresses in singles), false for headers (integer words). NAME
// receives the text (blank when it cannot be unpacked), `units` its word
// count NW (0 when none), `extent` the words it takes on this file in the
// address unit. False when the read failed.
bool ReadTextItem(std::int64_t IFILE, std::int64_t ADDR, bool inSingles, std::span<char> NAME, std::int64_t& units,
                  std::int64_t& extent);
// Singles per integer word of MD-file IFILE: the engine's word format, or
// on a file whose format the engine did not learn, its GRAMEK section's.
std::int64_t SinglesPerInteger(std::int64_t IFILE);
// True when MD-file IFILE is read byte-swapped.
bool FileIsSwapped(std::int64_t IFILE);

}  // namespace korvel
