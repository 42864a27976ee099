// The MD-file open: the file is catalogued, its descriptor filled, and its
// control information written (a new file) or read (an existing one).
//
// Control information, from single-precision address 1 (4-byte words,
// little-endian): packets of a key record (3 words: 2051, then the 8-char
// key four characters a word) followed by L words, the first being L:
//
// | key      | words after the key record                                     |
// |----------|----------------------------------------------------------------|
// | GRAMEK   | L (3..10; 7 written), FREE32 (0 written), R, NSPIF, FREE64     |
// |          | low and high word, spare                                       |
// | FILENAME | L = NWF + 1, the name as a text record of NWF words            |
// | RESULTS  | L, then L - 1 words not read: a results interface file         |
// | ALLOCATE | the allocation account                                         |
// | EXTEND   | L, maximum length, 3 unused words, the extension's name record |
// | IEXT     | L, unused, the address of the next packet (64-bit, low word    |
// |          | first, when the file's integer precision is above 1)           |
// | IEND     | L = 5, four zeros: the end                                     |
// Reading stops at the first key that is none of the first six. A new file
// is [2051,"GRAM","EK  ",7,0,1,2,0,0,0], FILENAME, IEND.
#include <algorithm>
#include <array>
#include <string>

#include "foundation/messages/msg.h"
#include "foundation/print/pages.h"
#include "foundation/text/chars.h"
#include "foundation/utility/files.h"
#include "resfile/storage/cio.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr std::int64_t kMaxPackets = 10000;  // a chain of IEXT links that loops stops here

void ErrorReport(StorageEngine& e, std::int64_t code) {
  e.IERR() = code;
  PrintEmptyLines(3);
  PrintIW(" *** ERROR RETURN FROM MAOP02 ***");
  PrintIW(EngineLine("     ERROR FLAG =").I(code, 8));
}

std::int64_t StatusCode(std::string_view status) {
  const std::string_view s = PaddedTrim(status);
  if (s == "NEW") return 1;
  if (s == "OLD" || s == "RESTART" || s == "EXTEND") return 2;
  if (s == "ANY" || s == "UNKNOWN") return 3;
  if (s == "SCRATCH") return 5;
  if (s == "READ") return 6;
  return 3;  // "EMPTY" and other texts open like "UNKNOWN"
}

void PutKey(std::vector<std::int32_t>& out, std::string_view key) {
  Chars<8> text(key);
  std::array<std::int32_t, 3> words{};
  std::int64_t nchar = 0, nw = 0;
  CNVT02(text.span(), nchar, words, nw, 1);
  out.insert(out.end(), words.begin(), words.end());
}

// Writes singles at P (P advances); false on failure.
bool Put(std::int64_t file, std::int64_t& p, const std::vector<std::int32_t>& words) {
  MAWS02(file, p, static_cast<std::int64_t>(words.size()), std::span<const std::int32_t>(words));
  return EngineState().IERR() >= 0;
}

std::vector<std::int32_t> GramekPacket(StorageEngine& e, std::int64_t file, std::int64_t nspi, bool statusPacket) {
  const std::int64_t r = e.FilePk(file, kPkFormat) % 1000;
  const std::int64_t used = e.FilePk(file, kPkHighWater);
  std::vector<std::int32_t> packet;
  if (nspi > 1) {
    packet = {static_cast<std::int32_t>(nspi + 5),
              0,
              static_cast<std::int32_t>(r),
              static_cast<std::int32_t>(nspi),
              static_cast<std::int32_t>(used & 0xFFFFFFFF),
              static_cast<std::int32_t>(used >> 32),
              0};
  } else if (statusPacket) {
    packet = {3, static_cast<std::int32_t>(used), static_cast<std::int32_t>(r)};
  } else {
    packet = {5, static_cast<std::int32_t>(used), static_cast<std::int32_t>(r), static_cast<std::int32_t>(nspi), 0};
  }
  e.FilePk(file, kPkFormat) = 1000 * nspi + r;
  return packet;
}

