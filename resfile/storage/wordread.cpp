// The typed word reads of MD-files: single-precision words packed NSPI to an
// engine word, integers and doubles of R engine words each, in the file's
// transfer mode (buffered through the pool, memory-resident, or direct by
// whole sectors) and across the chain of extension files.
//
// Descriptor words read (d, see packet.h): 9 extension link, 11 pending
// count NWTR, 13 precision code 1000 x NSPIF + R, 14 mode (> 0 buffered,
// 0 memory-resident, < 0 direct with sectors of -value words), 15 KMAX,
// 16 catalogue identifier, 17 memory offset (memory-resident files), 19 MRC.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "resfile/storage/engine_state.h"
#include "resfile/storage/extension_chain.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/nspi.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

struct ReadCall {
  std::string_view name;
  std::int64_t ifile, ipt, nw;
};

void EnteringLine(std::string_view verb, const ReadCall& c) {
  PrintIW(
      EngineLine("     ").T(verb).T(c.name).T(" : IFILE=").I(c.ifile, 4).T(" IPT=").I(c.ipt, 15).T(" NW=").I(c.nw, 8));
}

void Fail(StorageEngine& e, const ReadCall& c, std::int64_t status, const std::string& own, bool ownFirst) {
  e.IERR() = status;
  auto ownLine = [&] {
    if (own.empty()) return;
    PrintEmptyLines(1);
    PrintIW("     " + own);
  };
  if (ownFirst) ownLine();
  PrintEmptyLines(3);
  PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(c.name).T(" ***"));
  if (!ownFirst) ownLine();
  PrintEmptyLines(1);
  PrintIW(EngineLine("     ERROR FLAG =").I(status, 3));
  EnteringLine("ENTERING ", c);
  e.traceKind = 3;
  if (e.Switch(kParIPSWMD) > 0) IOTR02(0);
  NOOP00();
}

std::string OwnLine(std::int64_t status, std::int64_t detail) {
  switch (status) {
    case -2: return "Error in input argument.";
    case -3: return "Attempt to read outside written data.";
    case -5: return "Pointer is not a sector boundary on direct transfer.";
    case -6: return EngineLine("Error status from direct transfer routine.").I(detail, 8).str();
    case -9: return "Unable to convert integer data.";
    default: return "";
  }
}

// Reads N engine words at engine address IPW of MD-file IFILE into `out`;
// 0, or the failing status with `detail` for the own line. `sectorEnd`
// receives, in direct mode, the engine address after the last sector read.
std::int64_t ReadEngineWords(StorageEngine& e, std::int64_t ifile, std::int64_t ipw, std::int64_t n,
                             std::span<std::int64_t> out, std::int64_t& detail, std::int64_t& sectorEnd) {
  const std::int64_t indx = ifile * kPacketLength;
  const std::int64_t mode = e.FilePk(ifile, kPkBlock);
  if (mode > 0) {
    // (Written so that an address at the top of the range, from a damaged
    // file, cannot overflow: the frame checked IPW - 1 + N.)
    if (ipw - 1 + n <= e.FilePk(ifile, kPkHighWater)) {
      std::int64_t ip = ipw;
      return BufferedRead(e, indx, n, out.first(static_cast<std::size_t>(n)), ip) > 0 ? 0 : -1;
    }
    // A damaged descriptor may hold any word: a limit without a magnitude
    // ends the chain, and an address past the written data has no room.
    auto limit = [&](std::int64_t file) {
      const std::int64_t kmax = e.Pk(file, kPkLimit);
      return kmax == std::numeric_limits<std::int64_t>::min() ? std::int64_t{0} : std::abs(kmax);
    };
    auto room = [&](std::int64_t file, std::int64_t address) {
      const std::int64_t high = e.Pk(file, kPkHighWater);
      if (address < 1 || high < address) return std::int64_t{0};
      return high - address + 1;  // up to the file's written data
    };
    auto stop = [](std::int64_t) -> std::int64_t { return -3; };
    auto move = [&](std::int64_t file, std::int64_t address, std::int64_t k, std::int64_t take) {
      std::int64_t ip = address;
      return BufferedRead(e, file, take, out.subspan(static_cast<std::size_t>(k), static_cast<std::size_t>(take)), ip) >
             0;
    };
    return AcrossExtensionChain(e, indx, ipw, n, limit, room, stop, move);
  }
  if (mode == 0) {
    if (ipw - 1 + n > e.FilePk(ifile, kPkHighWater)) return -3;
    const std::int64_t from = e.FilePk(ifile, kPkPrevious) + ipw;
    if (from < 1 || from - 1 + n > static_cast<std::int64_t>(e.memoryArea.size())) return -3;
    WCPY00(std::span<const std::int64_t>(e.memoryArea).subspan(static_cast<std::size_t>(from - 1)), out, n);
    return 0;
  }
  const std::int64_t sector = -mode;
  if ((ipw - 1) % sector != 0) return -5;
  e.trINDX = indx;
  e.trN = n;
  e.trIA = 1;
  e.trIP = ipw;
  e.traceKind = 5;
  if (e.Switch(kParIPSWMD) != 0) IOTR02(5);
  const std::int64_t id = e.FilePk(ifile, kPkCatalogue);
  std::int64_t& pending = e.FilePk(ifile, kPkState);
  std::int64_t address = ipw, k = 0, rest = n;
  while (rest > 0) {
    if (pending > 0 && (e.LMASY & 1) == 0) {
      const std::int64_t status = ICHK00(id, indx - kPacketLength + 1);
      if (status < 0) {
        detail = status;
        return -6;
      }
      pending = 0;
    }
    pending = rest;
    if (address - 1 + rest > e.FilePk(ifile, kPkHighWater)) return -3;
    const std::int64_t moved =
        IINP00(id, rest, out.subspan(static_cast<std::size_t>(k)), address - 1, indx - kPacketLength + 1);
    if (moved <= 0) {
      detail = moved;
      return -6;
    }
    address += moved;
    k += moved;
    rest -= moved;
    pending = 0;
  }
  sectorEnd = ((ipw - 1 + n - 1) / sector) * sector + sector + 1;
  return 0;
}

