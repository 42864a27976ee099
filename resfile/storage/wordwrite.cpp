// The typed word writes of MD-files, the mirror of the word reads: singles
// merged into their engine words, integers (narrowed when the file holds
// 4-byte integers) and 8-byte text or double words, in the file's transfer
// mode, with the file's limit KMAX (negative: read-only, 0: not open) and,
// for singles in buffered mode, across the chain of extension files.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "resfile/storage/engine_state.h"
#include "resfile/storage/extension_chain.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/nspi.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// The sign of the limit carries the file's state, so one number yields three different errors: a
// limit of 500 gives -4, 0 gives -218 and -1 gives -219.
std::int64_t LimitStatus(std::int64_t kmax) { return kmax > 0 ? -4 : (kmax == 0 ? -218 : -219); }

// The caller's arguments as they were on entry. Fail prints from this copy, so its messages show
// the pointer the caller passed.
struct WriteCall {
  std::string_view name;
  std::int64_t ifile, ipt, nw;
  bool wide;  // MAWI02 or MAWT02
};

// The empty result means that a status has no text of its own, as for -1 and -7; Fail tests for it
// before printing. The detail appears only in the -6 text, where it is the status the transfer
// routine gave.
std::string OwnLine(std::int64_t status, std::int64_t ifile, std::int64_t detail) {
  switch (status) {
    case -2: return "Error in input argument.";
    case -4: return "Attempt to write outside file limit.";
    case -5: return "Pointer is not a sector boundary on direct transfer.";
    case -6: return EngineLine("Error status from direct transfer routine.").I(detail, 8).str();
    case -8: return "Error in file control information.";
    case -9: return "Unable to convert integer data.";
    case -218: return EngineLine("File is not open. IFILE").I(ifile, 4).str();
    case -219: return EngineLine("File is protected against writing. IFILE=").I(ifile, 4).str();
    default: return "";
  }
}

// Records the status in IERR, which makes later calls of these routines return at once while it is
// negative, and then prints the report. It leaves IPT alone: callers return straight after it, so
// a refused write does not advance the pointer.
void Fail(StorageEngine& e, const WriteCall& c, std::int64_t status, std::int64_t detail) {
  e.IERR() = status;
  const std::string own = OwnLine(status, c.ifile, detail);
  // An invalid file number is one of the reasons for arriving here with -2, so the file's packet
  // is read only when the number is in range.
  const std::int64_t mrc = c.ifile >= 1 && c.ifile <= e.H(kHdNMDF) ? e.FilePk(c.ifile, kPkHighWater) : 0;
  if (!c.wide) {
    PrintEmptyLines(3);
    PrintIW(" *** ERROR RETURN FROM MAWS02 ***");
    if (!own.empty()) {
      PrintEmptyLines(1);
      PrintIW("     " + own);
    }
    PrintIW(EngineLine("     ERROR FLAG =").I(status, 5));
    PrintIW(EngineLine("     ENTERING MAWS02 : IFILE=")
                .I(c.ifile, 4)
                .T(" IPT=")
                .I(c.ipt, 15)
                .T(" NW=")
                .I(c.nw, 10)
                .I(mrc, 15));
    e.traceKind = 3;
    IOTR02(0);
    NOOP00();
    return;
  }
  PrintEmptyLines(2);
  PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(c.name).T(" ***"));
  const bool spaced = status == -9 || status == -218 || status == -219;
  if (status != -7 && !own.empty()) {
    if (spaced) PrintEmptyLines(1);
    PrintIW("     " + own);
  }
  PrintIW(EngineLine("     ERROR FLAG =").I(status, 3));
  if (status == -7) {
    PrintIW(EngineLine("     Unable to increase file size. ")
                .T("IST=")
                .I(detail, 8)
                .T(" INDF=")
                .I(e.FilePk(c.ifile, kPkCatalogue), 5)
                .T(" MRC=")
                .I(mrc, 12)
                .T("KMAX=")
                .I(e.FilePk(c.ifile, kPkLimit), 12));
  }
  // A protected file ends the MAWT02 report here, whereas MAWI02 goes on to list its input
  // arguments.
  if (status == -219 && c.name == "MAWT02") {
    NOOP00();
    return;
  }
  PrintIW(EngineLine("     Input arguments: ")
              .T("IFILE=")
              .I(c.ifile, 4)
              .T("  IPT=")
              .I(c.ipt, 12)
              .T("  NW=")
              .I(c.nw, 10)
              .T("  MRC=")
              .I(mrc, 12));
  e.traceKind = 3;
  if (e.Switch(kParIPSWMD) > 0) IOTR02(0);
  NOOP00();
  PrintIW(EngineLine("     LEAVING ").T(c.name).T(" : IPT=").I(c.ipt, 12));
}

