// The engine's state object, its start OPEN00 and the parameters by name.
//
// OPEN00 checks the caller's configuration, then runs the start steps in a
// fixed order (MD-files, save files, master and CD-file, buffer area), each
// followed by a test of IERR. IDHS00 reaches every parameter through one
// name table, which also says whether a name may be set and which line a
// set prints.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "foundation/callbyname/callbyname.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "resfile/storage/cio.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Holds the engine's single state object, gives it its initial values, and starts it through
// OPEN00. The other routines reach that object through EngineState, and a reset closes files
// before it overwrites the object with the same initial values. OPEN00 stores the caller's counts,
// checks them and runs the opening steps, passing the file lengths from the MD-file step on to the
// allocation step. IDHS00 reads and sets single words of the same state by name, so a parameter
// meant for the start has to be set before OPEN00 runs.
void SetInitialValues(StorageEngine& e) {
  e.par.fill(0);
  e.par[kParIW] = 6;
  e.par[kParMAXSUB] = 36;
  e.par[kParNWORK] = 1000000;
  e.par[kParNIWORK] = 1000000;
  e.ibuf.AssignZeros(static_cast<std::size_t>(kWorkAreaWords + 10));
  e.H(kHdLENGT) = kWorkAreaWords;
  e.H(kHdNWR) = 1024;
  e.H(kHdLCP) = kPacketLength;
  e.swapModes.fill(-2);
  e.openEntry = &ICAS00;
}

StorageEngine InitialEngine() {
  StorageEngine e;
  SetInitialValues(e);
  return e;
}

// The engine as it starts: its own initial values, not all zero.
struct EngineStore {
  static constexpr bool kUsedAtExit = true;  // never destroyed: used at exit
  StorageEngine engine = InitialEngine();
};

}  // namespace

// Everything in the engine shares this one object. ResetStorageEngineState is registered here as
// its reset and calls this function in turn, so it works on the stored object itself.
StorageEngine& EngineState() {
  return ModuleState<EngineStore, Lifetime::Model, ResetLayer::Results, ResetStorageEngineState>::Get().engine;
}

// Zeroes LENGT words of the work area from offset 10, leaving the words before that offset alone.
// A length of 0 or less changes nothing, not even the counts of unlinked buffers.
void StorageEngine::ClearArea() {
  const std::int64_t length = H(kHdLENGT);
  if (length <= 0) return;
  EnsureWorkArea(length + 9);
  ibuf.Clear(10, static_cast<std::size_t>(length));
  // A cleared area has no buffers left to link: the set-up lays them out anew.
  unlinkedMainLeft = 0;
  unlinkedExtendedLeft = 0;
}

void CioCloseAll();          // cio.cpp
void CatalogueCloseUnits();  // catalogue.cpp

void ResetStorageEngineState() {
  // Files are closed first, because the assignment below wipes what the engine knows about them,
  // the swap flags among it. CioCloseAll works from its own table of open descriptors.
  CioCloseAll();
  CatalogueCloseUnits();
  StorageEngine& e = EngineState();
  // Assigning in place keeps references from EngineState pointing at the live object, while spans
  // into its old buffers must not be used afterwards. SetInitialValues has to follow, as in
  // InitialEngine, so that a reset engine starts with the same values as a new one.
  e = StorageEngine();
  SetInitialValues(e);
}

// ---------------------------------------------------------------------------
// Counter, flag, hook, version

void INIC00() { ++EngineState().initCount; }
std::int32_t GINI00() { return EngineState().initCount; }
void SREI00(std::int32_t FLAG) { EngineState().reinitFlag = FLAG; }
std::int32_t GREI00() { return EngineState().reinitFlag; }
void NOOP00() {}

