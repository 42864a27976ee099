// The RUN record of a run: KVRREC, KVRMEM, KVRLST.
#include "fatigue/runrecord.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "frame/selection.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "modeldir/records.h"
#include "resfile/records/element_type.h"
#include "session/listfill.h"
#include "session/run_positions.h"
#include "session/transfer_model.h"

namespace korvel {
namespace {

// Entries appended to a run's element list per call of KVRLST. Get derives the number of blocks
// from the same size, so both uses must change together.
constexpr int kBlock = 5000;

// The order of the rows is fixed by use: row f is family f + 1, and that number selects positions
// in the run areas (the present flag at kFamilyPresent + f, the node order at kNodeOrder + 20 *
// f). Moving a row would change the meaning of saved areas. Families with fewer than 20 nodes
// leave the rest of their node order zero.
constexpr ElementFamily kFamilies[] = {
    {kSolidBrick20, "%HEXAHEDRONS_20", {1, 3, 5, 7, 13, 15, 17, 19, 2, 4, 6, 8, 14, 16, 18, 20, 9, 10, 11, 12}},
    {kSolidBrick8, "%HEXAHEDRONS", {1, 2, 3, 4, 5, 6, 7, 8}},
    {kThinShellQuad4, "%QUADS", {1, 2, 3, 4}},
    {kThinShellTriangle3, "%TRIANGLES", {1, 2, 3}},
    {kThickShellTriangle6, "%TRIANGLES_6", {1, 2, 3, 4, 5, 6}},
    {kThickShellQuad8, "%QUADS_8", {1, 3, 5, 7, 2, 4, 6, 8}},
    {kSolidPrism15, "%PENTAHEDRONS_15", {1, 3, 5, 10, 12, 14, 2, 4, 6, 11, 13, 15, 7, 8, 9}},
    {kSolidTetrahedron10, "%TETRAHEDRONS_10", {1, 3, 5, 10, 2, 4, 6, 7, 8, 9}},
    {kSolidPrism6, "%PENTAHEDRONS", {1, 2, 3, 4, 5, 6}},
    {kSolidTetrahedron4, "%TETRAHEDRONS", {1, 2, 3, 4}},
};

// Family number (1 to 10) of element type TYPE, 0 for none.
int FamilyOf(int type) {
  for (int f = 0; f < 10; ++f) {
    if (kFamilies[f].type == type) return f + 1;
  }
  return 0;
}

// Writes exactly LEN characters: a shorter text is filled with blanks, a longer one is cut.
// "HOTSPOT" with LEN 8 gets one trailing blank. A field that is not defined is skipped without a
// report.
void PutText(const YxField& f, int iarec, std::string_view text, int len) {
  if (!f.ok) return;
  std::vector<char> t(static_cast<std::size_t>(len), ' ');
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), t.size()), t.begin());
  int n = len;
  QBFC1(JPUT, f.tab, iarec, f.fld, t, n);
}
// TEXT keeps its former content when the field is not defined, so a caller that reuses a buffer
// must reset it first.
template <std::size_t N>
void GetText(const YxField& f, int iarec, Chars<N>& text) {
  if (!f.ok) return;
  int n = static_cast<int>(N);
  QBFC1(JGET, f.tab, iarec, f.fld, text.span(), n);
}
void PutInt(const YxField& f, int iarec, int32_t value) {
  if (f.ok) QBFI1(JPUT, f.tab, iarec, f.fld, value);
}
void PutReal(const YxField& f, int iarec, float value) {
  if (f.ok) QBFR1(JPUT, f.tab, iarec, f.fld, value);
}
void GetReal(const YxField& f, int iarec, float& value) {
  if (f.ok) QBFR1(JGET, f.tab, iarec, f.fld, value);
}

// Looks the field up for directory 2; the accessors that use the result rely on the
// ScopedDirectory opened in KVRREC, KVRMEM or KVRLST.
YxField F(std::string_view name) { return FatigueField(2, name); }

