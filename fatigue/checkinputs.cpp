// Material, check points, S-N curve and plate thickness of an element, the
// inputs the check drivers gather before the stochastic computation of an
// element.
#include "fatigue/checkinputs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/nint.h"
#include "fatigue/damage.h"
#include "fatigue/runsettings.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "foundation/text/str.h"
#include "frame/lookup.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"

namespace korvel {
namespace {

// The table and field numbers of one "TABLE.FIELD" name. The numbers may be used only when ok is
// true; the readers below return nothing for a field that is not ok.
struct Field {
  int tab = 0, fld = 0;
  bool ok = false;
};

// Identifiers of a group of fields, resolved in one directory.
template <size_t N>
struct FieldGroup {
  int directory = 0;  // the directory they were resolved in, 0 none yet
  std::array<Field, N> f{};
};

struct CheckInputsState {
  // Resolved once per directory (MEM, MAT and POS of the superelement, SNC
  // of the common data); cleared when another model is opened.
  FieldGroup<3> material;  // MEM.MAT, MAT.NAM, MAT.PRO
  FieldGroup<3> element;   // MEM.FCK, MEM.SNC, POS.SNC
  FieldGroup<4> curve;     // SNC.NAM, SNC.TYP, SNC.PAR, SNC.THI
  // Set by the last library curve KVSNCV met, cleared by any other curve.
  bool libraryCurve = false;
  // The S-N curves the current run has refused (each is reported once) and
  // the elements or points left unchecked for them.
  std::vector<std::string> refusedCurves;
  // Goes up at each refusal, also for a curve already listed in refusedCurves, so it can exceed
  // the number of listed curves.
  int unchecked = 0;
};

CheckInputsState& State() { return ModuleState<CheckInputsState, Lifetime::Program, ResetLayer::Interface>::Get(); }

Field Resolve(std::string_view name) {
  Field h;
  int kind = 0, ierr = 0;
  QBGTID(name, h.tab, h.fld, kind, ierr);
  h.ok = ierr == 0 && h.tab > 0 && h.fld > 0;
  return h;
}

// Resolves the names in the directory selected at the time of the call, so the right directory
// must be selected first. Each group keeps one directory's numbers, and a change of directory
// overwrites them. Directory 0 is resolved again on each call, because 0 also marks a group not
// yet resolved.
template <size_t N>
const std::array<Field, N>& Fields(FieldGroup<N>& g, const std::array<std::string_view, N>& names) {
  int dir = 0;
  RSCURD(dir);
  if (g.directory != dir || dir == 0) {
    for (size_t i = 0; i < N; ++i) g.f[i] = Resolve(names[i]);
    g.directory = dir;
  }
  return g.f;
}

constexpr int kMaxSegments = 150;   // MEM.MAT names read
constexpr int kMaxCurveNames = 10;  // POS.SNC / MEM.SNC names read

// The texts of a character-array field, each LEN long, at most ROOM.
std::vector<std::string> ReadNames(const Field& f, int iarec, int room, int len) {
  std::vector<std::string> out;
  if (!f.ok || iarec <= 0) return out;
  // Blanks first, so that characters the read does not fill stay blank. Text i begins at i * len:
  // with len 8 the third name takes characters 16 to 23.
  std::string texts(static_cast<size_t>(room * len), ' ');
  int nval = 0, nch = 0;
  QBFCA1(JGET, f.tab, iarec, f.fld, std::span<char>(texts), room, nval, nch, len);
  nval = std::clamp(nval, 0, room);
  for (int i = 0; i < nval; ++i) out.push_back(texts.substr(static_cast<size_t>(i * len), static_cast<size_t>(len)));
  return out;
}

// Returns how many values were read, at most the size of OUT, and 0 with OUT untouched when the
// field is not resolved. Callers zero OUT first, so that values the record does not hold count as
// 0.
int ReadReals(const Field& f, int iarec, std::span<float> out) {
  if (!f.ok) return 0;
  int nval = 0;
  QBFRA1(JGET, f.tab, iarec, f.fld, out, static_cast<int>(out.size()), nval);
  return std::clamp(nval, 0, static_cast<int>(out.size()));
}

std::string_view Trimmed(std::string_view s) { return PaddedTrim(s); }

// Does not return. COUNTS is null for a wrong CODE; otherwise it must point to two integers,
// printed as NOUT and IMAX in that order.
[[noreturn]] void ProgrammingError(std::string_view code, const int* counts) {
  MSGPUT("Programming error. Sorry!");
  MSGPUT("Routine KVTMRM with a $$$ argument.");
  MSGCHR(code);
  if (counts != nullptr) {
    MSGPUT("NOUT is $$$$$, IMAX declared as $$$$$");
    MSGINT(counts[0]);
    MSGINT(counts[1]);
    MSGPUT("Program deliberately crashed for traceback");
  } else {
    MSGPUT("Program deliberetly crashed for traceback");
  }
  MSGUSE(0);
  MSGSYS("KVTMRM");
}

void MaterialNotFound(std::string_view material, std::string_view element) {
  MSGPUT("Material reference number");
  MSGADD(1, Trimmed(material));
  MSGADD(1, "for element");
  MSGADD(1, Trimmed(element));
  MSGADD(1, "is not found!!");
  MSGPUT("Note that Korvel");
  MSGADD(1, "reads only the MISOSEL material");
  MSGADD(1, "records on the VKB file, i.e.");
  MSGADD(1, "linear elastic isotropic");
  MSGADD(1, "materials. NO OTHER material types");
  MSGADD(1, "can be applied in Korvel.");
  MSGUSE(3);
}

// Compares without padding, so that a blank-filled fixed-length text equals the plain literal.
bool Same(std::string_view a, std::string_view b) { return Trimmed(a) == Trimmed(b); }

// One element type of the check-point table.
struct CheckPointType {
  int type;
  int results;
  int surface;  // surface code of a solid
  bool shell;
  // Result point numbers in check order, of which the first nfull count. Shorter lists end in
  // zeros: type 25 uses six entries and its last two are 0.
  std::array<int32_t, kMaxCheckPoints> full;
  int nfull;
};

// Shells list their bottom points first; the top half follows in the same
// order. Result points 3 and 8 of the 4-node thin quadrilateral, 3 and 7 of
// the 3-node thin triangle and 3 and 7 of the prisms are never check points.
constexpr CheckPointType kCheckPointTypes[] = {
    {20, 8, 6, false, {1, 2, 3, 4, 5, 6, 7, 8}, 8},  {21, 8, 1, false, {1, 2, 3, 4, 5, 6, 7, 8}, 8},
    {24, 10, 2, true, {1, 2, 4, 5, 6, 7, 9, 10}, 8}, {25, 8, 2, true, {1, 2, 4, 5, 6, 8}, 6},
    {26, 6, 2, true, {1, 2, 3, 4, 5, 6}, 6},         {28, 8, 2, true, {1, 2, 3, 4, 5, 6, 7, 8}, 8},
    {30, 8, 5, false, {1, 2, 4, 5, 6, 8}, 6},        {31, 4, 2, false, {1, 2, 3, 4}, 4},
    {32, 8, 5, false, {1, 2, 4, 5, 6, 8}, 6},        {33, 4, 2, false, {1, 2, 3, 4}, 4},
};

// Only composes the text. KvSnSlopeCheck adds the closing lines and then issues the whole message.
void SlopeRefused(std::string_view curve, std::string_view element, float slope) {
  MSGPUT("S-N curve");
  MSGADD(1, Trimmed(curve).empty() ? std::string_view("(blank)") : Trimmed(curve));
  MSGADD(1, "of element");
  MSGADD(1, Trimmed(element));
  MSGADD(1, "has no usable slope: m1 =");
  MSGADR(1, slope, "Pretty", 4);
  MSGADD(0, ".");
}

// A curve whose segments do not meet: the damage would reject it sea state
// after sea state. PAR holds its ten parameters; the first end of a segment
// in use without a positive stress range is named.
void SegmentsRefused(std::string_view curve, std::string_view element, std::span<const float> par, int fault) {
  MSGPUT("S-N curve");
  MSGADD(1, Trimmed(curve).empty() ? std::string_view("(blank)") : Trimmed(curve));
  MSGADD(1, "of element");
  MSGADD(1, Trimmed(element));
  MSGADD(1, "cannot be used:");
  // Fault 1 concerns a slope, so there is no segment end to name and the text stops here.
  if (fault == 1) {
    MSGPUT("Slope of SN-curve is negative or null.");
    return;
  }
  MSGPUT("S at intersection of SN-curve segments is negative or null:");
  // Segment k (1-based) ends at par[1] (k = 1) or par[5] (k = 2).
  const bool second = par.size() > 5 && par[1] > 0.0f;
  // The size tests let a short PAR print zeros instead of being read past its end. With par[1] =
  // 8.0e7 and par[5] = 0 the text names segment 2, its slope par[4] and S = 0; with par[1] = 0 it
  // names segment 1 and par[0].
  const float m = par.size() > 4 ? par[second ? 4 : 0] : 0.0f;
  const float end = par.size() > 5 ? par[second ? 5 : 1] : 0.0f;
  MSGPUT(std::string(second ? "segment 2" : "segment 1") + " (m = " + StrFromFloat(m) +
         ") ends at S = " + StrFromFloat(end) + ", where no segment can begin.");
}

}  // namespace

// The field cache is keyed by directory number alone. Without this reset a new model whose
// directory has the same number would be read with the old model's field numbers.
void ResetCheckInputsState() { ModuleState<CheckInputsState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

// Tells about the last curve KVSNCV found in the database; a curve it could not find leaves the
// switch as it was.
bool SnLibraryCurveSwitch() { return State().libraryCurve; }

// NOUT works both ways: on entry the room per position in PROPS, on return the number of values
// read for the last position. Position p (from 0) starts at PROPS[p * room]. The first material
// not found ends the work with STATUS 1, with the earlier positions already filled.
void KVTMRM(std::string_view CODE, int IAREC, std::string_view ELNAME, int NPOS, std::span<const float> POSITIONS,
            int& NOUT, std::span<float> PROPS, int& STATUS) {
  STATUS = 0;
  // Kept apart because NOUT is overwritten in the loop, while the spacing of the blocks in PROPS
  // must stay the same for all positions.
  const int dim = NOUT;
  int saved = 0;
  RSCURD(saved);
  const std::string code(CODE.substr(0, std::min<size_t>(CODE.size(), 3)));
  if (code != "MAT") ProgrammingError(code, nullptr);
  NPOS = std::min(NPOS, static_cast<int>(POSITIONS.size()));
  if (NPOS <= 0) return;
  // All blocks must fit: 3 positions with room for 5 values need 15 floats. The product is formed
  // in size_t so that it cannot overflow an int.
  if (dim < 1 || static_cast<size_t>(NPOS) * static_cast<size_t>(dim) > PROPS.size()) {
    const int counts[2] = {static_cast<int>(PROPS.size()), dim};
    ProgrammingError(code, counts);
  }
  const auto& f = Fields(State().material, {"MEM.MAT", "MAT.NAM", "MAT.PRO"});
  // Positions whose segment cannot be found stay in the first segment.
  std::vector<int32_t> segment(static_cast<size_t>(NPOS), 1);
  GTMLEN(IAREC, NPOS, POSITIONS.first(static_cast<size_t>(NPOS)), segment);
  const std::vector<std::string> names = ReadNames(f[0], IAREC, kMaxSegments, 8);
  for (int p = 0; p < NPOS; ++p) {
    const int s = segment[static_cast<size_t>(p)];
    // A segment number beyond the names read gives a blank name, which goes through the same
    // lookup and error report as any other.
    const std::string name =
        s >= 1 && s <= static_cast<int>(names.size()) ? names[static_cast<size_t>(s - 1)] : std::string(8, ' ');
    int pos = 0, mat = JNOADR;
    if (f[1].ok) QBKCH1(f[1].tab, f[1].fld, Chars<8>(name).view(), pos, mat);
    if (mat <= 0) {
      MaterialNotFound(name, ELNAME);
      STATUS = 1;
      // The status of the reselection goes to a local, so that it cannot replace the STATUS 1 just
      // set.
      int st = 0;
      if (saved > 0) RSSELD(saved, st);
      return;
    }
    std::array<float, kMaterialValues> values{};
    const int n = ReadReals(f[2], mat, values);
    NOUT = n;
    // More values than the room would run into the next position's block: 7 values with room for 5
    // would overwrite its first two.
    if (n > dim) {
      const int counts[2] = {n, dim};
      ProgrammingError(code, counts);
    }
    // Copies just the values read; the rest of the block keeps what the caller had there.
    std::copy_n(values.begin(), n, PROPS.begin() + static_cast<ptrdiff_t>(p) * dim);
    int st = 0;
    // The directory current on entry is selected again after each position, so that the next pass
    // and the caller both find it selected.
    if (saved > 0) RSSELD(saved, st);
  }
}

// Picks the result points to check from the element type and, for shells, from KIND and SURFACE.
// KIND is tested first, so a mid-plane or membrane check ignores SURFACE. Type 24 has 8 points:
// "BOTTOM" gives 1, 2, 4, 5 with ISURF 1, "TOP" gives 6, 7, 9, 10 with ISURF 2, and any other
// SURFACE gives all 8 with ISURF 2.
void KVFPNT(std::string_view KIND, int ITYPE, int& ISURF, std::string_view SURFACE, int& NRES, int& NPT,
            std::span<int32_t> IPNT) {
  ISURF = 2;
  const CheckPointType* t = nullptr;
  for (const CheckPointType& c : kCheckPointTypes)
    if (c.type == ITYPE) t = &c;
  // An unknown type sets ISURF alone; NRES, NPT and IPNT keep the caller's values.
  if (t == nullptr) return;
  NRES = t->results;
  int first = 0, count = t->nfull;
  if (!t->shell) {
    ISURF = t->surface;
  } else if (Same(KIND, "MID-PLAN") || Same(KIND, "MEMBRANE")) {
    count = t->nfull / 2;
  } else if (Same(SURFACE, "BOTTOM")) {
    count = t->nfull / 2;
    ISURF = 1;
  } else if (Same(SURFACE, "TOP")) {
    first = t->nfull / 2;
    count = t->nfull / 2;
  }
  NPT = count;
  // NPT holds the full count even when IPNT is shorter and receives fewer points. Room for
  // kMaxCheckPoints entries is enough for every type.
  const int room = std::min(count, static_cast<int>(IPNT.size()));
  for (int i = 0; i < room; ++i) IPNT[static_cast<size_t>(i)] = t->full[static_cast<size_t>(first + i)];
}

// Works in two directories: the curve name comes from the one selected on entry, the curve data
// from directory 1. One name serves all positions, but the scaling of a library curve uses each
// position's own material values from PROPS.
void KVSNCV(int IAREC, int NPOS, std::span<const float> PROPS, int NPAR, std::span<Chars<16>> NAMES,
            std::span<float> PARAMS, std::span<float> TRIPLES, int& STATUS) {
  STATUS = 0;
  int saved = 0;
  RSCURD(saved);
  // Sets of parameters lie at least kSnParameters apart, so that one position's set cannot overlap
  // the next. A caller must index PARAMS with the same spacing.
  NPAR = std::max(NPAR, kSnParameters);
  NPOS = std::min({NPOS, static_cast<int>(NAMES.size()), static_cast<int>(PARAMS.size()) / NPAR,
                   static_cast<int>(TRIPLES.size()) / kThicknessTriple});
  // Must come before directory 1 is selected, since the names are resolved in the current
  // directory.
  const auto& e = Fields(State().element, {"MEM.FCK", "MEM.SNC", "POS.SNC"});
  std::vector<std::string> list;
  // When MEM.FCK exists it decides alone: a positive reference leads to POS.SNC, anything else to
  // the default curve. MEM.SNC is read only in a model without MEM.FCK. A list that was looked for
  // but is empty does not bring back the default.
  bool useDefault = true;
  if (e[0].ok) {
    int32_t fck = 0;
    QBFI1(JGET, e[0].tab, IAREC, e[0].fld, fck);
    if (e[2].ok && fck > 0) {
      list = ReadNames(e[2], fck, kMaxCurveNames, 16);
      useDefault = false;
    }
  } else if (e[1].ok) {
    list = ReadNames(e[1], IAREC, kMaxCurveNames, 16);
    useDefault = false;
  }
  Chars<16> name;
  if (useDefault) {
    KvRunSetting(settings::kDefaultSnCurve, name.span());
  } else if (!list.empty()) {
    // Several names may be read, but only the first is used.
    name = list.front();
  }

  int st = 0;
  RSSELD(1, st);
  const auto& c = Fields(State().curve, {"SNC.NAM", "SNC.TYP", "SNC.PAR", "SNC.THI"});
  for (int p = 0; p < NPOS; ++p) {
    NAMES[static_cast<size_t>(p)] = name;
    const std::span<float> par = PARAMS.subspan(static_cast<size_t>(p) * static_cast<size_t>(NPAR), kSnParameters);
    int pos = 0, iarec = JNOADR;
    if (c[0].ok) QBKCH1(c[0].tab, c[0].fld, name.view(), pos, iarec);
    // A missing curve does not set STATUS. Its parameters become zero, so KvSnSlopeCheck later
    // refuses it for m1 = 0; its thickness triple is not written.
    if (iarec <= 0) {
      MSGPUT("Cannot find SN curve $$$$$$$$$$$$$$$");
      MSGCHR(name.view());
      MSGUSE(2);
      std::fill(par.begin(), par.end(), 0.0f);
      continue;
    }
    Chars<72> type;
    if (c[1].ok) {
      int nch = 72;
      QBFC1(JGET, c[1].tab, iarec, c[1].fld, type.span(), nch);
    }
    // Clears what the caller had, so that parameters the record lacks are 0, which the tests below
    // take as a segment not in use.
    std::fill(par.begin(), par.end(), 0.0f);
    ReadReals(c[2], iarec, par);
    if (type.view().substr(0, 7) == "LIBRARY") {
      State().libraryCurve = true;
      // Stress ranges scale with the Young's modulus against steel's; the
      // intercepts follow so that segment 1 passes through (S1, N1) and the
      // segments still meet at S1 and S2.
      const float r = PROPS.size() > static_cast<size_t>(p) * kMaterialValues
                          ? PROPS[static_cast<size_t>(p) * kMaterialValues] / 2.1e11f
                          : 0.0f;
      // These are references into PARAMS, so the scaling below changes the caller's values in
      // place.
      float &m1 = par[0], &s1 = par[1], &logN1 = par[2], &logA1 = par[3];
      float &m2 = par[4], &s2 = par[5], &logA2 = par[7], &m3 = par[8], &logA3 = par[9];
      // r is 0 when PROPS does not reach this position or holds no modulus; the curve then stays
      // as read. The product is tested too, because its logarithm is taken next.
      if (r > 0.0f && s1 * r > 0.0f) {
        // S1 is scaled before its logarithm is taken, as the intercepts must fit the scaled curve.
        // With a modulus of 7.0e10, r is 1/3: S1 = 9.0e7 becomes 3.0e7 and l1 = 7.477. For m1 = 3
        // and logN1 = 7, logA1 = 3 * 7.477 + 7 = 29.431; for m2 = 5, logA2 = 29.431 + 2 * 7.477 =
        // 44.386.
        s1 = s1 * r;
        const float l1 = std::log10(s1);
        logA1 = m1 * l1 + logN1;
        if (m2 > 0.0f && s1 > 0.0f) {
          s2 = s2 * r;
          logA2 = logA1 + (m2 - m1) * l1;
        }
        // Needs the scaled S2 and the new logA2, so it must follow the block for segment 2. Equal
        // lives at S2 on both segments give this difference of slopes times log10(S2).
        if (m3 > 0.0f && s2 > 0.0f) logA3 = logA2 + (m3 - m2) * std::log10(s2);
      }
    } else {
      State().libraryCurve = false;
    }
    std::array<float, kThicknessTriple> thi{};
    const int n = ReadReals(c[3], iarec, thi);
    // Only the values present in the record are copied; the others of the triple keep the caller's
    // contents.
    std::copy_n(thi.begin(), n, TRIPLES.begin() + static_cast<ptrdiff_t>(p) * kThicknessTriple);
  }
  // Reselecting the entry directory is the one step that can make STATUS nonzero. If none was
  // selected on entry, directory 1 stays selected.
  if (saved > 0) RSSELD(saved, STATUS);
}

// Stops at the first unusable curve, so one call adds at most 1 to the unchecked count, however
// many positions share the curve. A position beyond the end of PARAMS counts as slope 0 and is
// refused.
void KvSnSlopeCheck(std::string_view ELNAME, int NPOS, std::span<const Chars<16>> NAMES, std::span<const float> PARAMS,
                    int NPAR, int& STATUS) {
  STATUS = 0;
  NPAR = std::max(NPAR, 1);
  CheckInputsState& st = State();
  for (int p = 0; p < NPOS; ++p) {
    const size_t at = static_cast<size_t>(p) * static_cast<size_t>(NPAR);
    const std::span<const float> par = at < PARAMS.size() ? PARAMS.subspan(at) : std::span<const float>();
    const float m1 = par.empty() ? 0.0f : par[0];
    // Written as "greater than", so that a slope that is not a number is a fault as well.
    int fault = m1 > 1.0e-10f ? 0 : 1;
    // The segments are examined only when a full parameter set is there; with a shorter one the
    // slope test alone decides.
    if (fault == 0 && par.size() >= static_cast<size_t>(kSnParameters))
      fault = KvSnCurveFault(par.first(static_cast<size_t>(kSnParameters)));
    if (fault == 0) continue;
    STATUS = 1;
    ++st.unchecked;
    const std::string_view name = static_cast<size_t>(p) < NAMES.size() ? NAMES[static_cast<size_t>(p)].view() : "";
    const std::string key(Trimmed(name));
    // STATUS and the count are already set here, so a repeated curve still fails the element and
    // only the message is left out. The key is trimmed, so padding does not make the same curve
    // look new.
    if (std::find(st.refusedCurves.begin(), st.refusedCurves.end(), key) != st.refusedCurves.end()) return;
    st.refusedCurves.push_back(key);
    if (m1 <= 1.0e-10f) {
      SlopeRefused(name, ELNAME, m1);
    } else {
      SegmentsRefused(name, ELNAME, par, fault);
    }
    MSGPUT("The element is not checked.");
    MSGPUT("No other element of the run with this curve is checked, and the run fails.");
    MSGUSE(2);
    return;
  }
}

// To be called before the first KvSnSlopeCheck of a run. Otherwise a curve refused in the previous
// run would be refused without a message, and the old count would be added to the new one.
void KvStartCurveAccount() {
  State().refusedCurves.clear();
  State().unchecked = 0;
}

// Returns 1 when anything was left unchecked, else 0. It clears nothing, so a second call reports
// the same count again.
int KvEndCurveAccount() {
  const CheckInputsState& st = State();
  if (st.unchecked == 0) return 0;
  MSGPUT(std::to_string(st.unchecked) + " element(s) or point(s) were not checked, as their S-N curve");
  MSGPUT("cannot be used (see the messages above): the fatigue check has failed.");
  MSGUSE(2);
  return 1;
}

// Follows two records: the tenth value of the element's GELREF1 record is its geometry number, and
// the third value of that geometry's GELTH record is the thickness. On failure THICK is 0 and
// STATUS negative.
void KVELTH(int IELNO, float& THICK, int& STATUS) {
  STATUS = 0;
  constexpr int32_t kRoom = 1100;
  constexpr int32_t kEmptyRecord = kRecDestroyed;
  std::vector<float> rec(kRoom, 0.0f);
  int32_t nwg = 0, ierr = 0;
  const std::array<int32_t, 1> ref{IELNO};
  GRES73("GELREF1", nwg, ref, 1, rec, kRoom, ierr);
  // A record too short to hold rec[9] is treated as a read error, as the geometry number would
  // otherwise be taken from a place the read did not fill.
  if (ierr == 0 && nwg < 10) ierr = kEmptyRecord;
  if (ierr != 0) {
    THICK = 0.0f;
    // Makes the status negative whatever the sign of the read error: both 3 and -3 give -3.
    STATUS = -std::abs(ierr);
    MSGPUT("ERROR IN S/R KVELTH WHEN READING GELREF CARD");
    MSGPUT("INTERNAL ELEMENT NO : $$$$$$ ");
    MSGINT(IELNO);
    MSGPUT("ERROR STATUS        : $$$$$$ ");
    MSGINT(STATUS);
    MSGUSE(2);
    return;
  }
  // The number is stored as a float, so it is rounded to the nearest integer. It must be taken
  // now, because the next read reuses rec.
  const int32_t geometry = ZuNint(rec[9]);
  const std::array<int32_t, 1> gref{geometry};
  GRES73("GELTH", nwg, gref, 1, rec, kRoom, ierr);
  // Without this test a GELTH record of fewer than 3 values could leave the third value of GELREF1
  // in rec[2], to be returned as a thickness.
  if (ierr == 0 && nwg < 3) ierr = kEmptyRecord;
  if (ierr != 0) {
    THICK = 0.0f;
    STATUS = -std::abs(ierr);
    MSGPUT("ERROR IN S/R KVELTH WHEN READING GELTH CARD");
    MSGPUT("INTERNAL ELEMENT NO : $$$$$$ ");
    MSGINT(IELNO);
    MSGPUT("GEOMETRY TYPE NO    : $$$$$$ ");
    MSGINT(geometry);
    MSGPUT("ERROR STATUS        : $$$$$$ ");
    MSGINT(STATUS);
    MSGUSE(2);
    return;
  }
  THICK = rec[2];
}

}  // namespace korvel