// Fills six blank-padded fields in the order in which RTNVRS is called in VRSN00: name,
// description, version, two spare fields, date. The order of the arguments is the whole contract,
// since the routine is reached by its registered name.
void VERSION_4(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date) {
  // The build tag names the compiler the library was built with.
#ifdef _WIN32
  constexpr const char* kBuildTag = "mingw-w64";
#else
  constexpr const char* kBuildTag = "gcc-linux";
#endif
  PadInto(name, "GRAMEK");
  PadInto(description, "General Finite Element Library");
  PadInto(version, "8.4-02");
  PadInto(spare1, kBuildTag);
  PadInto(spare2, " ");
  PadInto(date, "13-APR-2011");
}

// Builds the version line printed by OPEN00. The routine is registered only when its name is not
// yet known, so an entry registered earlier under that name is the one asked.
void VRSN00(std::span<char> TEXT) {
  if (RtnFindEntry("VERSION_4") == nullptr) {
    RtnRegister(RoutineAddress(&VERSION_4), "VERSION_4", kComputationalRoutine);
  }
  Chars<7> name, version;
  Chars<11> date;
  Chars<20> p, v, i, d;
  Chars<255> s;
  Chars<100> r;
  RTNVRS("VERSION_4", p, s, v, i, r, d);
  // The longer fields are cut to 7, 7 and 11 characters. The line then has 7 + 7 + 1 + 11 + 3 = 29
  // characters, which fits the 30 that OPEN00 provides.
  name = p.view();
  version = v.view();
  date = d.view();
  std::string text = "GRAMEK ";
  text.append(version.view()).append("/").append(date.view());
  text += name.trimmed() == "RAVUZED" ? "/SP" : "/DP";
  PadInto(TEXT, text);
}

// ---------------------------------------------------------------------------
// OPEN00

namespace {

// Reads element i counted from 1, as the callers count, and gives 0 outside the array. A caller's
// array shorter than its count is therefore treated as if it ended in zeros.
std::int64_t Entry(std::span<const std::int64_t> a, std::int64_t i) {
  return i >= 1 && i <= static_cast<std::int64_t>(a.size()) ? a[static_cast<std::size_t>(i - 1)] : 0;
}

// " NAME=" after an empty line and five blanks, then the values, twenty of
// width 6 a line, the first line indented five blanks.
void PrintArray(std::string_view label, std::span<const std::int64_t> a, std::int64_t count) {
  PrintEmptyLines(1);
  PrintIW(EngineLine().X(5).T(label));
  EngineLine line;
  line.X(5);
  int onLine = 0;
  for (std::int64_t i = 1; i <= count; ++i) {
    line.I(Entry(a, i), 6);
    if (++onLine == 20) {
      PrintIW(line);
      line = EngineLine();
      onLine = 0;
    }
  }
  // The last, partly filled line is printed here. With 25 values that is a line of 5; with 20
  // nothing is left over, and with none a blank line still appears.
  if (onLine > 0 || count <= 0) PrintIW(line);
}

// The counts are copies and the arrays are views of the caller's storage. Counts changed later in
// OPEN00 do not show here, which is why the failure report builds a new set.
struct StartArguments {
  std::int64_t NCDA, NMDF, NSF, NWR;
  std::span<const std::int64_t> MNWSR, MNWS, MCDFU, MMDFU, MSFU;
};

void PrintEntryTrace(const StartArguments& a) {
  PrintEmptyLines(1);
  PrintIW(EngineLine()
              .X(5)
              .T("ENTERING OPEN00 : NCDA=")
              .I(a.NCDA, 4)
              .T(" NMDF=")
              .I(a.NMDF, 4)
              .T(" NSF=")
              .I(a.NSF, 4)
              .T(" NWR=")
              .I(a.NWR, 5));
  if (a.NSF > 0) PrintArray(" MNWSR=", a.MNWSR, a.NSF);
  if (a.NMDF > 0) PrintArray(" MNWS=", a.MNWS, a.NMDF);
  if (a.NCDA > 0) PrintArray(" MCDFU=", a.MCDFU, 2);
  if (a.NMDF > 0) PrintArray(" MMDFU=", a.MMDFU, a.NMDF);
  if (a.NSF > 0) PrintArray(" MSFU=", a.MSFU, a.NSF);
}

void PrintLeaving() {
  PrintEmptyLines(1);
  PrintIW("     LEAVING OPEN00");
}

bool AnyPositive(std::span<const std::int64_t> a, std::int64_t count) {
  for (std::int64_t i = 1; i <= count; ++i) {
    if (Entry(a, i) > 0) return true;
  }
  return false;
}

// The code of the first rejected argument, 0 when all are accepted.
std::int64_t CheckArguments(StorageEngine& e, const StartArguments& a) {
  if (a.NCDA < 0 || a.NCDA > 200) return -2;
  if (a.NMDF < 0 || a.NMDF > kMaxMdFileCount) return -3;
  if (a.NSF < 0 || a.NSF > 25) return -4;
  const std::int64_t nwr = e.H(kHdNWR);
  // The buffer size matters only when a CD-file or an MD-file with a positive MNWS needs the pool.
  // It is read from the engine, because a.NWR may still be the caller's 0 that asks for the
  // present size.
  if ((a.NCDA > 0 || AnyPositive(a.MNWS, a.NMDF)) && !(nwr > 0 && nwr < e.H(kHdLENGT))) return -5;
  for (std::int64_t j = 1; j <= a.NSF; ++j) {
    const std::int64_t s = Entry(a.MNWSR, j);
    // A save file with record length s needs 2 x s + 111 integer work words. With NIWORK at
    // 1000000 the largest s accepted is 499944, which needs 999999.
    if (s <= 0 || 2 * s + 111 > e.P(kParNIWORK)) return -6;
  }
  if (a.NCDA > 0 && (Entry(a.MCDFU, 1) < 0 || Entry(a.MCDFU, 2) < 0)) return -8;
  // This uses the code of a bad NCDA again, since it is NCDA that is too small: units in MMDFU
  // call for an NCDA of at least 10.
  if (AnyPositive(a.MMDFU, a.NMDF) && a.NCDA < 10) return -2;
  return 0;
}

void PrintSpacing(const StorageEngine& e) {
  if (e.Switch(kParIPSWAL) >= 0) PrintIW("     ");
}

}  // namespace

