// Allocation accounts of the MD-files, kept in CD-array 10, and the area
// allocation and release that work on them.
//
// CD-array 10 (a = NWR - 3, T = 10 NMDF + 11, M = NMDF):
//
// | positions              | content                                              |
// |------------------------|------------------------------------------------------|
// | 1 .. 10                | NWR, a, 0 x 7, T                                     |
// | 10 I + 1 .. 10 I + 10  | account of MD-file I: kind, ISAV, IPSL1, IPSL2,      |
// |                        | IPL1, IPL2, IPLU, IPRFI, 0, 0                        |
// | T .. T + NCDA - 1      | allocation pointer of each CD-array (T + 9: the end  |
// |                        | of the account space)                                |
// | (U + 1) a + 1 ..       | free-area blocks of a words: next block, n, n pairs  |
// |                        | (start, end)                                         |
//
// U = (NCDA + T - 2) div a. Areas and pointers count engine words from 1; an
// area [start, end) excludes its end. kind: 0 no account, 1 account, 2 also
// kept in the file header at the single-precision address ISAV, 3 read only.
//
// The MD-file header records written here (4-byte words from address 1):
// "SCRATCH " L = 6: high water, format code, NSPI, 0, 0; "ALLOCATE"
// L = 10 NSPI + 1: the ten account words (low half first with NSPI 2);
// "IEND    " L = 5: four zeros.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/print/pages.h"
#include "foundation/text/chars.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr std::int64_t kAccounts = 10;

// Positions 1 .. 10 of CD-array 10: NWR, a (the words of a free-area block)
// and T; T + kSpaceEnd holds the end of the account space.
constexpr std::int64_t kPosNWR = 1;
constexpr std::int64_t kPosBlockWords = 2;
constexpr std::int64_t kPosTable = 10;
constexpr std::int64_t kSpaceEnd = 9;

// The account of an MD-file: ten words at 10 I + 1, word k (from 0) at
// 10 I + 1 + k; the same order in the "ALLOCATE" record of the file header.
// [IPSL1, IPSL2) is the current free area, IPL1 the top of the used space,
// IPL2 its limit, IPLU the lowest word an area may take, IPRFI the first
// free-area block.
constexpr std::int64_t kAccountWords = 10;
enum AccountWord : std::size_t { kKind, kISAV, kIPSL1, kIPSL2, kIPL1, kIPL2, kIPLU, kIPRFI };
using Account = std::array<std::int64_t, kAccountWords>;

// The kinds of account (word kKind).
constexpr std::int64_t kNoAccount = 0;
constexpr std::int64_t kAccountOnly = 1;
constexpr std::int64_t kAccountInHeader = 2;
constexpr std::int64_t kReadOnlyAccount = 3;

// A free-area block: the next block, the number n of slots in use, then
// the slots k = 1 .. n as (start, end) pairs.
constexpr std::int64_t kBlockNext = 0;
constexpr std::int64_t kBlockCount = 1;
constexpr std::int64_t SlotStart(std::int64_t block, std::int64_t k) { return block + 2 * k; }
constexpr std::int64_t SlotEnd(std::int64_t block, std::int64_t k) { return block + 2 * k + 1; }

// The "ALLOCATE" record's key (three singles) and length word stand before
// the account words.
constexpr std::int64_t kAllocateKeyAndLength = 4;

std::int64_t Nspi() {
  std::int64_t v = 0;
  IDHS00("NSPI", v, 2);
  return v;
}

std::int64_t Acc(std::int64_t pos) { return ICDR00(kAccounts, pos); }
void SetAcc(std::int64_t pos, std::int64_t value) {
  const std::array<std::int64_t, 1> w{value};
  NCDW01(kAccounts, pos, 1, w);
}
std::int64_t AccountStart(std::int64_t file) { return kAccountWords * file + 1; }
std::int64_t W(std::int64_t file, AccountWord k) { return Acc(AccountStart(file) + static_cast<std::int64_t>(k)); }
void SetW(std::int64_t file, AccountWord k, std::int64_t value) {
  SetAcc(AccountStart(file) + static_cast<std::int64_t>(k), value);
}

// A new account of KIND: its header address ISAV, its top and lowest usable
// word after the first NWR words, the limit MAXL and its free-area block.
Account NewAccount(std::int64_t kind, std::int64_t isav, std::int64_t nwr, std::int64_t maxl, std::int64_t block) {
  Account rec{};
  rec[kKind] = kind;
  rec[kISAV] = isav;
  rec[kIPL1] = nwr + 1;
  rec[kIPL2] = maxl + 1;
  rec[kIPLU] = nwr + 1;
  rec[kIPRFI] = block;
  return rec;
}

// Writes a run of words of CD-array 10. The words go as one transfer; when
// each transfer prints a line (the CD-array trace on, or a warning
// pending) as chunks of 10, the engine's own unit, so that the print reads
// as it always did.
void WriteRun(std::int64_t pos, std::span<const std::int64_t> words) {
  StorageEngine& e = EngineState();
  const bool printed = e.Switch(kParIPSWCD) > 1 || e.IERR() > 0;
  const std::size_t chunk = printed ? 10 : words.size();
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t n = std::min(chunk, words.size() - at);
    std::int64_t p = pos + static_cast<std::int64_t>(at);
    NCDW01(kAccounts, p, static_cast<std::int64_t>(n), words.subspan(at, n));
    at += n;
  }
}
void WriteZeros(std::int64_t from, std::int64_t to) {  // from .. to - 1
  if (to <= from) return;
  const std::vector<std::int64_t> zeros(static_cast<std::size_t>(to - from), 0);
  WriteRun(from, zeros);
}

void ErrorLines(std::string_view routine, std::int64_t code) {
  PrintEmptyLines(3);
  PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(routine).T(" ***"));
  PrintEmptyLines(1);
  PrintIW(EngineLine("     ERROR FLAG =").I(code, 3));
}

