// The results file set: OPEN73 opens an MD-file and defines it, FDEF73
// defines the input and the output among the ten file slots (walking a
// direct-access file's control sections to see whether it holds results),
// CLOS73 releases the data groups and closes the set.
//
// Control sections of an MD-file, from single 1: a name text item, then a
// length word N counting itself and the words after it; the next section
// starts after the text item and the N words. GRAMEK gives the integer
// width, IEXT links on, RESULTS marks a results database, IEND ends.
#include <algorithm>
#include <array>
#include <string>

#include "foundation/text/chars.h"
#include "foundation/utility/paths_text.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "resfile/records/generation.h"
#include "resfile/records/records.h"
#include "resfile/records/sections.h"
#include "resfile/records/toolkit.h"
#include "resfile/records/writer_internal.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr std::int32_t kNoResults = kRecNoResultsDatabase;
constexpr std::int32_t kNoSlot = kRecUntextedFault;

bool KindIs(std::string_view kind, std::string_view wanted) { return PaddedTrim(kind) == wanted; }

std::string UnitWords(std::string_view kind, std::int64_t number) {
  return EngineLine().T(kind).T(" on unit").I(number, 4).str();
}

void SetUpDataGroups(RecordLayerState& s) {
  s.NGROUP = 0;
  s.IORDEF = 1;
  s.ForgetLookups();
  s.spareName = "";
  const std::int64_t ncda = EngineState().cdArrays;
  if (ncda < 50) {
    s.IPTCDA = 7;
    s.NSCRCD = 2;
    s.ISCRCD[1] = 8;
    s.ISCRCD[2] = 9;
  } else {
    s.IPTCDA = 45;
    s.NSCRCD = 5;
    for (int i = 1; i <= 5; ++i) s.ISCRCD[static_cast<std::size_t>(i)] = 45 + i;
  }
  for (auto& d : s.ISCRDG) d = 0;
}

void EmptyLine(std::int64_t file) { PrintIW(EngineLine("     MD-file:").I(file, 5).T(" is empty.")); }

// Walks the control sections of MD-file FILE. On the input side the result
// is 0 (a results database) or +kRecNoResultsDatabase; the output side only traces.
std::int32_t WalkControlSections(std::int64_t file, bool inputSide) {
  RecordLayerState& s = RecordsState();
  StorageEngine& e = EngineState();
  std::int64_t width = 1;
  std::int64_t address = 1;
  for (std::int64_t count = 0; count < kMaxSections; ++count) {
    ControlSection section;
    if (!ReadControlSection(file, address, section) || section.N <= 0 || section.N > 100) {
      e.IERR() = 0;
      if (!inputSide) return 0;
      if (s.IPRSW > 0) EmptyLine(file);
      return kNoResults;
    }
    const std::string_view name = section.name.trimmed();
    if (name == "GRAMEK") {
      width = section.IntegerWidth();
      if (file >= 1 && file <= kMaxMdFiles) s.declaredWidth[static_cast<std::size_t>(file)] = width;
    } else if (name == "SCRATCH" || name == "ALLOCATE" || (inputSide && (name == "FILENAME" || name == "EXTEND"))) {
      // passed
    } else if (name == "IEXT") {
      address = section.Link(width);
      if (address < 1) break;
      continue;
    } else if (name == "RESULTS") {
      if (s.IPRSW > 0) PrintIW(EngineLine("     MD-file:").I(file, 5).T(" is direct access Results file."));
      return 0;
    } else if (name == "IEND" && inputSide) {
      if (s.IPRSW > 0) EmptyLine(file);
      return kNoResults;
    } else {
      break;
    }
    address = section.Next();
  }
  e.IERR() = 0;
  if (!inputSide) return 0;
  if (s.IPRSW > 0) EmptyLine(file);
  return kNoResults;
}

void Register(FileSlot& slot, std::int64_t number, std::string_view kind) {
  slot.IFILE = number;
  slot.FTYPE = kind;
  slot.PNDTYP = "";
}

void Release(FileSlot& slot) {
  // A released slot starts afresh: nothing pending, no width or record size.
  slot = FileSlot();
}

// Searches the slots for KIND and |NUMBER|; `freeSlot` receives the first free one.
std::int64_t FindSlot(std::string_view kind, std::int64_t number, std::int64_t& freeSlot) {
  RecordLayerState& s = RecordsState();
  freeSlot = 0;
  const std::int64_t wanted = number < 0 ? -number : number;
  for (std::int64_t i = 1; i <= kFileSlots; ++i) {
    FileSlot& slot = s.Slot(i);
    if (slot.IFILE == wanted && KindIs(slot.FTYPE.view(), PaddedTrim(kind)) && !slot.IsFree()) return i;
    if (freeSlot == 0 && slot.IsFree()) freeSlot = i;
  }
  return 0;
}

