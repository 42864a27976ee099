// Definitions of the frame-structure module's tables, the load-set store and
// the shared check-position records.
#include "frame/tables.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

// Holds the field layouts of seven database tables, creates each table from its layout, and writes
// load-set records and the two shared check-position records. The layouts are wrapped in table
// definitions that both the definers and the accessors use, so the two cannot differ. Define turns
// one definition into a table of the current directory. YXPLST and YxSposRecords do not use the
// layouts directly: they resolve fields by name when called, so the table must already be defined,
// and without it they return with nothing stored.
constexpr YxFieldDef kRifFields[] = {
    {"RIF.IDX", JIKEY, 0, 0, "Results file index (JIKEY)"},
    {"RIF.LSN", JCKEY, 16, 0, "Loadset name (JCKEY)"},
    {"RIF.PRF", JCVAF, 80, 0, "Results Interface File prefix (JCVAF)"},
    {"RIF.NAM", JCVAF, 80, 0, "Results Interface File name (JCVAF)"},
    {"RIF.DAT", JCVAF, 72, 0, "Results Interface File date (JCVAF)"},
};

// LST.REC is the one field of a dynamic kind here. Define therefore creates it through QBFLDY, and
// YXPLST fills it through DEDYIA and not through the calls for plain fields. Changing its kind
// means changing both places.
constexpr YxFieldDef kLstFields[] = {
    {"LST.NAM", JCKEY, 16, 0, "Loadset name (JCKEY)"},
    {"LST.TXT", JCVAF, 72, 0, "Loadset text (JCVAF)"},
    {"LST.TYP", JIVAR, 0, 0, "Loadset type (JIVAR)"},
    {"LST.CMP", JIVAR, 0, 0, "Loadset complex flag (JIVAR)"},
    {"LST.REC", JIARD, 0, 0, "Record addresses of loadcases within loadset JIARV"},
    {"LST.USE", JIVAR, 0, 0, "Loadset usability flag (JIVAR)"},
    {"LST.UTS", JIVAR, 0, 0, "Loadset units (JIVAR)"},
};

constexpr YxFieldDef kResFields[] = {
    {"RES.NAM", JCKEY, 8, 0, "Loadcase name (JCKEY)"},
    {"RES.TXT", JCVAF, 72, 0, "Loadcase text (JCVAF)"},
    {"RES.RIF", JIVAR, 0, 0, "Results Interface File Index (JIVAR)"},
    {"RES.IRS", JIKEY, 0, 0, "VANTO Internal loadcase number (JIKEY)"},
    {"RES.CAL", JIVAR, 0, 0, "Loadcase type (JIVAR)"},
    {"RES.CPX", JIVAR, 0, 0, "Loadcase complex flag (JIVAR)"},
    {"RES.TAG", JIVAR, 0, 0, "Loadcase tag (JIVAR)"},
    {"RES.LIM", JCVAF, 6, 0, "Loadcase factors name (JCVAF)"},
    {"RES.FAC", JRVAR, 0, 0, "Loadcase factor (JRVAR)"},
    {"RES.ATR", JIARV, 0, 0, "Loadcase attributes (JIARV)"},
    {"RES.IDR", JIARV, 0, 0, "Loadcase attribute Identifications (JIARV)"},
    {"RES.REF", JRARV, 0, 0, "Loadcase attribute reference values (JRARV)"},
    {"RES.CNB", JIVAR, 0, 0, "Combination: Number of basic loadcases (JIVAR)"},
    {"RES.CNM", JIARD, 0, 0, "Combination: Basic loadcase names"},
    {"RES.CFC", JRARD, 0, 0, "Combination: Basic loadcase factors"},
    {"RES.CPH", JRARD, 0, 0, "Combination: Basic loadcase phase angles"},
};

constexpr YxFieldDef kMatFields[] = {
    {"MAT.NAM", JCKEY, 8, 0, "Material name (JCKEY)"},
    {"MAT.IDX", JIKEY, 0, 0, "Material index (JIKEY)"},
    {"MAT.TXT", JCVAF, 72, 0, "Material text (JCVAF)"},
    {"MAT.TYP", JCVAF, 72, 0, "Material type (JCVAF)"},
    {"MAT.PRO", JRARV, 0, 0, "Material properties (JRARV)"},
    {"MAT.VIS", JIVAR, 0, 0, "Material visibility (JIVAR)"},
    {"MAT.KEY", JIVAR, 0, 0, "Material session index (JIVAR)"},
    {"MAT.UTS", JIVAR, 0, 0, "Material units index (JIVAR)"},
};