void PutKey(std::vector<std::int32_t>& out, std::string_view key) {
  Chars<8> text(key);
  std::array<std::int32_t, 3> words{};
  std::int64_t nchar = 0, nw = 0;
  CNVT02(text.span(), nchar, words, nw, 1);
  out.insert(out.end(), words.begin(), words.end());
}

// The key of the packet at IPT; NTW the singles its key record takes on the
// file, L the word after it. Empty when it is no key record.
std::string ReadKey(std::int64_t file, std::int64_t ipt, std::int64_t& ntw, std::int64_t& l) {
  Chars<8> key;
  std::int64_t words = 0;
  ntw = 0;
  l = 0;
  if (!ReadPacketKey(file, ipt, key.span(), words, ntw, l) || words == 0) return {};
  return std::string(key.view());
}

void AppendWide(std::vector<std::int32_t>& out, std::int64_t value) {
  out.push_back(static_cast<std::int32_t>(value & 0xFFFFFFFF));
  out.push_back(static_cast<std::int32_t>(value >> 32));
}

}  // namespace

// The account words of MD-file I as the 4-byte words they are kept as in
// the file header (V single words per engine word of the file).
std::vector<std::int32_t> AccountSingles(std::span<const std::int64_t> record, std::int64_t v, std::int64_t nspi) {
  std::vector<std::int32_t> out;
  if (v == 1) {
    for (std::size_t k = 0; k < kAccountWords; ++k) {
      std::int64_t w = record[k];
      if (nspi == 2 && k >= kIPSL1 && k <= kIPLU) w = (w - 1) * nspi + 1;
      out.push_back(static_cast<std::int32_t>(w));
    }
  } else {
    for (std::size_t k = 0; k < kAccountWords; ++k) AppendWide(out, record[k]);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Queries of a file's word format

std::int64_t NWSI02(std::int64_t IFILE) {
  StorageEngine& e = EngineState();
  if (IFILE < 1 || IFILE > e.H(kHdNMDF)) {
    e.IERR() = -1;
    ErrorLines("NWSI02", -1);
    PrintEmptyLines(1);
    PrintIW(EngineLine("      IFILE=").I(IFILE, 5));
    return 0;
  }
  if (e.FilePk(IFILE, kPkLimit) == 0) return 0;
  std::int64_t r = e.FilePk(IFILE, kPkFormat) % 1000;
  if (r <= 0) r = 1;
  const std::int64_t v = e.FilePk(IFILE, kPkBlock) / r;
  return v == 0 ? 1 : v;
}

std::int64_t MDPR02(std::int64_t IFILE) {
  StorageEngine& e = EngineState();
  if (IFILE < 1 || IFILE > e.H(kHdNMDF)) {
    e.IERR() = -1;
    ErrorLines("MDPR02", -1);
    return 0;
  }
  return e.FilePk(IFILE, kPkFormat) % 1000;
}

// ---------------------------------------------------------------------------
// Dump and free-area table

void ALDP03(std::int64_t IFILE) {
  StorageEngine& e = EngineState();
  PrintEmptyLines(1);
  PrintIW(EngineLine(" Dump of allocation account of file").I(IFILE, 3));
  if (e.IERR() < 0) {
    PrintEmptyLines(1);
    PrintIW("     Dump is prohibited by the error flag");
    return;
  }
  Account rec{};
  std::int64_t pos = AccountStart(IFILE);
  NCDR01(kAccounts, pos, kAccountWords, rec);
  if (e.IERR() < 0) return;
  if (rec[kKind] <= kNoAccount) {
    PrintEmptyLines(1);
    PrintIW("     This is a Non-Allocation file");
    return;
  }
  PrintIW(EngineLine("     Main parameters:")
              .T(" ISAV=")
              .I(rec[kISAV], 6)
              .T(" IPSL1=")
              .I(rec[kIPSL1], 15)
              .T(" IPSL2=")
              .I(rec[kIPSL2], 15));
  PrintIW(EngineLine().X(33).T(" IPL1 =").I(rec[kIPL1], 15).T(" IPL2 =").I(rec[kIPL2], 15));
  PrintIW(EngineLine().X(21).T(" IPLU=").I(rec[kIPLU], 6).T(" IPRFI=").I(rec[kIPRFI], 12));
  PrintEmptyLines(1);
  PrintIW("     Internal free areas:   START      LENGTH    DISTANCE");
  if (rec[kIPSL2] > rec[kIPSL1]) PrintIW(EngineLine().X(21).I(rec[kIPSL1], 12).I(rec[kIPSL2] - rec[kIPSL1], 12));
  std::int64_t printed = 0, empty = 0, total = 0, previousEnd = 0;
  for (std::int64_t b = rec[kIPRFI], guard = 0; b > 0 && guard < 100000 && e.IERR() >= 0;
       b = Acc(b + kBlockNext), ++guard) {
    const std::int64_t n = Acc(b + kBlockCount);
    for (std::int64_t k = 1; k <= n; ++k) {
      const std::int64_t s = Acc(SlotStart(b, k)), t = Acc(SlotEnd(b, k));
      if (s <= 0) {
        ++empty;
        continue;
      }
      total += t - s;
      if (printed < 999 || e.Switch(kParIPSWAL) >= 3) {
        PrintIW(EngineLine().X(21).I(s, 12).I(t - s, 12).I(s - previousEnd, 12));
        ++printed;
      }
      previousEnd = t;
    }
  }
  if (printed == 0) {
    PrintIW(EngineLine().X(26).T("None"));
  } else {
    PrintEmptyLines(1);
    PrintIW(
        EngineLine("     Internal free areas total length:").I(total, 10).T("   Number of empty entries").I(empty, 6));
  }
}

namespace {

// Clears slot k of the block at B (n slots in use), lowering n past the
// trailing empty slots when k was the last.
void ClearSlot(std::int64_t b, std::int64_t k, std::int64_t n) {
  SetAcc(SlotStart(b, k), 0);
  SetAcc(SlotEnd(b, k), 0);
  if (k != n) return;
  do {
    --n;
    SetAcc(b + kBlockCount, n);
  } while (n > 0 && Acc(SlotEnd(b, n)) == 0 && EngineState().IERR() >= 0);
}

}  // namespace

void ALFA03(std::int64_t IFILE, std::int64_t START, std::int64_t END) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const std::int64_t a = Acc(kPosBlockWords);
  if (W(IFILE, kIPSL1) <= 0) {
    SetW(IFILE, kIPSL1, START);
    SetW(IFILE, kIPSL2, END);
    return;
  }
  std::int64_t b = W(IFILE, kIPRFI), last = 0, slot = 0, chosen = 0;
  for (std::int64_t guard = 0; b > 0 && guard < 100000 && e.IERR() >= 0; ++guard) {
    const std::int64_t n = Acc(b + kBlockCount);
    for (std::int64_t k = 1; k <= n && slot == 0; ++k) {
      if (Acc(SlotStart(b, k)) <= 0) slot = k;
    }
    if (slot == 0 && SlotEnd(0, n + 1) < a) {  // slot n + 1 still inside the block
      slot = n + 1;
      SetAcc(b + kBlockCount, slot);
    }
    if (slot != 0) {
      chosen = b;
      break;
    }
    last = b;
    b = Acc(b + kBlockNext);
  }
  if (e.IERR() < 0) return;
  if (chosen == 0) {
    const std::int64_t nb = IACD03(kAccounts, a);
    if (e.IERR() < 0) return;
    WriteZeros(nb, nb + a);
    if (last > 0) {
      SetAcc(last + kBlockNext, nb);
    } else {
      SetW(IFILE, kIPRFI, nb);
    }
    SetAcc(nb + kBlockNext, 0);
    SetAcc(nb + kBlockCount, 1);
    chosen = nb;
    slot = 1;
  }
  SetAcc(SlotStart(chosen, slot), START);
  SetAcc(SlotEnd(chosen, slot), END);
}

void ALFB03(std::int64_t IFILE) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  std::int64_t best = 0, bestBlock = 0, bestSlot = 0, bestN = 0, bestEnd = 0;
  for (std::int64_t b = W(IFILE, kIPRFI), guard = 0; b > 0 && guard < 100000 && e.IERR() >= 0;
       b = Acc(b + kBlockNext), ++guard) {
    const std::int64_t n = Acc(b + kBlockCount);
    for (std::int64_t k = 1; k <= n; ++k) {
      const std::int64_t s = Acc(SlotStart(b, k));
      if (s > best) {
        best = s;
        bestBlock = b;
        bestSlot = k;
        bestN = n;
        bestEnd = Acc(SlotEnd(b, k));
      }
    }
  }
  if (bestBlock != 0) ClearSlot(bestBlock, bestSlot, bestN);
  SetW(IFILE, kIPSL1, best > 0 ? best : 0);
  SetW(IFILE, kIPSL2, best > 0 ? bestEnd : 0);
}