// Writes N engine words at engine address IPW; 0 or the failing status.
std::int64_t WriteEngineWords(StorageEngine& e, const WriteCall& c, std::int64_t ipw, std::int64_t n,
                              std::span<const std::int64_t> words, bool chain, std::int64_t& detail,
                              std::int64_t& sectorEnd) {
  const std::int64_t indx = c.ifile * kPacketLength;
  // The sign of the block entry selects the mode: positive is buffered through the pool, 0 is the
  // memory area, and negative is direct transfer with the sector length as its magnitude.
  const std::int64_t mode = e.FilePk(c.ifile, kPkBlock);
  const std::int64_t kmax = e.FilePk(c.ifile, kPkLimit);
  auto limit = [&](std::int64_t k) { return c.name == "MAWI02" ? -4 : LimitStatus(k); };
  if (mode > 0) {
    // The last word written is ipw + n - 1. With a limit of 100, ten words from 91 end at 100 and
    // fit; eleven do not.
    if (ipw + n - 1 <= kmax) {
      std::int64_t ip = ipw;
      // The call receives its own copy of the address, so ipw stays as the caller gave it. Status
      // -7 is passed on for the wide routines only, because only their report has lines for it;
      // singles get -1.
      const std::int64_t r = BufferedWrite(e, indx, n, words.first(static_cast<std::size_t>(n)), ip);
      return r > 0 ? 0 : (c.wide && r == -7 ? -7 : -1);
    }
    if (!chain) return limit(kmax);
    auto fileLimit = [&](std::int64_t file) { return e.Pk(file, kPkLimit); };
    // Room counts the word at the address itself: a limit of 100 and address 91 leave 10 words.
    auto room = [&](std::int64_t file, std::int64_t address) { return fileLimit(file) - address + 1; };
    auto move = [&](std::int64_t file, std::int64_t address, std::int64_t k, std::int64_t take) {
      std::int64_t ip = address;
      return BufferedWrite(e, file, take, words.subspan(static_cast<std::size_t>(k), static_cast<std::size_t>(take)),
                           ip) > 0;
    };
    return AcrossExtensionChain(e, indx, ipw, n, fileLimit, room, limit, move);
  }
  if (ipw + n - 1 > kmax) return limit(kmax);
  if (mode == 0) {
    // The 1-based position in the memory area: the file's offset there plus the address. An offset
    // of 200 and address 1 give position 201, which is element 200 of the vector.
    const std::int64_t from = e.FilePk(c.ifile, kPkPrevious) + ipw;
    if (from < 1) return -2;
    if (static_cast<std::int64_t>(e.memoryArea.size()) < from - 1 + n) {
      e.memoryArea.resize(static_cast<std::size_t>(from - 1 + n), 0);
    }
    WCPY00(words, std::span<std::int64_t>(e.memoryArea).subspan(static_cast<std::size_t>(from - 1)), n);
    // The high-water mark only rises. ExistingWord takes words above it as 0, so it has to cover
    // what was just written.
    e.FilePk(c.ifile, kPkHighWater) = std::max(e.FilePk(c.ifile, kPkHighWater), ipw + n - 1);
    return 0;
  }
  const std::int64_t sector = -mode;
  // Direct transfers start on a sector boundary. With sectors of 512 words, addresses 1, 513 and
  // 1025 pass and 2 is refused with -5.
  if ((ipw - 1) % sector != 0) return -5;
  e.trINDX = indx;
  e.trN = n;
  e.trIP = ipw;
  e.traceKind = 4;
  if (e.Switch(kParIPSWMD) != 0) IOTR02(5);
  const std::int64_t id = e.FilePk(c.ifile, kPkCatalogue);
  // A reference into the file's packet, not a local count. It holds the outstanding words while
  // IOUT00 runs and is cleared after it; a positive value found at the top of the loop has ICHK00
  // called first, unless the low bit of LMASY is set.
  std::int64_t& pending = e.FilePk(c.ifile, kPkState);
  std::int64_t address = ipw, k = 0, rest = n;
  while (rest > 0) {
    if (pending > 0 && (e.LMASY & 1) == 0) {
      const std::int64_t status = ICHK00(id, indx - kPacketLength + 1);
      if (status < 0) {
        detail = status;
        return -6;
      }
    }
    pending = rest;
    // The transfer takes a 0-based address and may move fewer words than asked, so the loop
    // repeats from where it stopped.
    const std::int64_t moved =
        IOUT00(id, rest, words.subspan(static_cast<std::size_t>(k)), address - 1, indx - kPacketLength + 1);
    pending = 0;
    // Zero counts as failure too, since otherwise the loop would never end. Pieces already moved
    // stay written, and the high-water mark includes them.
    if (moved <= 0) {
      detail = moved;
      return c.wide && moved == -7 ? -7 : -6;
    }
    // Cut to what was asked for, so a larger count from the transfer cannot push the address, the
    // offset or the mark past the data.
    const std::int64_t done = std::min(moved, rest);
    address += done;
    k += done;
    rest -= done;
    e.FilePk(c.ifile, kPkHighWater) = std::max(e.FilePk(c.ifile, kPkHighWater), address - 1);
  }
  // First word of the sector after the last one touched. With sectors of 512, 600 words from
  // address 1 give (599 / 512) * 512 + 512 + 1 = 1025. It is set in direct mode only.
  sectorEnd = ((ipw + n - 2) / sector) * sector + sector + 1;
  return 0;
}