// The fourth column is set only for arrays of fixed length: 3 coordinates, 6 boundary conditions
// and 2 entries for each chord pair. The lists of connected members vary from joint to joint and
// keep 0 there.
constexpr YxFieldDef kJntFields[] = {
    {"JNT.NAM", JCKEY, 8, 0, "Joint external name (JCKEY)"},
    {"JNT.INT", JIKEY, 0, 0, "Joint internal number (JIKEY)"},
    {"JNT.TXT", JCVAF, 72, 0, "Joint text (JCVAF)"},
    {"JNT.TYP", JIVAR, 0, 0, "Joint type (JIVAR)"},
    {"JNT.XYZ", JRARF, 0, 3, "Joint coordinates (JRARF)"},
    {"JNT.BCO", JRARF, 0, 6, "Boundary conditions (JRARF)"},
    {"JNT.TRA", JAVAR, 0, 0, "Record address of transformation matrix (JAVAR)"},
    {"JNT.MEM", JAARV, 0, 0, "Address of members connected to joint (JAARV)"},
    {"JNT.ME2", JAARV, 0, 0, "Address of basic memb connected to joint (JAARV)"},
    {"JNT.CHO", JIARF, 0, 2, "Address of Chord & Aligned member (JIARF)"},
    {"JNT.CH2", JIARF, 0, 2, "Address of Chord & Aligned member (JIARF)"},
    {"JNT.KEY", JIVAR, 0, 0, "Joint session index (JIVAR)"},
};

// No field is a key, so a POS record is reached by its address, which YxSposRecords hands back.
// That function also takes a resolvable POS.FSF as the sign that all seven fields are there, so a
// table with POS.FSF must have the other six too.
constexpr YxFieldDef kPosFields[] = {
    {"POS.VAL", JRARV, 0, 0, "Position values (JRARV)"},
    {"POS.TXT", JCAVF, 16, 0, "Position text array. (JCAVF)"},
    {"POS.COD", JCAVF, 4, 0, "Position code flag. (JCAVF)"},
    {"POS.SNC", JCAVF, 16, 0, "SN Curve Name array. (JCAVF)"},
    {"POS.SCF", JAARV, 0, 0, "Stress Concentration Factor record adresses. (JAARV)"},
    {"POS.FPD", JAARV, 0, 0, "Fatigue Part Damage record adresses. (JAARV)"},
    {"POS.FSF", JRARV, 0, 0, "Position values of Fatigue Safety Factors (JRARV)"},
};

// SUPDIR and SUPHIE find a record through the 16-character key SUP.NAM. SUPDIR then reads SUP.DDS,
// the directory to switch to, and SUPHIE reads SUP.HIE, the reference to select on the results
// file.
constexpr YxFieldDef kSupFields[] = {
    {"SUP.NAM", JCKEY, 16, 0, "Superelement name (JCKEY)"},
    {"SUP.TYP", JIKEY, 0, 0, "Superelement type (JIKEY)"},
    {"SUP.IDX", JIVAR, 0, 0, "Superelement index (JIVAR)"},
    {"SUP.TXT", JCVAF, 72, 0, "Superelement text (JCVAF)"},
    {"SUP.HIE", JIVAR, 0, 0, "Superelement hierarchy reference number (JIVAR)"},
    {"SUP.DDS", JIVAR, 0, 0, "Superelement QB directory JIVAR"},
    {"SUP.DAT", JCVAF, 72, 0, "Superelement data (JCVAF)"},
    {"SUP.RIF", JIVAR, 0, 0, "Results Interface file number (JIVAR)"},
};

// These definitions only view the field arrays above. Both have static storage, so the references
// returned by the accessors stay valid for the whole run.
const YxTableDef kSup{"SUP", "Superelement table name is SUP", kSupFields};
const YxTableDef kRif{"RIF", "Results Interface file table name is RIF", kRifFields};
const YxTableDef kLst{"LST", "Loadset table name is LST", kLstFields};
const YxTableDef kRes{"RES", "Loadcase table name is RES", kResFields};
const YxTableDef kMat{"MAT", "Material table name is MAT", kMatFields};
const YxTableDef kJnt{"JNT", "Joint table name is JNT", kJntFields};
const YxTableDef kPos{"POS", "Position table name is POS", kPosFields};

// Decides which creation call a field gets. A dynamic kind missing from this list would be passed
// to QBFLD as if it were a plain field.
bool IsDynamic(int kind) { return kind == JIARD || kind == JRARD || kind == JDARD || kind == JCARD; }
bool IsKey(int kind) { return kind == JCKEY || kind == JIKEY; }