// Creates a new record on each call and does not look for an existing one of the same name; KVRUNC
// refuses duplicate names before the run gets here.
void Put(RunIdentification& run) {
  RunAreas& a = FatigueState().areas;
  const YxField nam = F("RUN.NAM"), irs = F("RUN.IRS");
  if (!nam.ok || !irs.ok) return;
  int count = 0;
  QBNREC(nam.tab, count);
  // Noted before the record is made, so that a failed creation still leaves the current count in
  // the areas; it is taken again once the record exists.
  a.I(runint::kRunCountLast) = count;
  // RUN.IRS gets its length when the record is created: at least 451 words, more only when the
  // size word exceeds 450. A size of 439 gives max(451, 440) = 451.
  const std::array<int32_t, 1> lengths{std::max(451, a.sizes[1] + 1)}, fields{irs.fld};
  int iarec = JNOADR, st = 0;
  QBNEWV(nam.tab, 1, lengths, fields, iarec, st);
  if (st != 0 || iarec < 1) return;
  // Must be set before KVRMEM runs, which takes the record for its element lists from this
  // position.
  a.I(runint::kRunRecord) = iarec;
  KvRunListsChanged();
  QBNREC(nam.tab, count);
  a.I(runint::kRunCountLast) = count;
  PutText(nam, iarec, run.name.view(), 8);
  PutText(F("RUN.TXT"), iarec, run.text.view(), 72);
  PutText(F("RUN.COD"), iarec, run.code.view(), 16);
  PutText(F("RUN.TYP"), iarec, run.ctype.view(), 16);
  PutText(F("RUN.LSN"), iarec, run.lset.view(), 16);
  PutReal(F("RUN.STR"), iarec, run.strmin);
  PutInt(F("RUN.KEY"), iarec, std::max(1, KvModel().sessionIndex));
  PutText(F("RUN.FCM"), iarec, run.method.view(), 20);
  if (const YxField wsp = F("RUN.WSP"); wsp.ok) {
    std::array<char, 80> texts{};
    // The four texts lie end to end in one buffer, text i at 20 * i, so each must supply a full 20
    // characters.
    for (int i = 0; i < 4; ++i) std::copy_n(run.wspec[static_cast<std::size_t>(i)].data(), 20, texts.data() + 20 * i);
    int n = 4, nch = 20;
    QBFCA1(JPUT, wsp.tab, iarec, wsp.fld, texts, 4, n, nch, 20);
  }
  PutInt(F("RUN.WBL"), iarec, a.I(runint::kWeibullPrint));
  PutReal(F("RUN.DFL"), iarec, run.dlife);
  PutText(F("RUN.CRS"), iarec, run.crsys.view(), 72);
  PutReal(F("RUN.FLV"), iarec, run.faillv);
  PutText(F("RUN.CHK"), iarec, a.T(runtxt::kRunKind), 8);
  PutText(F("RUN.FCP"), iarec, run.chkpos.view().substr(0, 8), 8);
  PutText(F("RUN.FCS"), iarec, a.T(runtxt::kShellSide), 8);
  if (a.I(runint::kProbabilityCount) > 0) {
    if (const YxField spe = F("RUN.SPE"); spe.ok) {
      int n = 5;
      // All five exponents are written whatever the count is; the span relies on the integers of
      // the areas being contiguous.
      QBFIA1(JPUT, spe.tab, iarec, spe.fld, std::span<int32_t>(&a.I(runint::kProbabilityExponents), 5), 5, n);
    }
  }
  int status = 0;
  // KVRMEM comes before the save because it fills the family tables, node orders and element
  // totals that KVRESV then stores with the record.
  KVRMEM(status);
  KVRESV("PUT", iarec);
}