// ---------------------------------------------------------------------------
// Opening the accounts

void ALOP03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MAXL) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const std::int64_t m = e.H(kHdNMDF) > 0 ? e.H(kHdNMDF) : e.P(kParRequestedMDF);
  const std::int64_t ncda = e.P(kParNCDA);
  const std::int64_t a = NWR - 3;
  const std::int64_t t = AccountStart(m + 1);  // the position after the last account
  const std::int64_t u = (ncda + t - 2) / a;
  auto at = [](std::span<const std::int64_t> v, std::int64_t i) {
    return i >= 1 && i <= static_cast<std::int64_t>(v.size()) ? v[static_cast<std::size_t>(i - 1)] : 0;
  };
  std::array<std::int64_t, kPosTable> header{};
  header[kPosNWR - 1] = NWR;
  header[kPosBlockWords - 1] = a;
  header[kPosTable - 1] = t;
  WriteRun(kPosNWR, header);
  std::int64_t p = (u + 1) * a + 1;
  const std::int64_t firstBlock = p;
  for (std::int64_t i = 1; i <= m; ++i) {
    Account rec{};
    if (at(MMDFU, i) > 0) {
      rec = NewAccount(kAccountOnly, 0, NWR, at(MAXL, i), p);
      p += a;
    }
    WriteRun(AccountStart(i), rec);
  }
  const std::vector<std::int64_t> ones(static_cast<std::size_t>(ncda), 1);
  WriteRun(t, ones);
  WriteZeros(t + ncda, firstBlock);
  WriteZeros(firstBlock, p);
  SetAcc(t + kSpaceEnd, p);
  if (e.IERR() < 0) {
    e.IERR() = -1;
    ErrorLines("ALOP03", -1);
    return;
  }
  if (e.Switch(kParIPSWAL) >= 0) {
    PrintIW(EngineLine("     ALLOCATION ACCOUNT OPENED FOR").I(ncda, 4).T(" CD-ARRAYS"));
    for (std::int64_t i = 1; i <= m; ++i) {
      if (at(MMDFU, i) > 0) PrintIW(EngineLine("     ALLOCATION ACCOUNT OPENED FOR MD-FILE NO.").I(i, 4));
    }
  }
}

void ALRE03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MAXL) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0 || e.P(kParNCDA) < kAccounts) return;
  SetAcc(kPosBlockWords, NWR - 3);
  const std::int64_t m = e.H(kHdNMDF);
  for (std::int64_t i = 1; i <= m && i <= static_cast<std::int64_t>(MAXL.size()); ++i) {
    const std::int64_t unit = i <= static_cast<std::int64_t>(MMDFU.size()) ? MMDFU[static_cast<std::size_t>(i - 1)] : 0;
    const std::int64_t maxl = MAXL[static_cast<std::size_t>(i - 1)];
    if (maxl <= 0 || unit <= 0) continue;
    std::int64_t p = MDPR02(i);
    if (p == 0) p = 1;
    SetW(i, kIPL2, maxl / p + 1);
  }
  if (e.IERR() < 0) {
    e.IERR() = -1;
    ErrorLines("ALRE03", -1);
    return;
  }
  if (e.Switch(kParIPSWAL) >= 0) {
    for (std::int64_t i = 1; i <= m && i <= static_cast<std::int64_t>(MMDFU.size()); ++i) {
      if (MMDFU[static_cast<std::size_t>(i - 1)] > 0) {
        PrintIW(EngineLine("     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.").I(i, 4));
      }
    }
  }
}