bool WriteControl(StorageEngine& e, std::int64_t file, std::string_view key, std::string_view name, bool isNew,
                  std::int64_t iunit, std::string_view status) {
  std::int64_t nspi = 0;
  IDHS00("NSPI", nspi, 2);
  std::vector<std::int32_t> head;
  PutKey(head, key);
  const std::vector<std::int32_t> packet = GramekPacket(e, file, nspi, !isNew);
  head.insert(head.end(), packet.begin(), packet.end());
  std::int64_t p = 1;
  if (!Put(file, p, head)) return false;
  if (isNew) {
    std::vector<std::int32_t> key2;
    PutKey(key2, "FILENAME");
    if (!Put(file, p, key2)) return false;
    std::string text(name.substr(0, std::min<std::size_t>(name.size(), 80)));
    std::array<std::int32_t, 21> record{};
    std::int64_t nchar = 0, nw = 0;
    CNVT02(std::span<char>(text), nchar, record, nw, 1);
    std::vector<std::int32_t> filename{static_cast<std::int32_t>(nw + 1)};
    filename.insert(filename.end(), record.begin(), record.begin() + nw);
    if (!Put(file, p, filename)) return false;
  }
  if (iunit > 0) {
    std::int64_t maxl = std::abs(e.FilePk(file, kPkLimit));
    ALMD03(file, e.H(kHdNWR), iunit, maxl, status, p);
    if (e.IERR() < 0) return false;
  }
  std::vector<std::int32_t> end;
  PutKey(end, "IEND");
  end.insert(end.end(), {5, 0, 0, 0, 0});
  return Put(file, p, end);
}

// What the caller of MAOP02 gave and gets back, shared by the opens of a
// file and of its extension files.
struct OpenRequest {
  std::int64_t& nws;
  std::span<char> fname;
  std::span<char> status;
  bool& results;  // a "RESULTS" packet was met
};

void OpenFile(StorageEngine& e, std::int64_t file, std::int64_t iunit, const OpenRequest& request, bool checkOpen);

// The "EXTEND" packet at P (after its key record): the file's length limit,
// then the extension file opened into the descriptor reserved for it, whose
// control information is read in turn. False when the open must end.
bool FollowExtension(StorageEngine& e, std::int64_t file, std::int64_t& p, std::int64_t l, const OpenRequest& request) {
  // L, the limit, three unused words, then the name's text record.
  std::array<std::int32_t, 5 + 21> w{};
  const std::int64_t n = std::min<std::int64_t>(l, static_cast<std::int64_t>(w.size()));
  if (n < 7) {
    ErrorReport(e, -7);
    PrintIW("     Extension file control packet not defined.");
    return false;
  }
  MARS02(file, p, n, std::span<std::int32_t>(w).first(static_cast<std::size_t>(n)));
  if (e.IERR() < 0) return false;
  p += l - n;
  // A file that may only be read keeps that for its new limit.
  const std::int64_t limit = static_cast<std::uint32_t>(w[1]);
  e.FilePk(file, kPkLimit) = e.FilePk(file, kPkLimit) < 0 ? -limit : limit;
  std::array<char, 80> text{};
  std::int64_t nchar = 0, ntw = 0;
  CNVT02(std::span<char>(text), nchar, std::span<std::int32_t>(w).subspan(5, static_cast<std::size_t>(n - 5)), ntw, 2);
  const std::string name(text.data(), static_cast<std::size_t>(std::clamp<std::int64_t>(nchar, 0, 80)));
  PadInto(request.fname, name);
  std::int64_t& link = e.FilePk(file, kPkExtension);
  if (link >= 0) {
    ErrorReport(e, -7);
    PrintIW("     Extension file control packet not defined.");
    PrintIW("     Unable to open Extension file:" + std::string(PaddedTrim(name)));
    return false;
  }
  const std::int64_t row = -link;
  link = row;
  const std::int64_t extension = row / kPacketLength;
  const std::int64_t iunit = -e.FilePk(extension, kPkCatalogue);
  if (e.FilePk(extension, kPkHighWater) != 0) {
    PrintEmptyLines(1);
    PrintIW(EngineLine(" *** File is open, IFILE:").I(extension, 8));
    ErrorReport(e, -208);
    return false;
  }
  // The extension of a file that may only be read is opened for reading.
  const bool readOnly = e.FilePk(file, kPkLimit) < 0;
  PadInto(request.status, readOnly ? "READ" : "EXTEND");
  OpenFile(e, extension, iunit, request, false);
  if (e.IERR() < 0) return false;
  if (readOnly) PadInto(request.status, "EXTEND");
  return true;
}