void Get(RunIdentification& run) {
  FatigueEngineState& s = FatigueState();
  RunAreas& a = s.areas;
  const YxField nam = F("RUN.NAM");
  if (!nam.ok) return;
  int pos = 0, iarec = JNOADR;
  QBKCH1(nam.tab, nam.fld, run.name.view(), pos, iarec);
  // Set even when no run bears the name, so the position then holds no valid record number; RUN
  // and the other areas stay as they were.
  a.I(runint::kRunRecord) = iarec;
  if (iarec < 1) return;
  GetText(nam, iarec, run.name);
  GetText(F("RUN.TXT"), iarec, run.text);
  GetText(F("RUN.COD"), iarec, run.code);
  GetText(F("RUN.TYP"), iarec, run.ctype);
  GetText(F("RUN.LSN"), iarec, run.lset);
  GetReal(F("RUN.STR"), iarec, run.strmin);
  GetText(F("RUN.FCM"), iarec, run.method);
  if (const YxField wsp = F("RUN.WSP"); wsp.ok) {
    std::array<char, 80> texts{};
    texts.fill(' ');
    int n = 4, nch = 20;
    QBFCA1(JGET, wsp.tab, iarec, wsp.fld, texts, 4, n, nch, 20);
    for (int i = 0; i < 4; ++i) run.wspec[static_cast<std::size_t>(i)] = std::string_view(texts.data() + 20 * i, 20);
  }
  if (const YxField wbl = F("RUN.WBL"); wbl.ok) QBFI1(JGET, wbl.tab, iarec, wbl.fld, a.I(runint::kWeibullPrint));
  GetReal(F("RUN.DFL"), iarec, run.dlife);
  GetText(F("RUN.CRS"), iarec, run.crsys);
  GetReal(F("RUN.FLV"), iarec, run.faillv);
  Chars<8> text;
  GetText(F("RUN.CHK"), iarec, text);
  a.SetText(runtxt::kRunKind, text.view());
  Chars<8> fcp;
  GetText(F("RUN.FCP"), iarec, fcp);
  run.chkpos = fcp.view();
  // Reset before reuse: if RUN.FCS is not defined, the run kind read above would otherwise be
  // passed on as the shell side.
  text = "";
  GetText(F("RUN.FCS"), iarec, text);
  a.SetText(runtxt::kShellSide, text.view());

  // The element-family part of the saved areas.
  const YxField irz = F("RUN.IRZ"), irs = F("RUN.IRS"), trs = F("RUN.TRS");
  if (irz.ok && irs.ok && trs.ok) {
    std::array<int32_t, 4> sizes{};
    int n = 0;
    QBFIA1(JGET, irz.tab, iarec, irz.fld, sizes, 4, n);
    // The stored size words are limited to the arrays in memory, so that they cannot ask for more
    // than the areas hold.
    const int ints = std::clamp(sizes[0], 0, kRunInts);
    const int texts = std::clamp(sizes[3], 0, kRunTexts);
    std::vector<int32_t> words(static_cast<std::size_t>(std::max(ints, 1)), 0);
    if (ints > 0) QBFIA1(JGET, irs.tab, iarec, irs.fld, words, ints, n);
    std::string slots(static_cast<std::size_t>(std::max(texts, 1) * kRunTextWidth), ' ');
    int nch = 0;
    if (texts > 0) QBFCA1(JGET, trs.tab, iarec, trs.fld, slots, texts, n, nch, kRunTextWidth);
    // Positions past the stored length read as 0, which clears the family words a shorter record
    // lacks. The family names below differ: those past the stored texts keep their value in
    // memory.
    auto word = [&](int p) { return p <= ints ? words[static_cast<std::size_t>(p - 1)] : 0; };
    for (int p = runint::kFamilyCount; p <= 96; ++p) a.I(p) = word(p);
    for (int p = runint::kFamilyCounts; p < runint::kFamilyCounts + 10; ++p) a.I(p) = word(p);
    for (int p = runtxt::kFamilyNames; p < runtxt::kFamilyNames + 10 && p <= texts; ++p) {
      a.SetText(p, std::string_view(slots).substr(static_cast<std::size_t>((p - 1) * kRunTextWidth), 20));
    }
  }
  // The long-term switches follow the stored probability exponents.
  if (a.L(runlog::kLongTerm)) {
    // Works on the count and exponents already in the areas. No count switches both long-term
    // flags off. Otherwise the count shrinks to the leading positive exponents, five at most:
    // count 4 with exponents 8, 6, 0, 4 becomes 2. If the first exponent is not positive, the
    // count stays.
    int& count = a.I(runint::kProbabilityCount);
    if (count <= 0) {
      count = 0;
      a.L(runlog::kLongTerm) = false;
      a.L(runlog::kLongTermCompanion) = false;
    } else {
      if (a.I(runint::kProbabilityExponents) > 0) {
        int leading = 0;
        while (leading < std::min(count, 5) && a.I(runint::kProbabilityExponents + leading) > 0) ++leading;
        count = leading;
      }
      a.L(runlog::kLongTermCompanion) = true;
    }
  }
  const YxField mem = F("RUN.MEM"), hot = F("RUN.HOT");
  int n = 0;
  if (mem.ok) KVNREC(mem.tab, iarec, mem.fld, n);
  a.I(runint::kElementsInRun) = std::max(n, 0);
  // Rounds up to whole blocks: 5000 elements give 1, 5001 give 2, and an empty list gives 0.
  a.I(runint::kBlocks) = n > 0 ? (n - 1) / kBlock + 1 : 0;
  // For a hot-spot run the block count is taken from the hot-spot list and replaces the one just
  // set from the elements.
  if (PaddedTrim(a.T(runtxt::kRunKind)) == "HOTSPOT") {
    n = 0;
    if (hot.ok) KVNREC(hot.tab, iarec, hot.fld, n);
    a.I(runint::kHotSpotsInRun) = std::max(n, 0);
    a.I(runint::kBlocks) = n > 0 ? (n - 1) / kBlock + 1 : 0;
  }
}

}  // namespace