namespace {

std::vector<std::int32_t> AllocateRecord(std::span<const std::int64_t> rec, std::int64_t nspi) {
  std::vector<std::int32_t> out;
  PutKey(out, "ALLOCATE");
  out.push_back(static_cast<std::int32_t>(kAccountWords * nspi + 1));
  if (nspi >= 2) {
    for (std::size_t k = 0; k < kAccountWords; ++k) AppendWide(out, rec[k]);
  } else {
    for (std::size_t k = 0; k < kAccountWords; ++k) out.push_back(static_cast<std::int32_t>(rec[k]));
  }
  return out;
}

std::vector<std::int32_t> EndRecord() {
  std::vector<std::int32_t> out;
  PutKey(out, "IEND    ");
  out.insert(out.end(), {5, 0, 0, 0, 0});
  return out;
}

void PutSingles(std::int64_t file, std::int64_t& p, const std::vector<std::int32_t>& words) {
  MAWS02(file, p, static_cast<std::int64_t>(words.size()), std::span<const std::int32_t>(words));
}

// A new free-area block at the end of the account space.
std::int64_t NewFreeBlock() {
  const std::int64_t t = Acc(kPosTable);
  const std::int64_t a = Acc(kPosBlockWords);
  const std::int64_t end = Acc(t + kSpaceEnd);
  SetAcc(t + kSpaceEnd, end + a);
  WriteZeros(end, end + a);
  return end;
}

}  // namespace

void ALHD03() {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const std::int64_t nspi = Nspi();
  for (std::int64_t i = 1; i <= e.H(kHdNMDF) && e.IERR() >= 0; ++i) {
    if (e.FilePk(i, kPkLimit) == 0 || e.FilePk(i, kPkBlock) < 0) continue;
    std::vector<std::int32_t> out;
    PutKey(out, "SCRATCH ");
    out.insert(out.end(), {6, static_cast<std::int32_t>(e.FilePk(i, kPkHighWater)),
                           static_cast<std::int32_t>(e.FilePk(i, kPkFormat)), static_cast<std::int32_t>(nspi), 0, 0});
    if (W(i, kKind) > kNoAccount) {
      Account rec{};
      std::int64_t pos = AccountStart(i);
      NCDR01(kAccounts, pos, kAccountWords, rec);
      const std::vector<std::int32_t> alloc = AllocateRecord(rec, nspi);
      out.insert(out.end(), alloc.begin(), alloc.end());
    }
    const std::vector<std::int32_t> end = EndRecord();
    out.insert(out.end(), end.begin(), end.end());
    std::int64_t p = 1;
    PutSingles(i, p, out);
  }
}

void ALMD03(std::int64_t IFILE, std::int64_t NWR, std::int64_t IACC, std::int64_t& MAXL, std::string_view STATUS,
            std::int64_t& IPT) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const std::int64_t nspi = Nspi();
  const std::string status(PaddedTrim(STATUS));
  const bool restart = status == "RESTART";
  auto store = [&](Account& rec) { WriteRun(AccountStart(IFILE), rec); };
  auto opened = [&] {
    if (e.Switch(kParIPSWAL) >= 0) {
      PrintIW(EngineLine("     MD-FILE")
                  .I(IFILE, 5)
                  .T(restart ? " ALLOCATION ACCOUNT MODIFIED" : " ALLOCATION ACCOUNT OPENED"));
    }
  };
  // Reads the stored account after the key record and L at IPT; false when
  // the record is no "ALLOCATE" record or cannot be read.
  auto readStored = [&](Account& rec, bool& narrow) -> bool {
    std::int64_t ntw = 0, l = 0;
    const std::string key = ReadKey(IFILE, IPT, ntw, l);
    if (e.IERR() < 0) {
      e.IERR() = 0;
      return false;
    }
    if (PaddedTrim(key) != "ALLOCATE") return false;
    const std::int64_t perWord = e.FilePk(IFILE, kPkFormat) / 1000;
    narrow = perWord == 1;
    std::int64_t at = IPT + ntw + 1;
    std::vector<std::int32_t> v(static_cast<std::size_t>(kAccountWords * std::max<std::int64_t>(perWord, 1)));
    MARS02(IFILE, at, static_cast<std::int64_t>(v.size()), v);
    if (e.IERR() < 0) {
      e.IERR() = 0;
      return false;
    }
    for (std::size_t k = 0; k < kAccountWords; ++k) {
      rec[k] = narrow ? static_cast<std::int64_t>(v[k])
                      : (static_cast<std::int64_t>(static_cast<std::uint32_t>(v[2 * k])) |
                         (static_cast<std::int64_t>(v[2 * k + 1]) << 32));
    }
    IPT = IPT + ntw + l;
    return true;
  };

  if (status == "SCRATCH" || status == "UNKNOWN" || status == "ANY") {
    if (IACC > 0) {
      Account rec = NewAccount(kAccountOnly, 0, NWR, MAXL, NewFreeBlock());
      PutSingles(IFILE, IPT, AllocateRecord(rec, nspi));
      store(rec);
    }
  } else if (status == "NEW" || status == "EMPTY") {
    if (IACC > 0) {
      if (IPT == 1) {
        std::int64_t ntw = 0, l = 0;
        const std::string key = ReadKey(IFILE, 1, ntw, l);
        if (e.IERR() < 0) e.IERR() = 0;
        if (key == "SCRATCH ") IPT += ntw + l;
      }
      // ISAV is the address of the account's first word, where the close
      // writes the words back (the key record and L stand before it).
      Account rec = NewAccount(kAccountInHeader, IPT + kAllocateKeyAndLength, NWR, MAXL, NewFreeBlock());
      PutSingles(IFILE, IPT, AllocateRecord(rec, nspi));
      store(rec);
    }
  } else if (status == "OLD" || status == "EXTEND") {
    Account rec{};
    bool narrow = false;
    if (readStored(rec, narrow)) {
      if (narrow && nspi == 2) {
        rec[kIPSL1] = rec[kIPSL1] / nspi + 1;
        rec[kIPSL2] = (rec[kIPSL2] + 1) / nspi;
        rec[kIPL1] = rec[kIPL1] / nspi + 1;
        rec[kIPLU] = (rec[kIPLU] + 1) / nspi;
        MAXL = (rec[kIPL2] - 1) / nspi;
      }
      if (rec[kKind] == kAccountOnly) {
        // The account in CD-array 10 stays as it is.
      } else if (rec[kKind] == kAccountInHeader) {
        rec[kIPL2] = std::abs(MAXL) + 1;
        rec[kIPRFI] = NewFreeBlock();
        store(rec);
      } else {
        rec.fill(0);
        store(rec);
      }
    } else {
      rec.fill(0);
      store(rec);
    }
  } else if (status == "READ") {
    Account rec{};
    bool narrow = false;
    if (readStored(rec, narrow)) {
      if (narrow && nspi == 2) MAXL = rec[kIPL2] - 1;
      rec[kKind] = kReadOnlyAccount;
      rec[kIPRFI] = 0;
      store(rec);
    }
  } else if (restart) {
    Account rec{};
    bool narrow = false;
    if (readStored(rec, narrow)) {
      if (rec[kKind] == kAccountOnly) {
        SetW(IFILE, kIPL2, MAXL + 1);
        e.FilePk(IFILE, kPkHighWater) = W(IFILE, kIPL1) - 1;
      } else if (rec[kKind] == kAccountInHeader) {
        rec[kIPL2] = std::abs(MAXL) + 1;
        store(rec);
      }
    }
  } else {
    e.IERR() = -2;
    PrintEmptyLines(1);
    PrintIW(EngineLine("     UNKNOWN FILE STATUS KEYWORD:").T(STATUS));
    ErrorLines("ALMD03", -2);
    return;
  }
  if (e.IERR() < 0) {
    e.IERR() = -1;
    ErrorLines("ALMD03", -1);
    return;
  }
  opened();
}