std::span<std::int64_t> Staging(StorageEngine& e, std::int64_t n) {
  if (static_cast<std::int64_t>(e.staging.size()) < n) e.staging.resize(static_cast<std::size_t>(n));
  return std::span<std::int64_t>(e.staging).first(static_cast<std::size_t>(n));
}

bool CheckFrame(StorageEngine& e, const ReadCall& c) {
  if (e.Switch(kParIPSWMD) > 0) EnteringLine("ENTERING ", c);
  // The words asked for end inside the address range.
  return c.ifile >= 1 && c.ifile <= e.H(kHdNMDF) && c.nw >= 0 &&
         (c.nw == 0 || (c.ipt >= 1 && c.ipt - 1 <= std::numeric_limits<std::int64_t>::max() - c.nw));
}

void Leaving(StorageEngine& e, std::string_view name, std::int64_t ipt) {
  if (e.Switch(kParIPSWMD) > 0) PrintIW(EngineLine("     LEAVING ").T(name).T(" : IPT=").I(ipt, 15));
}

// The engine words holding the singles IPT .. IPT + NW - 1 read into the
// words WORDS gives for N of them (their count into N); the byte of the
// first single among them, or -1 when the read failed (reported).
template <typename Words>
std::int64_t ReadSinglesWords(StorageEngine& e, const ReadCall& c, std::int64_t& IPT, Words words) {
  std::int64_t nspi = EngineSinglesPerInteger(e);
  if (nspi < 1) nspi = 1;
  const std::int64_t ipw = (c.ipt - 1) / nspi + 1;
  const std::int64_t n = (c.ipt - 1 + c.nw - 1) / nspi - (c.ipt - 1) / nspi + 1;
  const std::span<std::int64_t> held = words(n);
  std::int64_t detail = 0, sectorEnd = 0;
  const std::int64_t status = ReadEngineWords(e, c.ifile, ipw, n, held, detail, sectorEnd);
  if (status != 0) {
    Fail(e, c, status, OwnLine(status, detail), true);
    return -1;
  }
  IPT = e.FilePk(c.ifile, kPkBlock) < 0 ? (sectorEnd - 1) * nspi + 1 : c.ipt + c.nw;
  // Single s lies in engine word (s - 1) div NSPI, part (s - 1) mod NSPI.
  return ((c.ipt - 1) % nspi) * 4;
}

// The singles IPT .. IPT + NW - 1 as 4-byte groups into `out` (4 x NW bytes).
void ReadSingles(StorageEngine& e, const ReadCall& c, std::int64_t& IPT, std::span<std::byte> out) {
  std::span<std::int64_t> words;
  const std::int64_t skip = ReadSinglesWords(e, c, IPT, [&](std::int64_t n) { return words = Staging(e, n); });
  if (skip < 0) return;
  const std::span<const std::byte> bytes = std::as_bytes(words);
  std::memcpy(out.data(), bytes.data() + skip, static_cast<std::size_t>(c.nw) * 4);
}