// Completes the temporary tables before the current output is read as input.
std::int32_t CompleteTemporaryTables(std::int64_t infile, std::int64_t oufile) {
  RecordLayerState& s = RecordsState();
  if (s.completeTable == nullptr) return 0;
  std::int32_t status = 0;
  for (std::int64_t k = 1; k <= s.NSCRCD; ++k) {
    if (s.ISCRCD[static_cast<std::size_t>(k)] <= 0 && s.ISCRDG[static_cast<std::size_t>(k)] > 0) {
      status = s.completeTable(s.Name(DescriptorSlot(s.ISCRDG[static_cast<std::size_t>(k)])).view());
    }
  }
  for (std::int64_t i = 1; i <= s.NGROUP; ++i) {
    const std::int64_t f = s.S(i, kIFTAB);
    if ((f == infile || f == oufile) && s.S(i, kNWALL) < 0) status = s.completeTable(s.Name(i).view());
  }
  return status;
}

void TraceDefinition(std::string_view side, std::string_view kind, std::int64_t number, bool direct) {
  if (direct) {
    PrintIW(EngineLine("     ").T(side).T(" result file is ").T(kind).T(" MD-file").I(number, 4));
  } else {
    PrintIW(EngineLine("     ").T(side).T(" result file is ").T(UnitWords(kind, number)));
  }
}

// The input side of FDEF73; false when the output side is not to be handled.
bool DefineInput(std::int32_t& INFILE, std::string_view kind, std::int64_t oufile, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  NoteRecordLayerChange();
  if (s.IINP > 0 && KindIs(s.Slot(s.IINP).FTYPE.view(), kind) && s.Slot(s.IINP).IFILE == INFILE) return true;
  std::int64_t freeSlot = 0;
  const std::int64_t found = FindSlot(kind, INFILE, freeSlot);
  std::int64_t slot = found;
  if (found > 0) {
    if (INFILE < 0) {
      Release(s.Slot(found));
      if (s.IOUT == found) s.IOUT = 0;
      s.IINP = 0;
      return true;
    }
    s.IINP = found;
  } else {
    if (freeSlot == 0) {
      if (s.IPRSW > 0) EmptyLine(INFILE);
      IERR = kNoSlot;
      return false;
    }
    if (kind == "FORMATTED" || kind == "UNFORMATTED") {
      s.IINP = freeSlot;
      if (s.IPRSW > 0) TraceDefinition("Input ", kind, INFILE, false);
    } else if (kind == "GRAMEK") {
      s.IINP = freeSlot;
      if (s.IPTCDA == 0) SetUpDataGroups(s);
      IERR = WalkControlSections(INFILE, true);
      if (s.IPRSW > 0) TraceDefinition("Input ", kind, INFILE, true);
    } else if (kind == "DEFAULT") {
      return true;
    } else if (kind == "CURRENT") {
      INFILE = static_cast<std::int32_t>(InputFile());
      return true;
    } else {
      // Any other kind leaves the set without an input. A direct-access slot
      // stays registered (its file open) until CLOS73 closes it; a slot of
      // another kind is released.
      if (s.IINP > 0 && !KindIs(s.Slot(s.IINP).FTYPE.view(), "GRAMEK") && s.IINP != s.IOUT) {
        Release(s.Slot(s.IINP));
      }
      s.IINP = 0;
      return true;
    }
    slot = freeSlot;
    Register(s.Slot(slot), INFILE, kind);
  }
  if (s.IOUT > 0 && KindIs(s.Slot(s.IOUT).FTYPE.view(), kind) && s.Slot(s.IOUT).IFILE == INFILE) {
    const std::int32_t status = CompleteTemporaryTables(INFILE, oufile);
    if (s.completeTable != nullptr) IERR = status;
  }
  return true;
}