// The table is opened first and the fields are then added in layout order. The numbers received in
// idtab and idfld are not kept, because later users resolve fields by name.
void Define(const YxTableDef& table, int& STATUS) {
  STATUS = 0;
  int idtab = 0;
  QBTAB(idtab, table.name, JINIT, table.text);
  for (const YxFieldDef& f : table.fields) {
    int idfld = 0;
    if (IsDynamic(f.kind)) {
      QBFLDY(idfld, f.name, f.kind, f.text);
      continue;
    }
    int iktab = IsKey(f.kind) ? 0 : JNONE;
    const int block = IsKey(f.kind) ? 1000 : JNONE;
    // A 0 in the layout means the length does not apply and is passed as JNONE. JNT.XYZ goes in
    // with array length 3 and no text length, SUP.NAM with text length 16 and no array length.
    QBFLD(idfld, f.name, f.kind, iktab, block, f.array > 0 ? f.array : JNONE, f.chars > 0 ? f.chars : JNONE, f.text);
  }
}

// Array values of one record: all N values from position 1, texts of
// WIDTH characters each.
template <std::size_t N>
void PutReals(int tab, int iarec, int fld, std::array<float, N> values) {
  // The values arrive by copy, so the database call gets a modifiable buffer of its own and
  // callers can pass temporaries.
  int n = static_cast<int>(N);
  QBFRA1(JPUT, tab, iarec, fld, values, n, n);
}
template <std::size_t N>
void PutInts(int tab, int iarec, int fld, std::array<int32_t, N> values) {
  int n = static_cast<int>(N);
  QBFIA1(JPUT, tab, iarec, fld, values, n, n);
}
// The texts lie end to end without separators, so N has to be count * width: three texts of 16
// characters need Chars<48>.
template <std::size_t N>
void PutTexts(int tab, int iarec, int fld, Chars<N> texts, int count, int width) {
  int nv = count, nc = width;
  QBFCA1(JPUT, tab, iarec, fld, texts, nv, nv, nc, width);
}

}  // namespace

const YxTableDef& YxTableSup() { return kSup; }
const YxTableDef& YxTableRif() { return kRif; }
const YxTableDef& YxTableLst() { return kLst; }
const YxTableDef& YxTableRes() { return kRes; }
const YxTableDef& YxTableMat() { return kMat; }
const YxTableDef& YxTableJnt() { return kJnt; }
const YxTableDef& YxTablePos() { return kPos; }

void DESSUP(int& STATUS) { Define(kSup, STATUS); }
void YXDRIF(int& STATUS) { Define(kRif, STATUS); }
void YXDLST(int& STATUS) { Define(kLst, STATUS); }
void YXDLCS(int& STATUS) { Define(kRes, STATUS); }
void YXDMAT(int& STATUS) { Define(kMat, STATUS); }
void YXDJNT(int& STATUS) { Define(kJnt, STATUS); }
void YXDPOS(int& STATUS) { Define(kPos, STATUS); }

void YXPLST(std::string_view NAME, std::string_view TEXT, int TYP, int CMP, int N, std::span<const int32_t> RECS,
            int& STATUS) {
  STATUS = 0;
  const YxField nam = YxResolve("LST.NAM"), txt = YxResolve("LST.TXT"), typ = YxResolve("LST.TYP"),
                cmp = YxResolve("LST.CMP"), rec = YxResolve("LST.REC"), use = YxResolve("LST.USE"),
                uts = YxResolve("LST.UTS");
  // Without the table there is nothing to store into.
  if (!nam.ok) return;
  int iarec = JNOADR, ierr = 0;
  QBNEWR(nam.tab, iarec, ierr);
  if (iarec == JNOADR) return;
  Chars<16> nameBuf(NAME);
  Chars<72> textBuf(TEXT);
  // Name and text are written at their full, blank-padded lengths of 16 and 72. SUPPUT differs in
  // that it passes the trimmed length.
  int len = 16;
  QBFC1(JPUT, nam.tab, iarec, nam.fld, nameBuf, len);
  len = 72;
  if (txt.ok) QBFC1(JPUT, txt.tab, iarec, txt.fld, textBuf, len);
  YxPutInt(typ, iarec, TYP);
  YxPutInt(cmp, iarec, CMP);
  if (rec.ok && N > 0) {
    // The count is limited to what RECS holds: N 5 with three addresses stores three. The copy is
    // needed because RECS is read-only and the call takes a modifiable buffer.
    std::vector<int32_t> recs(RECS.begin(), RECS.begin() + std::min<std::size_t>(RECS.size(), N));
    int n = static_cast<int>(recs.size());
    DEDYIA(JPUT, rec.tab, iarec, rec.fld, 1, n, recs);
  }
  YxPutInt(use, iarec, 0);
  YxPutInt(uts, iarec, 0);
}