// Starts the engine with the given files. NCDA, NSF and NWR are also results: the sign of NSF is
// removed and NWR returns the buffer size in use. IERR is 0 at the start, and a failure leaves
// either the code of the rejected argument or -1 for a step that failed. Steps already completed
// are not undone here.
void OPEN00(std::int64_t& NCDA, std::int64_t NMDF, std::int64_t& NSF, std::int64_t& NWR, std::span<std::int64_t> MNWSR,
            std::span<const std::int64_t> MNWS, std::span<const std::int64_t> MCDFU,
            std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MSFU) {
  StorageEngine& e = EngineState();
  e.IERR() = 0;
  Chars<30> version;
  VRSN00(version);
  bool restart = false;
  // A negative NSF asks for a restart with -NSF save files, so -3 means restart with 3. With NSF 0
  // a restart cannot be asked for.
  if (NSF < 0) {
    NSF = -NSF;
    restart = true;
  }
  if (e.Switch(kParIPSWAL) >= 0) {
    PrintIW("1    CONTROL INFORMATION FROM GRAMEK DATA HANDLING SYSTEM.");
    PrintIW(EngineLine().X(5).T(std::string(53, '*')));
    PrintEmptyLines(1);
    PrintIW(EngineLine("     Subroutine library version : ").T(version.view()));
  }
  const StartArguments args{NCDA, NMDF, NSF, NWR, MNWSR, MNWS, MCDFU, MMDFU, MSFU};
  if (e.Switch(kParIPSWAL) > 2) PrintEntryTrace(args);

  e.P(kParNCDA) = NCDA;
  e.P(kParRequestedMDF) = NMDF;
  e.P(kParRequestedSF) = NSF;
  // The counts of open files start at 0, before the arguments are checked, so a refused start does
  // not leave numbers from an earlier one. The requested counts are kept apart in the parameter
  // words above.
  e.H(kHdNMDF) = 0;
  e.H(kHdNSF) = 0;
  e.H(kHdNCDF) = 0;
  e.H(kHdNEXT) = 0;
  // A size of 1 or less means the present size, 1024 on a fresh engine, and the caller gets that
  // value back. Any larger one becomes the engine's size, before CheckArguments tests it.
  if (NWR <= 1) {
    NWR = e.H(kHdNWR);
  } else {
    e.H(kHdNWR) = NWR;
  }
  PrintSpacing(e);

  // Ends the start with one printed report, in which the arguments appear with their present
  // values whatever the trace switch says. The code replaces the flag of the step that failed, so
  // the caller sees -1 for all of the steps.
  auto fail = [&](std::int64_t code) {
    e.IERR() = code;
    PrintErrorReturn("OPEN00", code);
    PrintEntryTrace(StartArguments{NCDA, NMDF, NSF, NWR, MNWSR, MNWS, MCDFU, MMDFU, MSFU});
    if (e.Switch(kParIPSWAL) > 2) PrintLeaving();
  };

  if (const std::int64_t code = CheckArguments(e, args); code != 0) return fail(code);

  // One length per MD-file, handed to MDOP00 and later to the allocation step. It is sized even
  // when no file is asked for, because ALRE03 and ALOP03 receive it in that case too.
  std::vector<std::int64_t> maxLengths(static_cast<std::size_t>(NMDF > 0 ? NMDF : 0), 0);
  if (NMDF > 0) {
    std::int64_t nwr = e.H(kHdNWR);
    MDOP00(NMDF, nwr, MNWS, MMDFU, maxLengths);
    if (e.IERR() < 0) return fail(-1);
  }
  PrintSpacing(e);
  // The size is read back from the engine after the steps that receive it, so the caller's NWR
  // follows a change made there.
  NWR = e.H(kHdNWR);
  if (NSF > 0) {
    SAOP00(NSF, MNWSR, MSFU);
    if (e.IERR() < 0) return fail(-1);
    PrintSpacing(e);
  }
  if (NCDA > 0) {
    // The negative sign tells CDOP00 of the restart. The restart branch further down needs NCDA to
    // be positive again by then, as it stands under the test NCDA > 0.
    if (restart) NCDA = -NCDA;
    std::int64_t nwr = e.H(kHdNWR);
    CDOP00(NCDA, nwr, MCDFU);
    NWR = e.H(kHdNWR);
    if (e.IERR() < 0) return fail(-1);
  }
  // The buffer area is set up once the MD-files, save files and CD-file have been dealt with, and
  // before the allocation steps that follow. It runs even when there is no CD-file.
  BUOP01();
  if (e.IERR() < 0) return fail(-1);
  // Allocation needs both units of MCDFU. With either at 0 this step is skipped, though the
  // CD-file step above has run.
  if (NCDA > 0 && Entry(MCDFU, 1) > 0 && Entry(MCDFU, 2) > 0) {
    if (restart) {
      ALRE03(e.H(kHdNWR), MMDFU, maxLengths);
    } else {
      ALOP03(e.H(kHdNWR), MMDFU, maxLengths);
    }
    if (e.IERR() < 0) return fail(-1);
  }
  // This step belongs to a first start and is left out on a restart.
  if (NCDA > 0 && !restart) {
    ALHD03();
    if (e.IERR() < 0) return fail(-1);
    PrintSpacing(e);
  }
  if (e.Switch(kParIPSWAL) > 2) PrintLeaving();
}