// Reads the control information of an existing file; false when the open
// must end (IERR set).
bool ReadControl(StorageEngine& e, std::int64_t file, std::string_view status, std::int64_t iunit, bool& results,
                 bool& empty, const OpenRequest& request) {
  const std::int64_t nwr = e.H(kHdNWR);
  std::int64_t nspi = 0;
  IDHS00("NSPI", nspi, 2);
  // While the packets are read the whole first sector (or the recorded
  // length, when larger) is readable; the recorded length is set at the end.
  std::int64_t used = nwr;
  e.FilePk(file, kPkHighWater) = nwr;
  std::int64_t p = 1;
  empty = false;
  for (std::int64_t count = 0; count < kMaxPackets; ++count) {
    // The key record: its singles (two a word on a byte-swapped file) and L.
    Chars<8> key;
    std::int64_t keyWords = 0, ntw = 0, l = 0;
    if (!ReadPacketKey(file, p, key.span(), keyWords, ntw, l)) return false;
    if (keyWords < 2 || keyWords > 5) break;
    const std::string_view k = key.trimmed();
    if (k == "GRAMEK") {
      p += ntw;
      std::array<std::int32_t, 10> w{};
      if (l < 3 || l > 10) {
        ErrorReport(e, -204);
        PrintIW(EngineLine(" *** Integer data type in file:")
                    .I(file, 8)
                    .T(" cannot be processed by this library version."));
        return false;
      }
      MARS02(file, p, l, std::span<std::int32_t>(w).first(static_cast<std::size_t>(l)));
      if (e.IERR() < 0) return false;
      const std::int64_t free32 = static_cast<std::uint32_t>(w[1]);
      const std::int64_t r = w[2];
      used = free32;
      e.FilePk(file, kPkFormat) = r;
      if (l == 3 && nspi != 0 && nspi != 1) {
        used = (free32 + 1) / nspi;
        e.FilePk(file, kPkFormat) = 1000 + r;
      } else if (l > 3) {
        const std::int64_t nspif = w[3];
        if (nspif == nspi) {
          if (l > 4 && nspif == 2) {
            e.FilePk(file, kPkFormat) = 2000 + r;
            used =
                static_cast<std::int64_t>(static_cast<std::uint32_t>(w[4])) | (static_cast<std::int64_t>(w[5]) << 32);
          }
        } else if (nspif != 1) {
          ErrorReport(e, -204);
          PrintIW(EngineLine(" *** Integer data type in file:")
                      .I(file, 8)
                      .T(" cannot be processed by this library version."));
          return false;
        } else {
          used = (free32 + 1) / nspi;
          e.FilePk(file, kPkFormat) = 1000 + r;
        }
      }
      e.FilePk(file, kPkHighWater) = std::max(used, nwr);
      const std::string_view st = PaddedTrim(status);
      if ((st == "OLD" && (used <= p || used <= nwr)) || (st == "RESTART" && used <= p)) empty = true;
    } else if (k == "FILENAME") {
      p += ntw + l;
    } else if (k == "RESULTS") {
      if (e.Switch(kParIPSWMD) > 0)
        PrintIW(EngineLine("     MD-FILE").I(file, 5).T(" Is Gramek direct access Results file."));
      results = true;
      p += ntw + l;
    } else if (k == "ALLOCATE") {
      if (iunit > 0) {
        std::int64_t maxl = std::abs(e.FilePk(file, kPkLimit));
        const std::int64_t before = maxl;
        const std::int64_t at = p;
        ALMD03(file, nwr, iunit, maxl, status, p);
        if (e.IERR() < 0) return false;
        if (p == at) p += ntw + l;
        if (maxl != before) e.FilePk(file, kPkLimit) = e.FilePk(file, kPkLimit) < 0 ? -maxl : maxl;
      } else {
        p += ntw + l;
      }
    } else if (k == "EXTEND") {
      // The file continues in its extension file, which is read next.
      p += ntw;
      e.FilePk(file, kPkHighWater) = used;
      if (!FollowExtension(e, file, p, l, request)) return false;
      return true;
    } else if (k == "IEXT") {
      p += ntw;
      std::array<std::int32_t, 10> w{};
      if (l < 3 || l > 10) break;
      MARS02(file, p, l, std::span<std::int32_t>(w).first(static_cast<std::size_t>(l)));
      if (e.IERR() < 0) return false;
      p = e.FilePk(file, kPkFormat) / 1000 > 1 && l > 3
              ? (static_cast<std::int64_t>(static_cast<std::uint32_t>(w[2])) | (static_cast<std::int64_t>(w[3]) << 32))
              : w[2];
      if (p < 1) break;
    } else {
      break;
    }
  }
  e.FilePk(file, kPkHighWater) = used;
  return true;
}

}  // namespace