// ---------------------------------------------------------------------------
// Area allocation

namespace {

enum class Kind { kSingle, kDouble, kInteger };

struct Family {
  std::string_view name;
  Kind kind;
  std::string_view warningTitle;
  std::string_view sizeText;
  std::string_view endText;
  bool StorageEngine::*warned;
  std::int64_t traceAbove;  // entering and leaving lines when IPSWAL exceeds it
};

constexpr Family kIAMS03{"IAMS03",
                         Kind::kSingle,
                         "   * WARNING from IAMS03 *",
                         "GByte file size.",
                         " on the current version.",
                         &StorageEngine::warnedIAMS03,
                         2};
constexpr Family kIAMD03{"IAMD03",
                         Kind::kDouble,
                         "   * WARNING from IAMD03 * ",
                         "GB file size.",
                         " on the current processor.",
                         &StorageEngine::warnedIAMD03,
                         2};
constexpr Family kIAMI03{"IAMI03",
                         Kind::kInteger,
                         "   * WARNING from IAMI03 * ",
                         "GB file size.",
                         " on the current processor.",
                         &StorageEngine::warnedIAMI03,
                         1};

std::int64_t EngineWords(Kind kind, std::int64_t nw, std::int64_t s, std::int64_t r, std::int64_t nspi) {
  if (s <= 0) s = 1;
  if (r <= 0) r = 1;
  if (nspi <= 0) nspi = 1;
  switch (kind) {
    case Kind::kSingle: return s * (((nw - 1) / nspi) / s) + s;
    case Kind::kDouble: return s * ((r * nw - 1) / s) + s;
    case Kind::kInteger: return s * ((nw - 1) / s) + s;
  }
  return 0;
}

std::int64_t Address(Kind kind, std::int64_t p, std::int64_t r, std::int64_t nspi) {
  if (r <= 0) r = 1;
  switch (kind) {
    case Kind::kSingle: return (p - 1) * nspi + 1;
    case Kind::kDouble: return (p - 1) / r + 1;
    case Kind::kInteger: return p;
  }
  return 0;
}

// The account of one MD-file while an area is allocated, which reads its
// words again and again: read in one transfer of CD-array 10 and set
// through to it. With the CD-array trace on, or a flag standing, its words
// are read one at a time, as the trace and the flag's lines show them.
class AccountWords {
 public:
  explicit AccountWords(std::int64_t file) : file_(file) { Load(); }

  // Reads the account again (after a routine that changes it).
  void Load() {
    held_ = false;
    StorageEngine& e = EngineState();
    if (e.Switch(kParIPSWCD) > 0 || e.IERR() != 0) return;
    // A file whose account was never laid down is left to the reads of one
    // word, and their error lines.
    const std::int64_t kind = W(file_, kKind);
    if (e.IERR() != 0 || kind <= kNoAccount) return;
    std::int64_t p = AccountStart(file_);
    NCDR01(kAccounts, p, kAccountWords, words_);
    held_ = e.IERR() == 0;
  }
  std::int64_t operator[](AccountWord k) const { return held_ ? words_[k] : W(file_, k); }
  void Set(AccountWord k, std::int64_t value) {
    SetW(file_, k, value);
    if (held_) words_[k] = value;
  }