// The engine words of the integers or doubles IPT .. IPT + NW - 1, R
// engine words each: read straight into INTO when it is given (room for
// NW x R words), else into the staging; empty when the read failed
// (reported).
std::span<const std::int64_t> ReadWideWords(StorageEngine& e, const ReadCall& c, std::int64_t& IPT, std::int64_t r,
                                            std::span<std::int64_t> into) {
  // A damaged file may give any R: words whose engine words would lie past
  // the address range are refused as the argument error they make.
  if (c.ipt - 1 + c.nw > std::numeric_limits<std::int64_t>::max() / r) {
    Fail(e, c, -2, OwnLine(-2, 0), c.name != "MARD02");
    return {};
  }
  const std::int64_t ipw = (c.ipt - 1) * r + 1;
  if (ipw <= 0) {
    Fail(e, c, -2, OwnLine(-2, 0), c.name != "MARD02");
    return {};
  }
  const std::int64_t n = c.nw * r;
  const std::span<std::int64_t> words = into.empty() ? Staging(e, n) : into.first(static_cast<std::size_t>(n));
  std::int64_t detail = 0, sectorEnd = 0;
  const std::int64_t status = ReadEngineWords(e, c.ifile, ipw, n, words, detail, sectorEnd);
  if (status != 0) {
    const std::int64_t code = status == -1 && e.IERR() < 0 ? e.IERR() : status;
    Fail(e, c, code, OwnLine(code, detail), c.name != "MARD02");
    return {};
  }
  IPT = e.FilePk(c.ifile, kPkBlock) < 0 ? (sectorEnd - 1) / r + 1 : c.ipt + c.nw;
  return words;
}

std::int64_t WideWords(StorageEngine& e, const ReadCall& c) {
  return std::max<std::int64_t>(e.FilePk(c.ifile, kPkFormat) % 1000, 1);
}

// Integers or doubles: R engine words each.
void ReadWide(StorageEngine& e, const ReadCall& c, std::int64_t& IPT, std::span<std::byte> out) {
  const std::int64_t r = WideWords(e, c);
  const std::span<const std::int64_t> words = ReadWideWords(e, c, IPT, r, {});
  if (words.empty()) return;
  // Each value is the first engine word of its R (R is 1 for every file this system writes).
  for (std::int64_t i = 0; i < c.nw; ++i) {
    std::memcpy(out.data() + 8 * i, &words[static_cast<std::size_t>(i * r)], 8);
  }
}

// The frame of every typed read: nothing after an earlier error, the
// argument check (the own line of -2 before or after the error return
// line), the read itself when there are words, and the leaving trace.
template <typename Body>
void TypedRead(std::string_view name, std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::size_t given,
               bool ownFirst, Body read) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const ReadCall c{name, IFILE, IPT, NW};
  if (!CheckFrame(e, c) || NW > static_cast<std::int64_t>(given)) {
    Fail(e, c, -2, OwnLine(-2, 0), ownFirst);
  } else if (NW > 0) {
    read(e, c);
  }
  Leaving(e, name, IPT);
}

template <typename Single>
void ReadSinglesInto(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<Single> A) {
  static_assert(sizeof(Single) == 4);
  TypedRead("MARS02", IFILE, IPT, NW, A.size(), true, [&](StorageEngine& e, const ReadCall& c) {
    ReadSingles(e, c, IPT, std::as_writable_bytes(A.first(static_cast<std::size_t>(NW))));
  });
}

// One integer of a buffered file that keeps a value in one engine word,
// inside its written data, with the engine's trace off: the typed read's
// frame, conversion and staging have nothing to do, so the word goes
// straight from the pool. False, with nothing done, when the read is not
// such a one (the whole read then runs; the singles per integer traced
// above level 2 go that way too).
bool ReadOneInteger(StorageEngine& e, std::int64_t IFILE, std::int64_t& IPT, std::span<std::int64_t> A) {
  if (e.IERR() < 0 || e.Switch(kParIPSWMD) > 0 || e.Switch(kParIPSWAL) > 2 || A.empty() || IPT < 1 || IFILE < 1 ||
      IFILE > e.H(kHdNMDF)) {
    return false;
  }
  const std::int64_t code = e.FilePk(IFILE, kPkFormat);
  if (std::max<std::int64_t>(code % 1000, 1) != 1) return false;
  if (code / 1000 == 1 && EngineSinglesPerInteger(e) != 1) return false;
  if (e.FilePk(IFILE, kPkBlock) <= 0 || IPT > e.FilePk(IFILE, kPkHighWater)) return false;
  std::int64_t ip = IPT;
  if (BufferedRead(e, IFILE * kPacketLength, 1, A.first(1), ip) <= 0) {
    const ReadCall c{"MARI02", IFILE, IPT, 1};
    const std::int64_t status = e.IERR() < 0 ? e.IERR() : -1;
    Fail(e, c, status, OwnLine(status, 0), true);
  } else {
    IPT = e.FilePk(IFILE, kPkBlock) < 0 ? 0 : IPT + 1;
  }
  // A damaged chain found in the pool turns the trace on.
  Leaving(e, "MARI02", IPT);
  return true;
}

}  // namespace