std::int64_t DAOP00(std::string_view FNAME, std::int64_t ISTAT) {
  const std::string_view name = PaddedTrim(FNAME);
  if (ISTAT != 1 || name.empty()) return 0;
  std::int64_t err = 0, res = 0;
  CIORNM(name, std::string(name) + ".bak", err, res);
  if (res >= 0) return 0;
  const std::string line = " *** ERROR ***, DAOP00 has detected CIO Rename  error:";
  MLGW00(line, static_cast<std::int64_t>(line.size()));
  PrintErrorLine(line);
  std::array<char, 256> text{};
  ERRTXT(static_cast<int>(err), text);
  std::string reason(text.data(), std::find(text.begin(), text.end(), '\0'));
  reason = " " + std::string(PaddedTrim(reason));
  MLGW00(reason, static_cast<std::int64_t>(reason.size()));
  PrintErrorLine(reason);
  return -205;
}

std::int64_t ReserveExtensionFile(std::int64_t IFILE, std::int64_t IEXT, std::int64_t IUNIT) {
  StorageEngine& e = EngineState();
  const std::int64_t nmdf = e.H(kHdNMDF);
  if (IFILE < 1 || IFILE > nmdf || IEXT < 1 || IEXT > nmdf || IEXT == IFILE) return -202;
  if (e.FilePk(IEXT, kPkLimit) != 0 || e.FilePk(IEXT, kPkHighWater) != 0) return -208;
  e.FilePk(IFILE, kPkExtension) = -kPacketLength * IEXT;
  e.FilePk(IEXT, kPkCatalogue) = -IUNIT;
  return 0;
}

void MAOP02(std::int64_t IFILE, std::int64_t& NWS, std::int64_t IUNIT, std::span<char> FNAME, std::span<char> STATUS) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const std::int64_t file = IFILE % (std::int64_t{1} << 30);
  if (file <= 0 || file > e.H(kHdNMDF)) {
    PrintEmptyLines(1);
    PrintIW(EngineLine(" *** FILE NUMBER IS WRONG").I(file, 8).T(" MAXIMUM").I(e.H(kHdNMDF), 8));
    return ErrorReport(e, -202);
  }
  bool results = false;
  OpenFile(e, file, IUNIT, OpenRequest{NWS, FNAME, STATUS, results}, true);
  if (results) PadInto(STATUS, "RESULTS");
}