 private:
  std::int64_t file_;
  Account words_{};
  bool held_ = false;
};

// Takes NWI words from the current area or the free list of file I; the
// engine word of the area, or 0 when neither serves.
std::int64_t FromFreeAreas(std::int64_t i, std::int64_t nwi, AccountWords& w) {
  const std::int64_t iplu = w[kIPLU];
  const std::int64_t a = w[kIPSL1], b = w[kIPSL2];
  if (b - nwi >= a) {
    std::int64_t p = 0;
    if (a >= iplu) {
      p = a;
      w.Set(kIPSL1, a + nwi);
    } else if (b - nwi >= iplu) {
      p = b - nwi;
      w.Set(kIPSL2, p);
    } else {
      return 0;
    }
    if (w[kIPSL2] - w[kIPSL1] <= 0) {
      ALFB03(i);
      w.Load();
    }
    return p;
  }
  if (a <= iplu) return 0;
  StorageEngine& e = EngineState();
  for (std::int64_t blk = w[kIPRFI], guard = 0; blk > 0 && guard < 100000 && e.IERR() >= 0;
       blk = Acc(blk + kBlockNext), ++guard) {
    const std::int64_t n = Acc(blk + kBlockCount);
    for (std::int64_t k = 1; k <= n; ++k) {
      const std::int64_t s = Acc(SlotStart(blk, k)), t = Acc(SlotEnd(blk, k));
      if (s <= 0 || t - s < nwi) continue;
      std::int64_t p = 0;
      if (s >= iplu) {
        p = s;
        SetAcc(SlotStart(blk, k), s + nwi);
      } else if (t - nwi >= iplu) {
        p = t - nwi;
        SetAcc(SlotEnd(blk, k), p);
      } else {
        continue;
      }
      if (Acc(SlotEnd(blk, k)) - Acc(SlotStart(blk, k)) <= 0) ClearSlot(blk, k, n);
      return p;
    }
  }
  return 0;
}

// Takes NWI words at the top of file I below LIM; 0 when there is no room.
std::int64_t FromTop(std::int64_t i, std::int64_t nwi, std::int64_t lim, AccountWords& w) {
  const std::int64_t iplu = w[kIPLU];
  const std::int64_t t = w[kIPL1];
  if (lim - nwi < t) return 0;
  std::int64_t p = 0;
  if (t >= iplu) {
    p = t;
  } else if (lim - nwi >= iplu) {
    const std::int64_t a = w[kIPSL1], b = w[kIPSL2];
    if (a > 0) {
      ALFA03(i, a, b);
      w.Load();
    }
    w.Set(kIPSL1, t);
    w.Set(kIPSL2, iplu);
    p = iplu;
  } else {
    return 0;
  }
  w.Set(kIPL1, p + nwi);
  return p;
}

void AllocationFailure(const Family& f, std::int64_t flag, std::int64_t ifileArg, std::int64_t nw, std::int64_t i,
                       std::int64_t nwi, std::int64_t lim) {
  StorageEngine& e = EngineState();
  e.IERR() = flag;
  if (flag == -319) {
    PrintEmptyLines(2);
    PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(f.name).T(" ***"));
    const EngineLine line = EngineLine("     File is protected against writing. IFILE=").I(ifileArg, 5);
    PrintIW(line);
    WRLINE(line.str());
    return;
  }
  if (flag == -3 && e.Switch(kParIPSWAL) < 0) return;
  PrintEmptyLines(2);
  PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(f.name).T(" ***"));
  PrintIW(EngineLine("     ERROR FLAG =").I(flag, 3).T("  IFILE=").I(ifileArg, 5).T("  NW=").I(nw, 8));
  if (flag == -3) {
    const EngineLine line = EngineLine("     Allocation not possible or space not available in file").I(ifileArg, 5);
    PrintIW(line);
    WRLINE("");
    WRLINE(" *** Error in ZAV file area allocation.");
    WRLINE(line.str());
    const bool accounted = e.P(kParNCDA) >= kAccounts && i >= 1 && i <= e.H(kHdNMDF);
    if (accounted && (W(i, kIPLU) > lim - nwi || W(i, kIPL1) > lim - nwi)) {
      WRLINE("     Previous allocation plus the present request will exceed");
    }
    const std::int64_t gb = e.NBYIN * ((((lim / 1024) + 1) / 1024) / 1024);
    WRLINE(EngineLine("     allocation limit").I(lim, 20).T(" corresponding to").I(gb, 10).T(f.sizeText).str());
    WRLINE(EngineLine("     Largest integer pointer is").I(9223372036854775807LL, 20).T(f.endText).str());
  }
  if ((flag == -1 || flag == -3) && i >= 1 && i <= e.H(kHdNMDF)) {
    PrintIW(EngineLine("     Dump of allocation account of file").I(i, 5).T(" is attempted"));
    e.IERR() = 0;
    ALDP03(i);
    e.IERR() = flag;
  }
}