// ---------------------------------------------------------------------------
// IDHS00

namespace {

// The kind decides how IDHS00 converts a value: kLogical words are stored as -1 or 0 and read as 1
// or 0, while the other two kinds pass through unchanged. What keeps the counts from being set is
// the settable field, not the kind.
enum class ParKind { kPlain, kLogical, kCount };

// IERR, IW, MAXSUB, NWORK, NIWORK, 13 trace switches, LENGT, NWR, the four
// counts, NWS, NIPRL, LENEXT, NBYIN, 3 logicals, IZERO, DIRTRA, FSAVE, NSPI
// and the five MEM words.
constexpr std::size_t kParameterNameCount = 40;

// One row of the name table. The word is reached through a function that takes the engine, so the
// rows hold no address inside the state and stay valid after a reset.
struct ParameterName {
  std::string_view name;
  std::int64_t& (*word)(StorageEngine&);
  ParKind kind;
  bool settable;
  void (*setLine)(StorageEngine&);  // nullptr: no line
};

// The lambda captures nothing, so it converts to the plain function pointer in ParameterName. It
// must return a reference, because IDHS00 writes through it when a parameter is set.
#define KORVEL_PAR(expr) [](StorageEngine& e) -> std::int64_t& { return expr; }

void LineFor(std::string_view text, std::int64_t value, int width) {
  PrintIW(EngineLine().X(5).T(text).I(value, width));
}

// The table is built on the first call and shared afterwards. A new parameter needs a row here and
// a higher kParameterNameCount. With the count raised but no row added, the spare row would have
// an empty name, which FindParameter does not match.
const std::array<ParameterName, kParameterNameCount>& ParameterNames() {
  static const std::array<ParameterName, kParameterNameCount> names = {{
      {"IERR", KORVEL_PAR(e.P(kParIERR)), ParKind::kPlain, true,
       [](StorageEngine& e) { LineFor("Error Flag:        IERR =", e.P(kParIERR), 3); }},
      {"IW", KORVEL_PAR(e.P(kParIW)), ParKind::kPlain, true,
       [](StorageEngine& e) { LineFor("Print unit:        IW     =", e.P(kParIW), 6); }},
      {"MAXSUB", KORVEL_PAR(e.P(kParMAXSUB)), ParKind::kPlain, true,
       [](StorageEngine& e) { LineFor("Submatrix size:    MAXSUB =", e.P(kParMAXSUB), 6); }},
      {"NWORK", KORVEL_PAR(e.P(kParNWORK)), ParKind::kPlain, true,
       [](StorageEngine& e) { LineFor("Real work area:    NWORK  =", e.P(kParNWORK), 8); }},
      {"NIWORK", KORVEL_PAR(e.P(kParNIWORK)), ParKind::kPlain, true,
       [](StorageEngine& e) { LineFor("Integer work area: NIWORK =", e.P(kParNIWORK), 8); }},
      {"IPSW01", KORVEL_PAR(e.P(kParIPSW01 + 0)), ParKind::kPlain, true, nullptr},
      {"IPSW02", KORVEL_PAR(e.P(kParIPSW01 + 1)), ParKind::kPlain, true, nullptr},
      {"IPSW03", KORVEL_PAR(e.P(kParIPSW01 + 2)), ParKind::kPlain, true, nullptr},
      {"IPSW04", KORVEL_PAR(e.P(kParIPSW01 + 3)), ParKind::kPlain, true, nullptr},
      {"IPSW05", KORVEL_PAR(e.P(kParIPSW01 + 4)), ParKind::kPlain, true, nullptr},
      {"IPSW06", KORVEL_PAR(e.P(kParIPSW01 + 5)), ParKind::kPlain, true, nullptr},
      {"IPSW07", KORVEL_PAR(e.P(kParIPSW01 + 6)), ParKind::kPlain, true, nullptr},
      {"IPSW08", KORVEL_PAR(e.P(kParIPSW01 + 7)), ParKind::kPlain, true, nullptr},
      {"IPSW09", KORVEL_PAR(e.P(kParIPSW01 + 8)), ParKind::kPlain, true, nullptr},
      {"IPSWCD", KORVEL_PAR(e.P(kParIPSWCD)), ParKind::kPlain, true, nullptr},
      {"IPSWMD", KORVEL_PAR(e.P(kParIPSWMD)), ParKind::kPlain, true, nullptr},
      {"IPSWAL", KORVEL_PAR(e.P(kParIPSWAL)), ParKind::kPlain, true, nullptr},
      {"IPSWSA", KORVEL_PAR(e.P(kParIPSWSA)), ParKind::kPlain, true, nullptr},
      {"LENGT", KORVEL_PAR(e.H(kHdLENGT)), ParKind::kPlain, true,
       [](StorageEngine& e) { LineFor("Buffer area:       LENGT  =", e.H(kHdLENGT), 12); }},
      {"NWR", KORVEL_PAR(e.H(kHdNWR)), ParKind::kPlain, true,
       [](StorageEngine& e) { LineFor("Buffer size:       NWR    =", e.H(kHdNWR), 6); }},
      {"NMDF", KORVEL_PAR(e.H(kHdNMDF)), ParKind::kCount, false, nullptr},
      {"NSF", KORVEL_PAR(e.H(kHdNSF)), ParKind::kCount, false, nullptr},
      {"NCDF", KORVEL_PAR(e.H(kHdNCDF)), ParKind::kCount, false, nullptr},
      {"NCDA", KORVEL_PAR(e.P(kParNCDA)), ParKind::kCount, false, nullptr},
      {"NWS", KORVEL_PAR(e.NWS), ParKind::kPlain, true, nullptr},
      {"NIPRL", KORVEL_PAR(e.NIPRL), ParKind::kPlain, true, nullptr},
      {"LENEXT", KORVEL_PAR(e.LENEXT), ParKind::kPlain, true,
       [](StorageEngine& e) {
         // A number takes 8 bytes and a gigabyte is 1073741824 bytes here, so LENEXT of 134217728
         // prints as 1.00 GB.
         const double gigabytes = static_cast<double>(e.LENEXT) * 8.0 / 1073741824.0;
         PrintIW(EngineLine().X(5).T("Extended buffer:   LENEXT =").I(e.LENEXT, 12).T(" Numbers")
                     .F(gigabytes, 8, 2).T(" GB"));
       }},
      {"NBYIN", KORVEL_PAR(e.NBYIN), ParKind::kPlain, true, nullptr},
      {"LMASY", KORVEL_PAR(e.LMASY), ParKind::kLogical, true, nullptr},
      {"LASY", KORVEL_PAR(e.LASY), ParKind::kLogical, true, nullptr},
      {"LZERO", KORVEL_PAR(e.LZERO), ParKind::kLogical, true,
       [](StorageEngine& e) {
         // The line for a set LZERO shows the value of IZERO at that moment. IZERO prints no line
         // of its own, so it has to be set before LZERO to appear here.
         if ((e.LZERO & 1) == 0) {
           LineFor("Files Not cleared: LZERO  =", 0, 8);
         } else {
           LineFor("Zeroing of files:  IZERO  =", e.IZERO, 6);
         }
       }},
      {"IZERO", KORVEL_PAR(e.IZERO), ParKind::kPlain, true, nullptr},
      {"DIRTRA", KORVEL_PAR(e.DIRTRA), ParKind::kPlain, true,
       [](StorageEngine& e) { LineFor("Direct transfer:   IDRTRA =", e.DIRTRA, 6); }},
      {"FSAVE", KORVEL_PAR(e.FSAVE), ParKind::kPlain, true, nullptr},
      {"NSPI", KORVEL_PAR(e.NSPI), ParKind::kPlain, true, nullptr},
      {"MEMA", KORVEL_PAR(e.MEMA), ParKind::kPlain, true, nullptr},
      {"MEMH", KORVEL_PAR(e.MEMH), ParKind::kPlain, true, nullptr},
      {"MEMR", KORVEL_PAR(e.MEMR), ParKind::kPlain, true, nullptr},
      {"MEMP", KORVEL_PAR(e.MEMP), ParKind::kPlain, true, nullptr},
      {"MEMV", KORVEL_PAR(e.MEMV), ParKind::kPlain, true, nullptr},
  }};
  return names;
}

#undef KORVEL_PAR

// Finds a name after trimming, by exact comparison, so lower-case letters do not match. An empty
// name is refused before the search, and the caller must handle the null result.
const ParameterName* FindParameter(std::string_view name) {
  const std::string_view wanted = PaddedTrim(name);
  if (wanted.empty()) return nullptr;
  for (const ParameterName& p : ParameterNames()) {
    if (p.name == wanted) return &p;
  }
  return nullptr;
}

void PrintIdhsTrace(std::string_view verb, std::string_view CPAR, std::int64_t IPAR, std::int64_t IOP) {
  PrintIW(EngineLine().X(5).T(verb).T(CPAR).T(" IPAR=").I(IPAR, 10).T(" IOP=").I(IOP, 4));
}

}  // namespace