// A count of zero passes whatever the pointer is, and the callers then return without writing. The
// count may not exceed the values at hand, which is what lets the later span cuts stay in range.
bool ArgumentsValid(StorageEngine& e, const WriteCall& c, std::size_t given) {
  return c.ifile >= 1 && c.ifile <= e.H(kHdNMDF) && c.nw >= 0 && (c.nw == 0 || c.ipt >= 1) &&
         c.nw <= static_cast<std::int64_t>(given);
}

// The engine word at address IPW as it is on the file (0 beyond the written
// data, and in direct mode, where only whole sectors move).
std::int64_t ExistingWord(StorageEngine& e, std::int64_t ifile, std::int64_t ipw) {
  if (ipw > e.FilePk(ifile, kPkHighWater)) return 0;
  const std::int64_t mode = e.FilePk(ifile, kPkBlock);
  if (mode == 0) {
    const std::int64_t at = e.FilePk(ifile, kPkPrevious) + ipw - 1;
    return at >= 0 && at < static_cast<std::int64_t>(e.memoryArea.size()) ? e.memoryArea[static_cast<std::size_t>(at)]
                                                                          : 0;
  }
  if (mode < 0 || ipw > e.FilePk(ifile, kPkLimit)) return 0;
  std::int64_t word = 0, ip = ipw;
  IBRD02(ifile * kPacketLength, 1, std::span<std::int64_t>(&word, 1), ip);
  return word;
}

// True when a write of one value at IPT of MD-file IFILE (`given` values
// at hand) is one engine word of a buffered file inside its limit, with the
// engine's trace off: every check of the typed write passes and nothing is
// converted, so the word can go straight to the pool.
bool OneWordInPool(StorageEngine& e, std::int64_t IFILE, std::int64_t IPT, std::size_t given) {
  if (e.Switch(kParIPSWMD) > 0 || e.Switch(kParIPSWAL) > 2 || given < 1 || IPT < 1 || IFILE < 1 ||
      IFILE > e.H(kHdNMDF)) {
    return false;
  }
  // The format code packs two numbers: the remainder by 1000 is the engine words per value, and
  // the thousands are 1 for a file of 4-byte integers. Code 1001 means one word a value, held as
  // 4-byte integers.
  const std::int64_t code = e.FilePk(IFILE, kPkFormat);
  if (code % 1000 != 1) return false;
  // Such integers must be narrowed when an engine word holds more than one single, so the write
  // takes the full path.
  if (code / 1000 == 1 && EngineSinglesPerInteger(e) != 1) return false;
  return e.FilePk(IFILE, kPkBlock) > 0 && IPT <= e.FilePk(IFILE, kPkLimit);
}