void DefineOutput(std::int32_t& OUFILE, std::string_view kind, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  NoteRecordLayerChange();
  if (s.IOUT > 0 && KindIs(s.Slot(s.IOUT).FTYPE.view(), kind) && s.Slot(s.IOUT).IFILE == OUFILE) return;
  std::int64_t freeSlot = 0;
  const std::int64_t found = FindSlot(kind, OUFILE, freeSlot);
  if (found > 0 && OUFILE >= 0) {
    s.IOUT = found;
    return;
  }
  if (found > 0) {
    // A negative number releases that file's slot, which is then free.
    Release(s.Slot(found));
    if (s.IINP == found) s.IINP = 0;
    s.IOUT = 0;
    return;
  }
  if (freeSlot == 0) {
    if (s.IPRSW > 0) EmptyLine(OUFILE);
    IERR = kNoSlot;
    return;
  }
  if (kind == "FORMATTED") {
    if (s.IPRSW > 0) TraceDefinition("Output", kind, OUFILE, false);
  } else if (kind == "UNFORMATTED") {
    s.Slot(freeSlot).IRECSZ = 1024;
    if (s.IPRSW > 0) TraceDefinition("Output", kind, OUFILE, false);
  } else if (kind == "GRAMEK") {
    if (s.IPTCDA == 0) SetUpDataGroups(s);
    WalkControlSections(OUFILE, false);
    if (s.IPRSW > 0) TraceDefinition("Output", kind, OUFILE, true);
  } else if (kind == "DEFAULT") {
    return;
  } else if (kind == "CURRENT") {
    OUFILE = static_cast<std::int32_t>(OutputFile());
    return;
  } else {
    if (s.IOUT > 0 && !KindIs(s.Slot(s.IOUT).FTYPE.view(), "GRAMEK") && s.IOUT != s.IINP) {
      Release(s.Slot(s.IOUT));
    }
    s.IOUT = 0;
    return;
  }
  Register(s.Slot(freeSlot), OUFILE, kind);
  s.IOUT = freeSlot;
  if (kind == "UNFORMATTED") StartUnformattedOutput(freeSlot);
}

// Drops the slots of MD-file NUMBER and every descriptor of it, so that a
// new file opened on the number starts with nothing of the old one.
void ForgetMdFile(std::int64_t number) {
  RecordLayerState& s = RecordsState();
  NoteRecordLayerChange();
  for (std::int64_t i = 1; i <= kFileSlots; ++i) {
    FileSlot& slot = s.Slot(i);
    if (slot.IFILE != number || !KindIs(slot.FTYPE.view(), "GRAMEK")) continue;
    Release(slot);
    if (s.IINP == i) s.IINP = 0;
    if (s.IOUT == i) s.IOUT = 0;
  }
  if (number >= 1 && number <= kMaxMdFiles) s.declaredWidth[static_cast<std::size_t>(number)] = 0;
  for (std::int64_t i = s.NGROUP; i >= 1; --i) {
    if (s.S(i, kIFTAB) == number && !s.Name(i).trimmed().empty()) s.ClearSlot(i);
    if (i == s.NGROUP && s.Name(i).trimmed().empty() && s.S(i, kIFTAB) == 0) --s.NGROUP;
  }
  s.ForgetLookups();
}

}  // namespace

void FDEF73(std::int32_t& INFILE, std::string_view INTYPE, std::int32_t& OUFILE, std::string_view OUTYPE,
            std::int32_t IPRINT, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  IERR = 0;
  s.IPRSW = IPRINT;
  const std::string_view inKind = PaddedTrim(INTYPE);
  const std::string_view outKind = PaddedTrim(OUTYPE);
  if (s.IPRSW > 2) {
    PrintIW(EngineLine("     Maintenance file unit").I(EngineState().IW(), 4).T(" Printswitch").I(s.IPRSW, 4));
    PrintIW(EngineLine("     Input  result file is ").T(UnitWords(inKind, INFILE)));
    PrintIW(EngineLine("     Output result file is ").T(UnitWords(outKind, OUFILE)));
  }
  if (!DefineInput(INFILE, inKind, OUFILE, IERR)) return;
  std::int32_t outStatus = 0;
  DefineOutput(OUFILE, outKind, outStatus);
  if (outStatus != 0) IERR = outStatus;
}

void OPEN73(std::int32_t MDFNO, std::string_view PREFIX, std::string_view NAME, std::string_view EXT,
            std::span<char> STATUS) {
  RecordLayerState& s = RecordsState();
  NoteRecordLayerChange();
  StorageEngine& e = EngineState();
  Chars<512> fileName;
  CONCA3(PREFIX, NAME, EXT, fileName.span());
  auto errorLines = [&] {
    PrintIW(" Error from OPEN73: Could not open file.");
    PrintIW(EngineLine(" File name: ").T(fileName.trimmed()));
  };
  if (MDFNO < 1 || MDFNO > s.mdFileCount) {
    errorLines();
    PrintIW(EngineLine(" Illegal MD-file number=").I(MDFNO, 5));
    PadInto(STATUS, "ERROR");
    return;
  }
  CloseMdFile(MDFNO);
  if (e.IERR() > 0) e.IERR() = 0;
  ForgetMdFile(MDFNO);
  Chars<7> kept(std::string_view(STATUS.data(), STATUS.size()));
  const bool existing = kept.trimmed() == "OLD" || kept.trimmed() == "READ";
  Chars<20> status(kept.view());
  std::int64_t nws = 1;
  MAOP02(MDFNO, nws, s.mdFileUnits[static_cast<std::size_t>(MDFNO)], fileName.span(), status.span());
  if (e.IERR() < 0) {
    PadInto(STATUS, "ERROR");
    errorLines();
    e.IERR() = 0;
    return;
  }
  if (existing && status.trimmed() == "EMPTY") {
    PrintIW(" Warning from OPEN73: Old file is empty.");
    PrintIW(EngineLine(" File name: ").T(fileName.trimmed()));
  }
  std::int32_t ierr = 0;
  std::int32_t input = existing ? MDFNO : 0;
  std::int32_t output = existing ? 0 : MDFNO;
  if (existing) {
    FDEF73(input, "GRAMEK", output, "DEFAULT", 0, ierr);
    PadInto(STATUS, "RESULTS");
  } else {
    FDEF73(input, "DEFAULT", output, "GRAMEK", 0, ierr);
    PadInto(STATUS, status.view());
  }
  if (ierr < 0) {
    PadInto(STATUS, "ERROR");
    errorLines();
  }
}