std::int64_t Allocate(const Family& f, std::int64_t& IFILE, std::int64_t NW) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return 0;
  if (e.IERR() > 0) e.IERR() = 0;
  const bool trace = e.Switch(kParIPSWAL) > f.traceAbove;
  const std::int64_t ifileArg = IFILE;
  if (trace) {
    PrintEmptyLines(1);
    PrintIW(EngineLine("     ENTERING ").T(f.name).T(" : IFILE=").I(IFILE, 5).T(" NW=").I(NW, 8));
  }
  auto leave = [&](std::int64_t result) {
    if (e.Switch(kParIPSWAL) > f.traceAbove && !(e.IERR() == -3 && e.Switch(kParIPSWAL) < 0)) {
      PrintEmptyLines(1);
      PrintIW(EngineLine("     LEAVING ").T(f.name).T(" : ").T(f.name).T("=").I(result, 15).T(" IFILE=").I(IFILE, 4));
    }
    return result;
  };
  const std::int64_t m = e.H(kHdNMDF);
  std::int64_t i = IFILE < 0 ? -IFILE : IFILE;
  if (i > m || IFILE == 0 || NW <= 0 || NWSI02(i) == 0) {
    if (i <= m && i >= 1) IFILE = i;
    AllocationFailure(f, -2, ifileArg, NW, 0, 0, 0);
    return leave(0);
  }
  // A file open for reading only (its limit negative: opened "READ", or a
  // byte-swapped results file) takes no area, whatever its account says or
  // whether it has one.
  if (e.FilePk(i, kPkLimit) < 0) {
    IFILE = i;
    AllocationFailure(f, -319, ifileArg, NW, i, 0, 0);
    return leave(0);
  }
  const std::int64_t nspi = Nspi();
  if (f.kind == Kind::kInteger && MDIP02(i) == 1 && nspi != 1) return Allocate(kIAMS03, IFILE, NW);
  const std::int64_t g = NWSI02(i);
  const std::int64_t r = MDPR02(i);
  std::int64_t nwi = EngineWords(f.kind, NW, std::abs(g), r, nspi);
  const std::int64_t dumpAbove = f.traceAbove + 1;
  auto fail = [&](std::int64_t flag, std::int64_t lim) {
    IFILE = i;
    AllocationFailure(f, flag, ifileArg, NW, i, nwi, lim);
    return leave(0);
  };
  if (e.P(kParNCDA) < kAccounts) return fail(-3, 0);
  bool lastTry = false;
  for (;;) {
    AccountWords w(i);
    const std::int64_t kind = w[kKind];
    std::int64_t lim = w[kIPL2];
    std::int64_t p = 0;
    if (kind > kNoAccount && kind != kReadOnlyAccount) {
      if (e.Switch(kParIPSWAL) > dumpAbove) ALDP03(i);
      if (ifileArg < 0 && !lastTry) lim = (w[kIPL2] / 10) * 8;
      if (!lastTry) p = FromFreeAreas(i, nwi, w);
      if (p == 0 && e.IERR() >= 0) p = FromTop(i, nwi, lim, w);
    }
    if (p > 0 && e.IERR() >= 0) {
      const std::int64_t result = Address(f.kind, p, r, nspi);
      if (e.Switch(kParIPSWAL) > dumpAbove) ALDP03(i);
      IFILE = i;
      return leave(result);
    }
    if (e.IERR() < 0) return fail(-1, lim);
    if (lastTry) return fail(-3, lim);
    if (ifileArg > 0) return fail(kind == kReadOnlyAccount || W(i, kIPL2) < 0 ? -319 : -3, lim);
    std::int64_t next = 0;
    for (std::int64_t j = i + 1; j <= m; ++j) {
      const std::int64_t gj = NWSI02(j);
      if (gj == g && gj != 0 && MDPR02(j) == r) {
        next = j;
        break;
      }
    }
    if (next != 0) {
      i = next;
      nwi = EngineWords(f.kind, NW, std::abs(NWSI02(i)), r, nspi);
      continue;
    }
    const std::int64_t first = -ifileArg;
    const std::int64_t firstKind = W(first, kKind);
    if (firstKind <= kNoAccount || firstKind == kReadOnlyAccount) {
      i = first;
      return fail(firstKind == kReadOnlyAccount || W(first, kIPL2) < 0 ? -319 : -3, W(first, kIPL2));
    }
    e.IERR() = 3;
    if (!(e.*f.warned)) {
      e.*f.warned = true;
      PrintEmptyLines(2);
      PrintIW(f.warningTitle);
      PrintIW(EngineLine("     Remaining space in MD-file").I(ifileArg, 5).T(" is small."));
      PrintEmptyLines(1);
    }
    i = first;
    nwi = EngineWords(f.kind, NW, std::abs(g), r, nspi);
    lastTry = true;
  }
}

}  // namespace

std::int64_t IAMS03(std::int64_t& IFILE, std::int64_t NW) { return Allocate(kIAMS03, IFILE, NW); }
std::int64_t IAMD03(std::int64_t& IFILE, std::int64_t NW) { return Allocate(kIAMD03, IFILE, NW); }
std::int64_t IAMI03(std::int64_t& IFILE, std::int64_t NW) { return Allocate(kIAMI03, IFILE, NW); }

// ---------------------------------------------------------------------------
// Area release