// Here IPT and NW count 4-byte values. They are laid into whole engine words, written by
// WriteEngineWords, and IPT then moves past them. MAWI02 also comes through here with its narrowed
// integers.
void WriteSingles(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::byte> A) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const WriteCall c{"MAWS02", IFILE, IPT, NW, false};
  if (e.Switch(kParIPSWMD) > 0) {
    PrintIW(EngineLine("     ENTERING MAWS02 : IFILE=").I(IFILE, 4).T(" IPT=").I(IPT, 15).T(" NW=").I(NW, 10));
  }
  if (!ArgumentsValid(e, c, A.size() / 4)) return Fail(e, c, -2, 0);
  if (NW == 0) return;
  if (e.FilePk(IFILE, kPkLimit) < 0) {
    e.IERR() = -219;
    PrintIW(" *** ERROR RETURN FROM MAWS02 ***");
    PrintIW(EngineLine("     ERROR FLAG =").I(-219, 5));
    PrintIW(EngineLine("     File is protected against writing. IFILE=").I(IFILE, 4));
    NOOP00();
    return;
  }
  std::int64_t nspi = EngineSinglesPerInteger(e);
  if (nspi < 1) nspi = 1;
  // With two singles a word, IPT 4 and NW 4 cover singles 4 to 7: ipw is 2 and n is 3. Words 2 to
  // 4 hold singles 3 to 8, so skip and tail are both 1, and singles 3 and 8 must survive.
  const std::int64_t ipw = (IPT - 1) / nspi + 1;
  const std::int64_t n = (IPT + NW - 2) / nspi - (IPT - 1) / nspi + 1;
  if (static_cast<std::int64_t>(e.staging.size()) < n) e.staging.resize(static_cast<std::size_t>(n));
  std::span<std::int64_t> words = std::span<std::int64_t>(e.staging).first(static_cast<std::size_t>(n));
  // Partial engine words at the ends keep their other halves.
  const std::int64_t skip = (IPT - 1) % nspi;
  const std::int64_t tail = (IPT + NW - 1) % nspi;
  // When a single word is written, both its ends lie in that word, so a partial tail alone is
  // reason to fetch it. Words between the ends need no clearing, because the copy below covers
  // them completely.
  words.front() = (skip != 0 || (n == 1 && tail != 0)) ? ExistingWord(e, IFILE, ipw) : 0;
  if (n > 1) words.back() = tail != 0 ? ExistingWord(e, IFILE, ipw + n - 1) : 0;
  // Fetching an old word may itself have failed; writing on would then replace the neighbouring
  // halves with zeros.
  if (e.IERR() < 0) return Fail(e, c, -1, 0);
  std::memcpy(std::as_writable_bytes(words).data() + 4 * skip, A.data(), static_cast<std::size_t>(NW) * 4);
  std::int64_t detail = 0, sectorEnd = 0;
  const std::int64_t status = WriteEngineWords(e, c, ipw, n, words, true, detail, sectorEnd);
  if (status != 0) return Fail(e, c, status, detail);
  // After a direct transfer the pointer goes to the first single of the next sector: sectorEnd
  // 1025 with two singles a word gives 2049.
  IPT = e.FilePk(IFILE, kPkBlock) < 0 ? (sectorEnd - 1) * nspi + 1 : IPT + NW;
  if (e.Switch(kParIPSWMD) > 0) PrintIW(EngineLine("     LEAVING MAWS02 : IPT=").I(IPT, 15));
}

