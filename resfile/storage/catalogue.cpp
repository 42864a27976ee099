// The unit catalogue: opens every file of the engine, direct-access files
// through the low-level calls and sequential units through the numbered
// units, builds names for files opened without one, fills the seven-word
// catalogue entry and recognises a results file written by a big-endian
// machine, which is then read swapped and never written.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "resfile/storage/cio.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

void CatalogueCloseUnits();

namespace {

inline constexpr std::int64_t kDirectMaxLength = (std::int64_t{1} << 37) - 512;
inline constexpr std::size_t kNameLength = 260;

// Status codes of the catalogue.
enum CatalogueStatus : std::int64_t {
  kStNew = 1,
  kStOld = 2,
  kStUnknown = 3,
  kStScratch = 5,
  kStRead = 6,
};

std::string_view StatusText(std::int64_t code) {
  switch (code) {
    case kStNew: return "NEW";
    case kStOld: return "OLD";
    case kStUnknown: return "UNKNOWN";
    case kStScratch: return "SCRATCH";
    case kStRead: return "READ";
    default: return "";
  }
}

// Sequential units the catalogue opened, closed by a reset.
struct CatalogueState {
  std::vector<std::int32_t> units;
};
std::vector<std::int32_t>& SequentialUnits() {
  return ModuleState<CatalogueState, Lifetime::Model, ResetLayer::Results, CatalogueCloseUnits>::Get().units;
}

// An argument error: the line, the error line to IW, the line to the log
// and the print unit.
std::int64_t ArgumentError(std::int64_t code, std::string_view text, std::int64_t value) {
  const std::string line = EngineLine(text).I(value, 10).str();
  PrintIW("  ** ERROR **, ICAT00 has detected an error ");
  ReportToLogAndPrint(line);
  return code;
}

std::string SystemErrorText(std::int64_t err) {
  std::array<char, 256> text{};
  ERRTXT(static_cast<int>(err), text);
  std::string_view view(text.data(), text.size());
  view = view.substr(0, std::min(view.find('\0'), view.size()));
  return " " + std::string(PaddedTrim(view));
}

std::string IoStatusText(int iostat) {
  Chars<72> text;
  IOSTXT(iostat, text);
  return " " + std::string(text.trimmed());
}

// A generated name: "SCR" for a scratch file, "ZAV" otherwise, and the unit
// in exactly four digits ("****" when it does not fit).
std::string GeneratedName(std::int64_t status, std::int64_t unit) {
  std::string digits = EditInteger(unit, 4);
  if (digits.find('*') == std::string::npos) {
    std::replace(digits.begin(), digits.end(), ' ', '0');
    if (unit < 0) digits = "****";
  }
  return std::string(status == kStScratch ? "SCR" : "ZAV") + digits;
}

std::string InScratchDirectory(std::string_view name) {
  Chars<80> prefix;
  SCRNAM(prefix);
  std::string placed(PaddedTrim(std::string_view(prefix.view())));
  const std::string_view left = PaddedTrim(name.substr(std::min(name.find_first_not_of(' '), name.size())));
  placed += left;
  if (GREI00() & 1) placed += std::to_string(GINI00());
  return placed;
}

bool IsResultsFileName(std::string_view name) {
  std::string upper(PaddedTrim(name));
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".VKB") == 0;
}

// The first two words of a results file written by a big-endian machine:
// the length word, whose value read natively is above 65535, and "GRAM    ".
bool LooksSwapped(std::int64_t handle) {
  std::array<std::int64_t, 2> words{};
  std::int64_t err = 0, done = 0;
  CIOTRF(handle, 2, 0, 2, words, err, done);
  if (done != 2) return false;
  char second[8];
  std::memcpy(second, &words[1], sizeof second);
  return std::memcmp(second, "GRAM    ", 8) == 0 && words[0] > 0xFFFF;
}

struct Opened {
  std::int64_t iret = 0;
  std::int64_t handle = 0;
  std::int64_t length = 0;  // E1
};