namespace {

struct ReleaseFamily {
  std::string_view name;
  Kind kind;
  int ipWidth, nwWidth;
  int titleBlanks;
  bool blankBeforeFlag;
};

constexpr ReleaseFamily kREMS03{"REMS03", Kind::kSingle, 15, 10, 3, true};
constexpr ReleaseFamily kREMD03{"REMD03", Kind::kDouble, 15, 10, 2, false};
constexpr ReleaseFamily kREMI03{"REMI03", Kind::kInteger, 5, 5, 3, true};

EngineLine FlagLine(const ReleaseFamily& f, std::string_view label, std::int64_t flag, std::int64_t ifile,
                    std::int64_t ip, std::int64_t nw) {
  return EngineLine("     ")
      .T(label)
      .I(flag, 3)
      .T(" IFILE=")
      .I(ifile, 5)
      .T(" IP=")
      .I(ip, f.ipWidth)
      .T(" NW=")
      .I(nw, f.nwWidth);
}

// 1 when the area overlaps free space or the top, 0 released; account words
// are changed as the release goes.
std::int64_t ReleaseArea(std::int64_t ifile, std::int64_t start, std::int64_t end) {
  const std::int64_t a = W(ifile, kIPSL1), b = W(ifile, kIPSL2);
  if (start > a) {
    const std::int64_t t = W(ifile, kIPL1);
    if (start < b) return 1;
    if (start == b) {
      if (end > t) return 1;
      if (end == t) {
        SetW(ifile, kIPL1, a);
        ALFB03(ifile);
      } else {
        SetW(ifile, kIPSL2, end);
      }
      return 0;
    }
    if (start >= t || end > t) return 1;
    if (end == t) {
      SetW(ifile, kIPL1, start);
    } else {
      if (a > 0) ALFA03(ifile, a, b);
      SetW(ifile, kIPSL1, start);
      SetW(ifile, kIPSL2, end);
    }
    return 0;
  }
  if (start == a) return 1;
  if (end > a) return 1;
  bool absorbed = false;
  if (end == a) {
    end = b;
    absorbed = true;
  }
  StorageEngine& e = EngineState();
  for (std::int64_t blk = W(ifile, kIPRFI), guard = 0; blk > 0 && guard < 100000 && e.IERR() >= 0;
       blk = Acc(blk + kBlockNext), ++guard) {
    std::int64_t n = Acc(blk + kBlockCount);
    for (std::int64_t k = 1; k <= n; ++k) {
      const std::int64_t s = Acc(SlotStart(blk, k)), t = Acc(SlotEnd(blk, k));
      if (s <= 0) continue;
      if ((s < start && start < t) || s == start || (start < s && s < end)) return 1;
      if (t == start && s < start) {
        start = s;
      } else if (s == end && start < s) {
        end = t;
      } else {
        continue;
      }
      ClearSlot(blk, k, n);
      n = Acc(blk + kBlockCount);
    }
  }
  if (absorbed) {
    SetW(ifile, kIPSL1, start);
    SetW(ifile, kIPSL2, end);
  } else {
    ALFA03(ifile, start, end);
  }
  return 0;
}

void Release(const ReleaseFamily& f, std::int64_t IFILE, std::int64_t IP, std::int64_t NW) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  e.IERR() = 0;
  const std::int64_t m = e.H(kHdNMDF);
  auto blank = [&] {
    if (f.blankBeforeFlag) PrintEmptyLines(1);
  };
  auto leaving = [&] {
    if (e.Switch(kParIPSWAL) > 2) {
      blank();
      PrintIW(EngineLine("     LEAVING ").T(f.name));
    }
  };
  if (e.Switch(kParIPSWAL) > 2) {
    PrintEmptyLines(1);
    PrintIW(EngineLine("     ENTERING ")
                .T(f.name)
                .T(" : IFILE=")
                .I(IFILE, 5)
                .T(" IP=")
                .I(IP, f.ipWidth)
                .T(" NW=")
                .I(NW, f.nwWidth));
  }
  auto finish = [&] {
    if (e.IERR() < 0) {
      e.IERR() = e.IERR() == -2 ? -2 : -1;
      const std::int64_t flag = e.IERR();
      PrintEmptyLines(3);
      PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(f.name).T(" ***"));
      blank();
      PrintIW(FlagLine(f, "ERROR FLAG =", flag, IFILE, IP, NW));
      if (IFILE >= 1 && IFILE <= m) {
        blank();
        PrintIW(EngineLine("     DUMP OF ALLOCATION ACCOUNT OF FILE").I(IFILE, 5).T(" IS ATTEMPTED"));
        e.IERR() = 0;
        ALDP03(IFILE);
        e.IERR() = flag;
      }
    } else if (e.IERR() > 0) {
      if (e.Switch(kParIPSWAL) < 0) return;
      PrintEmptyLines(f.titleBlanks);
      PrintIW(EngineLine(" *** WARNING FROM ").T(f.name).T(" ***"));
      PrintIW("     Attempt to release area that was not allocated.");
      PrintEmptyLines(1);
      PrintIW(FlagLine(f, "ERROR FLAG =", e.IERR(), IFILE, IP, NW));
      if (e.Switch(kParIPSWAL) > 3) ALDP03(IFILE);
    } else if (e.Switch(kParIPSWAL) > 3) {
      ALDP03(IFILE);
      NOOP00();
    }
    leaving();
  };
  auto fileWarning = [&](std::string_view text, std::int64_t status) {
    PrintEmptyLines(2);
    PrintIW(EngineLine(" *** WARNING FROM ").T(f.name).T(" ***"));
    PrintIW(EngineLine("     ").T(text));
    PrintIW(FlagLine(f, "STATUS FLAG =", status, IFILE, IP, NW));
    e.IERR() = status;
    leaving();
  };
  if (IFILE < 1 || IFILE > m) {
    e.IERR() = -2;
    return finish();
  }
  const std::int64_t g = NWSI02(IFILE);
  if (g == 0) {
    if (f.kind == Kind::kDouble) return fileWarning("Attempt to release area on file that was not open.", 0);
    e.IERR() = -2;
    return finish();
  }
  if (e.FilePk(IFILE, kPkLimit) < 0) {
    // Nothing of a file open for reading only goes back to its account.
    e.IERR() = -219;
    PrintEmptyLines(3);
    PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(f.name).T(" ***"));
    PrintIW(EngineLine("     File is protected against writing. IFILE=").I(IFILE, 5));
    PrintIW(FlagLine(f, "ERROR FLAG =", -219, IFILE, IP, NW));
    return leaving();
  }
  const std::int64_t nspi = Nspi();
  if (f.kind == Kind::kInteger && MDIP02(IFILE) == 1 && nspi != 1) {
    Release(kREMS03, IFILE, IP, NW);
    if (e.IERR() == -219) return;
    return finish();
  }
  const std::int64_t s = std::abs(g);
  const std::int64_t r = MDPR02(IFILE);
  std::int64_t p = 0;
  switch (f.kind) {
    case Kind::kSingle: p = nspi == 1 ? IP : IP / nspi + 1; break;
    case Kind::kDouble: p = (IP - 1) * (r > 0 ? r : 1) + 1; break;
    case Kind::kInteger: p = IP; break;
  }
  const std::int64_t nwi = EngineWords(f.kind, NW, s, r, nspi);
  const std::int64_t start = s * ((p + s - 2) / s) + 1;
  const std::int64_t end = start + nwi;
  if (start != p || p <= 0 || NW <= 0) {
    e.IERR() = -2;
    return finish();
  }
  if (e.Switch(kParIPSWAL) > 3) ALDP03(IFILE);
  const std::int64_t kind = W(IFILE, kKind);
  if (kind == kNoAccount && f.kind == Kind::kDouble)
    return fileWarning("Attempt to release area on file without allocation.", 2);
  if (kind <= kNoAccount) {
    if (e.IERR() >= 0) e.IERR() = -2;
    return finish();
  }
  const std::int64_t flag = ReleaseArea(IFILE, start, end);
  if (e.IERR() >= 0) e.IERR() = flag;
  finish();
}

}  // namespace

void REMS03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW) { Release(kREMS03, IFILE, IP, NW); }
void REMD03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW) { Release(kREMD03, IFILE, IP, NW); }
void REMI03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW) { Release(kREMI03, IFILE, IP, NW); }

}  // namespace korvel