std::int64_t EngineErrorFlag() { return EngineState().IERR(); }
void ClearEngineErrorFlag() { EngineState().IERR() = 0; }

// Sets (IOP 1) or reads (IOP 2) the parameter named CPAR. A refused name or option is only
// printed: IERR is not touched and IPAR keeps its value, so a caller that reads should give IPAR a
// sensible value first, as UpdateControl does with 0.
void IDHS00(std::string_view CPAR, std::int64_t& IPAR, std::int64_t IOP) {
  StorageEngine& e = EngineState();
  if (e.Switch(kParIPSWAL) > 2) {
    PrintEmptyLines(1);
    PrintIdhsTrace("Entering IDHS00: CPAR=", CPAR, IPAR, IOP);
  }
  const ParameterName* p = FindParameter(CPAR);
  if (IOP == 1) {
    if (p == nullptr || !p->settable) {
      PrintEmptyLines(1);
      PrintIW(EngineLine().X(5).T("Not allowed to change parameter: ").T(CPAR));
      PrintEmptyLines(2);
      PrintIW(" *** ERROR return from IDHS00 ***");
      return;
    }
    std::int64_t& word = p->word(e);
    if (p->kind == ParKind::kLogical) {
      if (IPAR != 0 && IPAR != 1) return;  // no change, no message
      // A logical is stored as -1, with all bits set, and the reading branch keeps only the lowest
      // bit. Setting 1 stores -1, and reading gives -1 & 1 = 1 again.
      word = IPAR == 1 ? -1 : 0;
    } else {
      // Only the word changes here and nothing is resized. A new NWORK, for example, takes effect
      // when EngineRealWorkArea is next called.
      word = IPAR;
    }
    // The line is printed after the store, because the row's function reads the value back from
    // the engine.
    if (p->setLine != nullptr) p->setLine(e);
  } else if (IOP == 2) {
    if (p == nullptr) {
      PrintEmptyLines(1);
      PrintIW(EngineLine().X(5).T("Parameter name not recognized :").T(CPAR));
      PrintEmptyLines(2);
      PrintIW(" *** ERROR return from IDHS00 ***");
      return;
    }
    const std::int64_t word = p->word(e);
    IPAR = p->kind == ParKind::kLogical ? (word & 1) : word;
  } else {
    PrintEmptyLines(1);
    PrintIW(EngineLine().X(5).T("Option value not recognized :").I(IOP, 10));
  }
  // The switch is read afresh, so setting IPSWAL itself from 0 to 3 prints this line without an
  // entering line before it. The early returns above skip it.
  if (e.Switch(kParIPSWAL) > 2) PrintIdhsTrace("Leaving IDHS00: CPAR=", CPAR, IPAR, IOP);
}

}  // namespace korvel