Opened OpenSequential(std::int64_t unit, std::string_view name, std::int64_t& ISTAT, std::int64_t NWS,
                      std::int64_t& MXPHYS) {
  StorageEngine& e = EngineState();
  UnitOpenSpec spec;
  spec.access = UnitAccess::Sequential;
  spec.form = UnitForm::Unformatted;
  const std::string_view path = PaddedTrim(name);
  switch (ISTAT) {
    case kStScratch: spec.status = UnitStatus::Scratch; break;
    case kStRead:
      spec.status = UnitStatus::Old;
      spec.readOnly = true;
      break;
    case kStNew: spec.status = UnitStatus::New; break;
    case kStOld: spec.status = UnitStatus::Old; break;
    default: spec.status = UnitStatus::Unknown; break;
  }
  if (ISTAT == kStNew && !path.empty()) {
    int renamed = 0;
    RENFIL(path, std::string(path) + ".bak", renamed);
  }
  const auto u = static_cast<std::int32_t>(unit);
  const int iostat = UnitOpen(u, path, spec);
  if (iostat != 0) {
    const std::string line = EngineLine("     Sequential OPEN failed, IOSTAT = ").I(iostat, 10).str();
    PrintIW(" *** ERROR ***, ICAT00 has detected Fortran I/O error:");
    ReportToLogAndPrint(line);
    ReportToLogAndPrint(IoStatusText(iostat));
    return {-iostat, 0, 0};
  }
  SequentialUnits().push_back(u);
  const std::int64_t code = ISTAT;
  ISTAT = code == kStScratch ? std::int64_t{kStScratch} : std::int64_t{0};
  MXPHYS = kTapeLength;
  if (e.Switch(kParIPSWSA) >= 0) {
    PrintIW(EngineLine(" Sequential file opened (CNAME,IU,NWS,STATUS) : ")
                .T(path)
                .T(",")
                .I(unit, 5)
                .T(",")
                .I(NWS, 8)
                .T(",")
                .T(StatusText(code)));
  }
  return {0, unit, (code == kStOld || code == kStRead) ? -1 : 0};
}

Opened OpenDirect(std::int64_t IUIDNT, std::int64_t unit, std::string_view name, std::int64_t& ISTAT, std::int64_t NWS,
                  std::int64_t& MXPHYS) {
  StorageEngine& e = EngineState();
  const std::int64_t code = ISTAT;
  std::int64_t err = 0, fd = 0, words = 0;
  CIOOPN(code, err, fd, words, name);
  if (fd < 0) {
    const std::string line = EngineLine("     Direct access CIO OPEN failed, IOSTAT = ").I(err, 10).str();
    PrintIW(" *** ERROR ***, ICAT00 has detected CIO I/O  error:");
    ReportToLogAndPrint(line);
    ReportToLogAndPrint(SystemErrorText(err));
    return {-1, 0, 0};
  }
  std::int64_t length = words;
  if (code != kStScratch) ISTAT = words > 0 ? 3 : 4;
  if ((code == kStOld || code == kStRead) && words == 0) {
    ISTAT = 0;
    length = -1;
  }
  MXPHYS = kDirectMaxLength;
  if (e.Switch(kParIPSWMD) >= 0) {
    PrintIW(EngineLine(" Direct file opened: ")
                .T(PaddedTrim(name))
                .T(" (IUINP,NWS,IUIDNT,MXPHYS,STATUS) : ")
                .I(unit, 5)
                .T(",")
                .I(NWS, 8)
                .T(",")
                .I(IUIDNT, 8)
                .T(",")
                .I(MXPHYS, 15)
                .T(",")
                .T(StatusText(code)));
  }
  return {0, fd, length};
}

// Byte order: re-arm a detected mode, test a results file opened OLD or
// READ, and say what the file is. A swapped file opened OLD is opened again
// for reading only, so nothing can be written to it.
void DetectByteOrder(std::int64_t IUIDNT, std::string_view name, std::int64_t code, bool direct, Opened& opened,
                     std::int64_t& ISTAT) {
  StorageEngine& e = EngineState();
  const std::int64_t file = (IUIDNT + 18) / 19;
  if (SWPM00(0, file) == 2) SWPM00(-2, file);
  if (direct && (code == kStOld || code == kStRead) && IsResultsFileName(name) && SWPM00(0, file) == -2 &&
      LooksSwapped(opened.handle)) {
    SWPM00(2, file);
    if (code == kStOld) {
      std::int64_t err = 0, res = 0, fd = 0, words = 0;
      CIOCLS(opened.handle, err, res);
      CIOOPN(kCioRead, err, fd, words, name);
      opened.handle = fd;
      ISTAT = 6;
      PrintIW(" File is swapped, only read access is allowed.");
    }
    CIOSWP(opened.handle, 1);
  }
  if (e.Switch(kParIPSWMD) < 0) return;
  const std::int64_t mode = SWPM00(0, file);
  if (mode == 1) PrintIW(" File is swapped (forced)");
  if (mode == 2) PrintIW(" File is swapped (autodetect)");
  if (mode < 0) PrintIW(" File is native");
}

}  // namespace