namespace {

// The open from the open check on, for file I of MAOP02 or for the
// extension file an "EXTEND" packet names (without the open check).
void OpenFile(StorageEngine& e, std::int64_t file, std::int64_t IUNIT, const OpenRequest& request, bool checkOpen) {
  std::int64_t& NWS = request.nws;
  const std::span<char> FNAME = request.fname;
  const std::span<char> STATUS = request.status;
  const std::string status(PaddedTrim(std::string_view(STATUS.data(), STATUS.size())));
  const std::int64_t code = StatusCode(status);
  if (checkOpen && e.FilePk(file, kPkHighWater) != 0 && e.FilePk(file, kPkLimit) != 0) {
    PrintEmptyLines(1);
    PrintIW(EngineLine(" *** File is open, IFILE:").I(file, 8));
    return ErrorReport(e, -208);
  }
  const std::int64_t unit = IUNIT < 0 ? -IUNIT : IUNIT;
  if (NWS == 0) {
    PrintIW(EngineLine("     *** NWS=0 I=").I(file, 8).T(" ILLEGAL FOR STANDARD VERSION ***"));
    return ErrorReport(e, -206);
  }
  std::int64_t block = NWS == 1 ? e.H(kHdNWR) : (NWS > 1 ? NWS : -NWS);
  const std::string name(FNAME.data(), FNAME.size());
  if (status == "NEW") {
    const std::int64_t renamed = DAOP00(name, 1);
    if (renamed < 0) {
      PrintErrorLine(EngineLine("     RENAME failed, IER = ").I(renamed, 10).str());
      return ErrorReport(e, -205);
    }
  }
  const std::int64_t id = kPacketLength * (file - 1) + 1;
  std::int64_t maxLength = 0, catalogued = code;
  const std::int64_t result = ICAT00(id, block, maxLength, unit, name, catalogued, 2);
  auto nameLines = [&] {
    PrintIW(EngineLine().X(17).T(" NAME   ").T(PaddedTrim(name)));
    PrintIW(EngineLine().X(17).T(" STATUS ").T(status));
  };
  if (result < 0) {
    e.IERR() = result;
    if (e.Switch(kParIPSWMD) != -1) {
      PrintIW(EngineLine(" *** MD-FILE")
                  .I(file, 5)
                  .T(" NOT OPENED. UNIT")
                  .I(unit, 4)
                  .T(" INDEX")
                  .I(id, 4)
                  .T(" STATUS:")
                  .I(result, 8));
      nameLines();
    }
    PadInto(STATUS, "ERROR");
    for (std::int64_t j = kPkFormat; j <= kPkHighWater; ++j) e.Pk(file * kPacketLength, j) = 0;
    return;
  }
  if (e.Switch(kParIPSWMD) >= 0) {
    PrintIW(EngineLine("     MD-FILE")
                .I(file, 5)
                .T(" OPENED ON UNIT")
                .I(unit, 4)
                .T(" WITH INDEX")
                .I(id, 4)
                .T(" MAX LENGTH=")
                .I(maxLength, 15)
                .T(" WORDS")
                .T(" AND BLOCKSIZE=")
                .I(block, 6));
    nameLines();
  }
  const std::int64_t nwsGiven = NWS;
  if (NWS > 1) NWS = block;
  if (NWS < 0) NWS = -block;
  e.FilePk(file, kPkState) = -1;
  if (e.FilePk(file, kPkFormat) == 0) e.FilePk(file, kPkFormat) = e.NIPRL;
  e.FilePk(file, kPkBlock) = nwsGiven > 1 ? block : nwsGiven;
  e.FilePk(file, kPkLimit) = maxLength;
  e.FilePk(file, kPkCatalogue) = id;
  e.FilePk(file, kPkPrevious) = kPacketLength * file;
  e.FilePk(file, kPkNext) = kPacketLength * file;
  e.FilePk(file, kPkHighWater) = 0;
  if (maxLength == kTapeLength) {
    PrintEmptyLines(1);
    PrintIW(" *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
    return ErrorReport(e, -203);
  }
  if (status == "READ" || code == 6 || catalogued == 6) e.FilePk(file, kPkLimit) = -std::abs(e.FilePk(file, kPkLimit));
  if (catalogued == 6 && code == 2) {
    MSGPUT("Only Reading is allowed from existing file ");
    MSGUSE(2);
  }
  if (nwsGiven < 0) return;
  bool& results = request.results;
  bool empty = false;
  if (status == "OLD" || status == "EXTEND" || status == "READ" || status == "RESTART") {
    if (!ReadControl(e, file, status, IUNIT, results, empty, request)) {
      if (e.IERR() == -204) PadInto(STATUS, "ERROR");
      return;
    }
    if (empty) PadInto(STATUS, "EMPTY");
  } else if (status == "NEW") {
    if (!WriteControl(e, file, "GRAMEK", name, true, IUNIT, status)) return;
    PadInto(STATUS, "EMPTY");
  } else if (status == "SCRATCH" || status == "UNKNOWN" || status == "EMPTY") {
    if (!WriteControl(e, file, status, name, false, IUNIT, status)) return;
    PadInto(STATUS, "EMPTY");
  } else {
    return;  // "ANY": no control information
  }
}

}  // namespace

}  // namespace korvel