void WCPY00(std::span<const std::int64_t> source, std::span<std::int64_t> target, std::int64_t n) {
  CPYW02(source, target, n);
}

void MARS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<float> A) {
  ReadSinglesInto(IFILE, IPT, NW, A);
}

void MARS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int32_t> A) {
  ReadSinglesInto(IFILE, IPT, NW, A);
}

std::span<const float> MARS02Held(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, HeldSingles& HELD) {
  std::span<const float> got;
  TypedRead("MARS02", IFILE, IPT, NW, static_cast<std::size_t>(std::max<std::int64_t>(NW, 0)), true,
            [&](StorageEngine& e, const ReadCall& c) {
              // The engine words are read straight into HELD (two singles
              // of room for each), and the singles looked at where they lie.
              const std::int64_t skip = ReadSinglesWords(e, c, IPT, [&](std::int64_t n) {
                const auto room = static_cast<std::size_t>(2 * n);
                if (HELD.room < room) {
                  HELD.words = std::make_unique_for_overwrite<float[]>(room);
                  HELD.room = room;
                }
                return std::span<std::int64_t>(reinterpret_cast<std::int64_t*>(HELD.words.get()),
                                               static_cast<std::size_t>(n));
              });
              if (skip >= 0) got = std::span<const float>(HELD.words.get() + skip / 4, static_cast<std::size_t>(c.nw));
            });
  return got;
}

namespace {

// The body of MARI02 once its frame passed; DIRECT: integers of one
// engine word each are read straight into A, not through the staging.
void ReadIntegerWords(StorageEngine& e, const ReadCall& c, std::int64_t& IPT, std::span<std::int64_t> A, bool direct) {
  const std::int64_t NW = c.nw;
  std::int64_t nspi = EngineSinglesPerInteger(e);
  if (MDIP02(c.ifile) != 1 || nspi == 1) {
    if (direct && WideWords(e, c) == 1) {
      ReadWideWords(e, c, IPT, 1, A.first(static_cast<std::size_t>(NW)));
      return;
    }
    return ReadWide(e, c, IPT, std::as_writable_bytes(A.first(static_cast<std::size_t>(NW))));
  }
  // The file holds its integers as 4-byte words: widen them, signs kept.
  if (NW > 1024) return Fail(e, c, -9, OwnLine(-9, 0), true);
  std::array<std::int32_t, 1024> narrow{};
  MARS02(c.ifile, IPT, NW, std::span<std::int32_t>(narrow).first(static_cast<std::size_t>(NW)));
  if (e.IERR() != 0) {
    const std::int64_t status = e.IERR();
    return Fail(e, c, status, OwnLine(status, 0), true);
  }
  for (std::int64_t i = 0; i < NW; ++i) A[static_cast<std::size_t>(i)] = narrow[static_cast<std::size_t>(i)];
}

}  // namespace

void MARI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int64_t> A) {
  if (NW == 1 && ReadOneInteger(EngineState(), IFILE, IPT, A)) return;
  TypedRead("MARI02", IFILE, IPT, NW, A.size(), true,
            [&](StorageEngine& e, const ReadCall& c) { ReadIntegerWords(e, c, IPT, A, false); });
}

void MARI02Direct(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int64_t> A) {
  if (NW == 1 && ReadOneInteger(EngineState(), IFILE, IPT, A)) return;
  TypedRead("MARI02", IFILE, IPT, NW, A.size(), true,
            [&](StorageEngine& e, const ReadCall& c) { ReadIntegerWords(e, c, IPT, A, true); });
}

void MARD02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<double> A) {
  TypedRead("MARD02", IFILE, IPT, NW, A.size(), false, [&](StorageEngine& e, const ReadCall& c) {
    ReadWide(e, c, IPT, std::as_writable_bytes(A.first(static_cast<std::size_t>(NW))));
  });
}

std::int64_t MDIP02(std::int64_t IFILE) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return 0;
  if (IFILE < 1 || IFILE > e.H(kHdNMDF)) {
    e.IERR() = -1;
    PrintErrorReturn("MDIP02", -1);
    return 0;
  }
  return e.FilePk(IFILE, kPkFormat) / 1000;
}

}  // namespace korvel