void YxSposRecords(int& STATUS, int& IREC1, int& IREC2) {
  STATUS = 0;
  // Set before the first return, so a caller that finds JNOADR knows the record was not made,
  // whichever way the function ended.
  IREC1 = IREC2 = JNOADR;
  // The position in this list is the index into h and fields, and sizes below follows the same
  // order. Reordering the names means reordering all of them.
  static constexpr std::array<const char*, 7> kNames{"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC",
                                                     "POS.SCF", "POS.FPD", "POS.FSF"};
  std::array<YxField, 7> h;
  for (std::size_t i = 0; i < kNames.size(); ++i) h[i] = YxResolve(kNames[i]);
  if (!h[0].ok) return;
  // A table of the older layout holds the values alone.
  const int nfields = h[6].ok ? 7 : 1;
  const int tab = h[0].tab;
  std::array<int32_t, 7> fields{};
  for (int i = 0; i < nfields; ++i) fields[i] = h[i].fld;

  // Record 1: the member's code-check positions.
  {
    // One array length per field: three values, texts and codes, and nothing for curves,
    // concentration factors, part damage and safety factors, which belong to record 2. In the
    // older layout only the first length is passed.
    const std::array<int32_t, 7> sizes{3, 3, 3, 0, 0, 0, 0};
    QBRECV(tab, nfields, std::span(sizes).first(nfields), std::span(fields).first(nfields), IREC1, STATUS);
    if (IREC1 != JNOADR) {
      // Fractions of the member's length: 0 is end 1, 0.5 the midpoint and 1 end 2. The texts and
      // codes below follow the same order.
      PutReals(tab, IREC1, h[0].fld, std::array<float, 3>{0.0f, 0.5f, 1.0f});
      if (nfields == 7) {
        PutTexts(tab, IREC1, h[1].fld, Chars<48>("End 1           Midpoint        End 2           "), 3, 16);
        PutTexts(tab, IREC1, h[2].fld, Chars<12>("E1  PO  E2  "), 3, 4);
      }
    }
  }
  // Record 2: the fatigue-check positions, chord and brace side at each end.
  {
    int ierr = 0;
    const std::array<int32_t, 7> sizes{4, 4, 4, 4, 4, 4, 4};
    QBRECV(tab, nfields, std::span(sizes).first(nfields), std::span(fields).first(nfields), IREC2, ierr);
    // Replaces the status of record 1, whose creation may have failed without stopping this one.
    // IREC1 is what tells whether record 1 exists.
    STATUS = ierr;
    if (IREC2 == JNOADR) return;
    // Each end appears twice, once for each side. Together with the texts below, the four places
    // are chord side and brace side at end 1, then brace side and chord side at end 2.
    PutReals(tab, IREC2, h[0].fld, std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f});
    if (nfields != 7) return;
    PutTexts(tab, IREC2, h[1].fld, Chars<64>("CHORD-SIDE      BRACE-SIDE      BRACE-SIDE      CHORD-SIDE      "), 4,
             16);
    PutTexts(tab, IREC2, h[2].fld, Chars<16>("C1  B1  B2  C2  "), 4, 4);
    Chars<16> curve;
    settings::kDefaultSnCurve.get(curve);
    Chars<64> curves;
    // POS.SNC holds one curve name per position, so the default name is repeated at offsets 0, 16,
    // 32 and 48.
    for (std::size_t k = 0; k < 4; ++k) std::copy_n(curve.data(), 16, curves.data() + 16 * k);
    PutTexts(tab, IREC2, h[3].fld, curves, 4, 16);
    // Both fields hold record addresses, and -1 is the address of a record that has not been made.
    PutInts(tab, IREC2, h[4].fld, std::array<int32_t, 4>{-1, -1, -1, -1});
    PutInts(tab, IREC2, h[5].fld, std::array<int32_t, 4>{-1, -1, -1, -1});
    // The 1.0 remains in force if get leaves sf unchanged.
    float sf = 1.0f;
    settings::kDefaultFatigueSf.get(sf);
    PutReals(tab, IREC2, h[6].fld, std::array<float, 4>{sf, sf, sf, sf});
  }
}

// For callers that need the records written but not their addresses, which are dropped here.
void YXSPOS(int& STATUS) {
  int r1 = 0, r2 = 0;
  YxSposRecords(STATUS, r1, r2);
}

}  // namespace korvel