void CLOS73(std::int32_t ISTOP, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  NoteRecordLayerChange();
  IERR = 0;
  if (KindIs(InputKind(), "GRAMEK") || KindIs(OutputKind(), "GRAMEK")) {
    if (s.releaseChunks != nullptr) IERR = s.releaseChunks();
    // Growing tables of a direct-access output are completed onto it first,
    // so that their records can be found when the file is read again.
    if (s.completeTable != nullptr && KindIs(OutputKind(), "GRAMEK")) {
      for (std::int64_t i = 1; i <= s.NGROUP; ++i) {
        if (s.S(i, kNWALL) < 0 && s.S(i, kIATAB) > 0 && s.S(i, kIFTAB) == OutputFile()) {
          s.completeTable(s.Name(i).view());
        }
      }
    }
    while (s.NGROUP > 0) {
      const std::int64_t i = s.NGROUP;
      if (s.IPRSW > 2) {
        PrintIW(EngineLine("     CLOS73, Release of data group, IDGR: ")
                    .T(s.Name(i).view())
                    .I(s.S(i, kNRTAB) % 10, 8)
                    .I(DescriptorIndex(i), 8)
                    .I(s.S(i, kNWALL), 8));
      }
      if (s.S(i, kNWALL) < 0 && s.S(i, kIATAB) > 0) {
        for (std::int64_t k = 1; k <= s.NSCRCD; ++k) {
          if (s.ISCRCD[static_cast<std::size_t>(k)] == -s.S(i, kIATAB)) {
            s.ISCRCD[static_cast<std::size_t>(k)] = s.S(i, kIATAB);
            s.ISCRDG[static_cast<std::size_t>(k)] = 0;
          }
        }
        if (s.releaseScratch != nullptr) IERR = s.releaseScratch(s.S(i, kIATAB));
        if (IERR < 0) {
          IERR = -kRecScratchNotLocated;
          PrintIW(EngineLine(" *** ERROR CLOS73, FLAG=").I(IERR, 6).T(" Scratch array not located."));
          return;
        }
      }
      s.ClearSlot(i);
      --s.NGROUP;
      s.ForgetLookups();
    }
  }
  // Every direct-access slot is closed (once per MD-file) and freed.
  for (std::int64_t i = 1; i <= kFileSlots; ++i) {
    FileSlot& slot = s.Slot(i);
    if (!KindIs(slot.FTYPE.view(), "GRAMEK")) continue;
    const std::int64_t number = slot.IFILE;
    CloseMdFile(number);
    for (std::int64_t j = i; j <= kFileSlots; ++j) {
      if (s.Slot(j).IFILE == number && KindIs(s.Slot(j).FTYPE.view(), "GRAMEK")) Release(s.Slot(j));
    }
  }
  if (s.IINP > 0 && s.Slot(s.IINP).IsFree()) s.IINP = 0;
  if (s.IOUT > 0 && s.Slot(s.IOUT).IsFree()) s.IOUT = 0;
  if (IERR < 0) {
    IERR = -kRecCloseFailed;
    PrintIW(EngineLine(" *** ERROR CLOS73, FLAG=").I(IERR, 6).T(" Error closing result file."));
    return;
  }
  for (std::int64_t side : {s.IOUT, s.IINP}) {
    if (side <= 0) continue;
    if (!KindIs(s.Slot(side).FTYPE.view(), "FORMATTED") && !KindIs(s.Slot(side).FTYPE.view(), "UNFORMATTED")) continue;
    UnitClose(static_cast<std::int32_t>(s.Slot(side).IFILE));
    Release(s.Slot(side));
    if (s.IINP == side) s.IINP = 0;
    if (s.IOUT == side) s.IOUT = 0;
  }
  if (ISTOP < 0) {
    // The run ends under the toolkit's name, from its version texts.
    PRGEND(ToolkitVersionTexts().name.trimmed());
  }
}

}  // namespace korvel