std::span<const ElementFamily> ElementFamilies() { return kFamilies; }

// Only "PUT" in capitals, trailing blanks aside, writes; any other MODE, "Put" included, reads.
void KVRREC(std::string_view MODE, RunIdentification& RUN) {
  ScopedDirectory dir(2);
  if (!dir.ok()) return;
  if (PaddedTrim(MODE) == "PUT") {
    Put(RUN);
  } else {
    Get(RUN);
  }
}

// Goes through the current element selection once to find the families, then once more for each
// family listed, so RUN.MEM holds the elements grouped by family. The family counts tell where one
// group ends and the next begins.
void KVRMEM(int& STATUS) {
  STATUS = 0;
  ScopedDirectory dir(2);
  RunAreas& a = FatigueState().areas;
  const YxField typ = F("MEM.TYP");
  if (!dir.ok() || !typ.ok) return;
  int records = 0;
  QBNREC(typ.tab, records);
  if (records < 1) return;
  for (int f = 0; f < 10; ++f) {
    a.L(runlog::kFamilyPresent + f) = false;
    for (int k = 0; k < 20; ++k) {
      a.I(runint::kNodeOrder + 20 * f + k) = kFamilies[f].nodeOrder[static_cast<std::size_t>(k)];
    }
  }
  a.L(runlog::kShells) = false;
  auto elementType = [&](int iarec) {
    int32_t type = 0;
    QBFI1(JGET, typ.tab, iarec, typ.fld, type);
    return type;
  };
  int st = 0;
  YSMREL();
  YSMLST("        ", st);
  if (st >= 0) {
    for (int iarec = 0;;) {
      YSMKEY(iarec);
      if (iarec < 0) break;
      const int type = elementType(iarec);
      const int family = FamilyOf(type);
      // Elements of a type outside the table are passed over; the second pass matches listed types
      // only, so they enter neither RUN.MEM nor the totals.
      if (family == 0) continue;
      a.L(runlog::kFamilyPresent + family - 1) = true;
      a.I(runint::kFamilyTypes + family - 1) = type;
      a.I(runint::kTypeFamily + type - 1) = family;
      if (type == kThinShellQuad4 || type == kThinShellTriangle3 || type == kThickShellTriangle6 ||
          type == kThickShellQuad8)
        a.L(runlog::kShells) = true;
    }
  }
  YSMREL();
  int nfam = 0;
  for (int f = 0; f < 10; ++f) {
    a.I(runint::kFamiliesPresentTypes + f) = 0;
    a.I(runint::kFamilyNumbers + f) = 0;
    a.I(runint::kFamilyCounts + f) = 0;
  }
  for (int f = 0; f < 10; ++f) {
    if (a.I(runint::kFamilyTypes + f) <= 0) continue;
    // From here the tables are packed by slot, not by family: with types noted for families 3 and
    // 4 only, slots 0 and 1 hold the family numbers 3 and 4.
    a.I(runint::kFamiliesPresentTypes + nfam) = a.I(runint::kFamilyTypes + f);
    a.I(runint::kFamilyNumbers + nfam) = f + 1;
    a.SetText(runtxt::kFamilyNames + nfam, kFamilies[f].name);
    ++nfam;
  }
  a.I(runint::kFamilyCount) = nfam;
  int total = 0;
  const int run = a.I(runint::kRunRecord);
  std::vector<int32_t> buffer;
  buffer.reserve(kBlock);
  for (int k = 0; k < nfam; ++k) {
    const int type = a.I(runint::kFamiliesPresentTypes + k);
    int count = 0;
    YSMLST("        ", st);
    if (st >= 0) {
      for (int iarec = 0;;) {
        YSMKEY(iarec);
        if (iarec < 0) break;
        if (elementType(iarec) != type) continue;
        ++count;
        ++total;
        buffer.push_back(iarec);
        // The buffer runs on across families, so a block may hold the end of one and the start of
        // the next. With 7000 quads and 1000 triangles, 5000 are written here and the remaining
        // 3000 after the loop.
        if (static_cast<int>(buffer.size()) == kBlock) {
          KVRLST("MEM", run, buffer, kBlock);
          buffer.clear();
        }
      }
    }
    YSMREL();
    a.I(runint::kFamilyCounts + k) = count;
  }
  if (!buffer.empty()) KVRLST("MEM", run, buffer, static_cast<int>(buffer.size()));
  a.I(runint::kTotalElements) = total;
  a.I(runint::kElementsInRun) = total;
}

// Only the first three characters of KIND count. An unknown kind, an empty list or an invalid
// record number is ignored without a report.
void KVRLST(std::string_view KIND, int IAREC, std::span<const int32_t> LIST, int N) {
  const std::string_view kind = KIND.substr(0, std::min<std::size_t>(3, KIND.size()));
  const char* field = kind == "RES"   ? "RUN.RES"
                      : kind == "MEM" ? "RUN.MEM"
                      : kind == "HOT" ? "RUN.HOT"
                      : kind == "LCS" ? "RUN.LCS"
                                      : nullptr;
  if (field == nullptr || N < 1 || IAREC < 1) return;
  ScopedDirectory dir(2);
  const YxField f = F(field);
  if (!dir.ok() || !f.ok) return;
  // N is limited to the length of LIST, so a count that is too large does not read past its end.
  std::vector<int32_t> values(LIST.begin(), LIST.begin() + std::min<std::ptrdiff_t>(N, std::ssize(LIST)));
  int n = static_cast<int>(values.size());
  // Appends to what the field already holds, which lets KVRMEM write block by block; a second call
  // with the same list would store its entries twice.
  DEDYIA(JAPP, f.tab, IAREC, f.fld, 0, n, values);
}

}  // namespace korvel