std::int64_t ICAT00(std::int64_t IUIDNT, std::int64_t NWS, std::int64_t& MXPHYS, std::int64_t IUINP,
                    std::string_view CNAME, std::int64_t& ISTAT, std::int64_t IORG) {
  if (IUIDNT <= 0) return ArgumentError(-1, "     INDU less equal 0 ", IUIDNT);
  if (!EngineState().HoldsEntry(IUIDNT)) return ArgumentError(-1, "     INDU beyond the work area ", IUIDNT);
  if (NWS <= 0) return ArgumentError(-2, "     NWS less equal 0 ", NWS);
  if (ISTAT < 1 || ISTAT > 6 || ISTAT == 4) return ArgumentError(-3, "     Illegal ISTAT :", ISTAT);
  if (IORG != 1 && IORG != 2) return ArgumentError(-4, "     Illegal IORG : ", IORG);
  if (IUINP < 0) return ArgumentError(-5, "     Negative unit number :", IUINP);

  // A name longer than the engine holds is refused, not cut: a cut path
  // names another file or a folder.
  if (PaddedTrim(CNAME).size() > kNameLength)
    return ArgumentError(
        -1, "     File name longer than 260 characters:", static_cast<std::int64_t>(PaddedTrim(CNAME).size()));

  const std::int64_t code = ISTAT;
  Chars<kNameLength> working(CNAME);
  std::string name(working.view());
  if (working.trimmed().empty()) name = GeneratedName(code, IUINP);
  if (code == kStScratch && name.find_first_of("/\\:") == std::string::npos) name = InScratchDirectory(name);

  Opened opened = IORG == kOrgSequential ? OpenSequential(IUINP, name, ISTAT, NWS, MXPHYS)
                                         : OpenDirect(IUIDNT, IUINP, name, ISTAT, NWS, MXPHYS);
  if (opened.iret != 0) return opened.iret;
  DetectByteOrder(IUIDNT, name, code, IORG == kOrgDirect, opened, ISTAT);

  StorageEngine& e = EngineState();
  e.E(IUIDNT, kE1) = opened.length;
  e.E(IUIDNT, kE2) = 1;
  e.E(IUIDNT, kE3) = IUINP;
  e.E(IUIDNT, kE4) = NWS;
  e.E(IUIDNT, kE5) = IORG;
  e.E(IUIDNT, kE6) = -1;
  e.E(IUIDNT, kE7) = opened.handle;
  return 0;
}

std::int64_t ICAS00(std::int64_t& IUNIT, std::int64_t& NWS, std::int64_t& MXPHYS) {
  StorageEngine& e = EngineState();
  const std::int64_t id = e.H(kHdNEXT);
  std::int64_t status = kStScratch;
  const std::int64_t iret =
      ICAT00(id, NWS, MXPHYS, IUNIT < 0 ? -IUNIT : IUNIT, " ", status, IUNIT < 0 ? kOrgSequential : kOrgDirect);
  IUNIT = id;
  return iret;
}

std::int64_t ICAU00(std::int64_t& IUNIT, std::int64_t& NWS, std::int64_t& MXPHYS, std::string_view CNAME) {
  StorageEngine& e = EngineState();
  const std::int64_t id = e.H(kHdNEXT);
  const std::int64_t unit = IUNIT < 0 ? -IUNIT : IUNIT;
  std::int64_t status = kStUnknown;
  const std::int64_t iret = ICAT00(id, NWS, MXPHYS, unit, CNAME, status, IUNIT < 0 ? kOrgSequential : kOrgDirect);
  if (iret == 0) e.E(id, kE1) = unit;
  IUNIT = id;
  return iret;
}

// Closes the sequential units the catalogue opened: the reset of the
// catalogue's units, which the engine reset also runs.
void CatalogueCloseUnits() {
  for (const std::int32_t unit : SequentialUnits()) UnitClose(unit);
  SequentialUnits().clear();
}

}  // namespace korvel