void WriteWide(std::string_view name, std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW,
               std::span<const std::int64_t> A) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const WriteCall c{name, IFILE, IPT, NW, true};
  if (NW == 1 && OneWordInPool(e, IFILE, IPT, A.size())) {
    // Nothing to trace, check or convert: the word goes straight to the pool.
    std::int64_t ip = IPT;
    const std::int64_t r = BufferedWrite(e, IFILE * kPacketLength, 1, A.first(1), ip);
    if (r <= 0) return Fail(e, c, r == -7 ? -7 : -1, 0);
    IPT = e.FilePk(IFILE, kPkBlock) < 0 ? 0 : IPT + 1;
    // A damaged chain found in the pool turns the trace on.
    if (e.Switch(kParIPSWMD) >= 2) PrintIW(EngineLine("     LEAVING ").T(name).T(" : IPT=").I(IPT, 12));
    return;
  }
  if (e.Switch(kParIPSWMD) >= 2) {
    PrintIW(EngineLine("     ENTERING ").T(name).T(": IFILE=").I(IFILE, 4).T("  IPT=").I(IPT, 12).T("  NW=").I(NW, 10));
  }
  if (e.Switch(kParIPSWMD) >= 1 && NW >= 10000) {
    PrintIW(
        EngineLine("     Large MD transfer:").T("  IFILE=").I(IFILE, 4).T("  IPT=").I(IPT, 12).T("  NW=").I(NW, 10));
    NOOP00();
  }
  if (!ArgumentsValid(e, c, A.size())) return Fail(e, c, -2, 0);
  if (NW == 0) return;
  // Write protection comes first, as in MAWS02: a file open for reading only
  // refuses the write as such, not as a write beyond its limit.
  if (e.FilePk(IFILE, kPkLimit) < 0) return Fail(e, c, -219, 0);
  const std::int64_t code = e.FilePk(IFILE, kPkFormat);
  const std::int64_t nspif = code / 1000, r = code % 1000;
  std::int64_t nspi = EngineSinglesPerInteger(e);
  if (name == "MAWI02" && nspif == 1 && nspi != 1) {
    // Narrowed to 4-byte integers; a value that does not fit is refused and
    // nothing is written.
    if (NW > 1024) return Fail(e, c, -9, 0);
    std::array<std::int32_t, 1024> narrow{};
    for (std::int64_t i = 0; i < NW; ++i) {
      const std::int64_t v = A[static_cast<std::size_t>(i)];
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return Fail(e, c, -9, 0);
      }
      narrow[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(v);
    }
    // MAWS02 advances IPT itself. In such a file the integers are numbered like singles, so the
    // pointer needs no conversion.
    MAWS02(IFILE, IPT, NW, std::span<const std::int32_t>(narrow).first(static_cast<std::size_t>(NW)));
    // MAWS02 has already reported under its own name; this adds the report under the name the
    // caller used.
    if (e.IERR() != 0) {
      const std::int64_t status = e.IERR();
      Fail(e, c, status, 0);
    }
    return;
  }
  if (r <= 0) return Fail(e, c, -8, 0);
  // With two engine words a value, IPT 3 and NW 2 start at word 5 and take 4 words, laid out as
  // value, 0, value, 0.
  const std::int64_t ipw = (IPT - 1) * r + 1;
  const std::int64_t n = NW * r;
  std::span<const std::int64_t> words = A.first(static_cast<std::size_t>(NW));
  if (r > 1) {
    // R engine words a value: the value, then zero words.
    if (static_cast<std::int64_t>(e.staging.size()) < n) e.staging.resize(static_cast<std::size_t>(n));
    std::fill_n(e.staging.begin(), n, 0);
    for (std::int64_t i = 0; i < NW; ++i) e.staging[static_cast<std::size_t>(i * r)] = A[static_cast<std::size_t>(i)];
    words = std::span<const std::int64_t>(e.staging).first(static_cast<std::size_t>(n));
  }
  std::int64_t detail = 0, sectorEnd = 0;
  const std::int64_t status = WriteEngineWords(e, c, ipw, n, words, false, detail, sectorEnd);
  if (status != 0) return Fail(e, c, status, detail);
  IPT = e.FilePk(IFILE, kPkBlock) < 0 ? (sectorEnd - 1) / r + 1 : IPT + NW;
  if (e.Switch(kParIPSWMD) >= 2) PrintIW(EngineLine("     LEAVING ").T(name).T(" : IPT=").I(IPT, 12));
}

}  // namespace

void MAWS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const float> A) {
  WriteSingles(IFILE, IPT, NW, std::as_bytes(A));
}

void MAWS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int32_t> A) {
  WriteSingles(IFILE, IPT, NW, std::as_bytes(A));
}

void MAWI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int64_t> A) {
  WriteWide("MAWI02", IFILE, IPT, NW, A);
}

void MAWT02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int64_t> A) {
  WriteWide("MAWT02", IFILE, IPT, NW, A);
}

void MAWT02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const double> A) {
  // The bits of the doubles are copied, not their values converted, so the file receives them
  // unchanged.
  std::vector<std::int64_t> words(A.size());
  if (!words.empty()) std::memcpy(words.data(), A.data(), A.size() * 8);
  WriteWide("MAWT02", IFILE, IPT, NW, words);
}

}  // namespace korvel
