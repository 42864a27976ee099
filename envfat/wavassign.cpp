// Field identifiers are resolved at each call, as in the rest of the
// module's commands.
#include "envfat/wavassign.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/nint.h"
#include "envfat/gengamma.h"
#include "envfat/valuecheck.h"
#include "envfat/wavedirs.h"
#include "envfat/wavestat.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Answers the dialog callbacks of four ASSIGN commands. Each entry routine trims its action code,
// then either fills the dialog with lists, stored values or defaults, or, on the code ending in
// "Acc", reads the dialog and writes the choice to the database. The commands for one wave
// direction go through ChosenDirection to a single FWD row; those for sea states find a statistics
// row by name and change its names of shape or spreading functions through AssignSeaStates. STATUS
// runs through all the steps: the first failure is turned into 1 and ends the command.
constexpr int kMaxNames = 1000;

// Only reports the code; the callers set STATUS to 1 themselves.
void Illegal(std::string_view routine, std::string_view action) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(action);
  MSGUSE(5);
}

// The identifiers may be used only when ok is true. ChosenDirection gives no row otherwise, so its
// callers stop before they touch an identifier.
struct FwdFields {
  int tab = 0, dir = 0, ang = 0, prb = 0, sta = 0;
  bool ok = false;
};

FwdFields ResolveFwd() {
  FwdFields f;
  int kind = 0, bad = 0;
  for (auto [name, id] :
       {std::pair{"FWD.DIR", &f.dir}, {"FWD.ANG", &f.ang}, {"FWD.PRB", &f.prb}, {"FWD.STA", &f.sta}}) {
    int ierr = 0;
    QBGTID(name, f.tab, *id, kind, ierr);
    // Failures are counted instead of ending the loop, and a single one makes the whole set
    // unusable.
    bad += ierr != 0 ? 1 : 0;
  }
  f.ok = bad == 0;
  return f;
}

// The FWD row of the direction chosen in "WavDir": the first row, in key
// order, whose key is round((360 + angle) * 100). A direction at a half
// hundredth of a degree is keyed by the transfer's own rounding, which may
// differ by one from the key of the value the direction list shows for it
// (16.875 degrees is listed as 16.87 and keyed 37688); when no key matches,
// the first row listed as the chosen value is the direction, so that every
// listed direction can be assigned. False on a buffer failure (STATUS 1);
// IAREC JNOADR when no row has the key or is listed so.
bool ChosenDirection(const FwdFields& f, int& IAREC, int& STATUS) {
  // Set before anything can fail, so that every early return leaves "no row" behind.
  IAREC = JNOADR;
  float angle = 0.0f;
  XSGREA("WavDir", angle, STATUS);
  if (STATUS != 0) {
    STATUS = 1;
    return false;
  }
  // A model without these fields is treated like a direction that is not found: the result is true
  // with no row, and the caller leaves with STATUS still 0.
  if (!f.ok) return true;
  // An angle of 90 degrees gives (360 + 90) * 100 = 45000. Adding 360 first keeps the keys of
  // negative angles down to -360 from falling below zero.
  const int32_t key = ZuDirectionKey(angle, 360.0f, 0);
  int rows = 0;
  QBNREC(f.tab, rows);
  // The fallback row. It is returned only after the whole loop, so an exact key in a later row
  // still wins over an earlier row that is merely listed as the angle.
  int listed = JNOADR;
  for (int k = 1; k <= rows; ++k) {
    int iarec = JNOADR;
    QBADIX(f.tab, f.dir, JNONE, k, iarec);
    int32_t dir = 0;
    QBFI1(JGET, f.tab, iarec, f.dir, dir);
    if (dir == key) {
      IAREC = iarec;
      return true;
    }
    float radians = 0.0f;
    QBFR1(JGET, f.tab, iarec, f.ang, radians);
    // The row's angle is rounded as the list rounds it and then turned into a key, so that
    // integers are compared and not floats. The first test keeps the earliest such row.
    if (listed == JNOADR && ZuDirectionKey(ZuListedDegrees(radians), 360.0f, 0) == key) listed = iarec;
  }
  IAREC = listed;
  return true;
}

// Turns any nonzero status into 1, the one failure value the entry routines return, and tells the
// caller to leave.
bool Failed(int& STATUS) {
  if (STATUS == 0) return false;
  STATUS = 1;
  return true;
}

// The result has LEN characters whatever the length of the text in it, so callers trim it or
// compare fixed columns.
std::string ReadText(int tab, int iarec, int fld, int len) {
  std::string t(static_cast<size_t>(len), ' ');
  int nch = len;
  QBFC1(JGET, tab, iarec, fld, std::span<char>(t), nch);
  return t;
}

void PutStatisticsNames(std::string_view key, int& STATUS) {
  std::string names(kMaxNames * 8, ' ');
  int n = 0;
  ZUFLNA("WST.NAM", " ", kMaxNames, n, names, 8);
  int nput = 0;
  // The names lie end to end, eight characters each, so only the first 8 * n characters are handed
  // over; the rest of the buffer is blank filling.
  XSPTVC(key, std::string_view(names).substr(0, static_cast<size_t>(8 * n)), n, nput, STATUS, 8);
  Failed(STATUS);
}

// The text of a chosen 8-character name.
bool GetName(std::string_view ident, Chars<8>& name, int& STATUS) {
  XSGTXT(ident, name.span(), STATUS);
  return !Failed(STATUS);
}

// The index counts from 1 in the order of the list, and callers compare it with plain numbers: 1
// is "All" and 2 is "Part" in kSeaStates. Changing the order of a list changes the meaning of
// those tests.
bool GetAlternative(std::string_view ident, std::span<const std::string_view> list, int& index, int& STATUS) {
  Chars<20> choice;
  XSGALT(ident, choice.span(), STATUS);
  if (Failed(STATUS)) return false;
  index = KEYMAT(choice.view(), list, static_cast<int>(list.size()));
  if (index >= 1) return true;
  STATUS = 1;
  return false;
}

void ReportNoStatistics(std::string_view name) {
  MSGPUT("Wave statistics $$$$$$$$$$$$ does not exist");
  MSGCHR(name);
  MSGPUT("It may have been deleted by another command");
  MSGUSE(2);
  XSNTRY(1);
}

// The bounds of the sea states of "Part", inclusive.
struct Bounds {
  // The four limits mean something only when this is false.
  bool all = true;
  float lowHs = 0, uppHs = 0, lowTz = 0, uppTz = 0;
};

constexpr std::array<std::string_view, 2> kSeaStates{"All", "Part"};

// With "All" the four limits are not read. After a failure the bounds may be half filled, and
// callers must not use them.
bool GetBounds(Bounds& b, int& STATUS) {
  int p = 0;
  if (!GetAlternative("SeaSta", kSeaStates, p, STATUS)) return false;
  b.all = p == 1;
  if (b.all) return true;
  for (auto [ident, v] :
       {std::pair{"LowHs", &b.lowHs}, {"UppHs", &b.uppHs}, {"LowTz", &b.lowTz}, {"UppTz", &b.uppTz}}) {
    XSGREA(ident, *v, STATUS);
    if (Failed(STATUS)) return false;
  }
  return true;
}

std::vector<float> Reals(int tab, int iarec, int fld) {
  int n = 0;
  DEDYLA(tab, iarec, fld, n);
  // A missing or empty array gives an empty vector, which AssignSeaStates takes as sea states
  // without values.
  std::vector<float> v(static_cast<size_t>(std::max(n, 0)));
  if (n > 0) DEDYAR(JGET, tab, iarec, fld, 1, n, v);
  return v;
}

// Writes NAME into the sea states of FLD (WST.SPC or WST.SPR) that lie
// within the bounds; a sea state without Hs and Tz values lies outside.
void AssignSeaStates(int iarec, int fld, std::string_view name, const Bounds& b) {
  const WstFields f = ZuWstFields();
  int n = 0;
  DEDYLA(f.tab, iarec, fld, n);
  if (n < 1) return;
  // Sea state k, counted from 0, has its name at characters 8k to 8k + 7; the third one starts at
  // offset 16.
  std::string all(static_cast<size_t>(8 * n), ' ');
  DEDYAC(JGET, f.tab, iarec, fld, 1, n, std::span<char>(all), 8);
  const std::vector<float> hs = b.all ? std::vector<float>{} : Reals(f.tab, iarec, f.hsi);
  const std::vector<float> tz = b.all ? std::vector<float>{} : Reals(f.tab, iarec, f.tzi);
  // Eight characters are copied for each sea state, so a short name such as PDIS also replaces the
  // tail of the longer name that stood there.
  const Chars<8> value(name);
  for (int k = 0; k < n; ++k) {
    if (!b.all) {
      const auto i = static_cast<size_t>(k);
      // The arrays of Hs and Tz can be shorter than the list of names, so each index is checked
      // against both before use.
      if (i >= hs.size() || i >= tz.size()) continue;
      if (hs[i] < b.lowHs || hs[i] > b.uppHs || tz[i] < b.lowTz || tz[i] > b.uppTz) continue;
    }
    std::copy_n(value.view().begin(), 8, all.begin() + 8 * k);
  }
  // The whole list goes back in one write; sea states outside the bounds keep the name that was
  // read for them.
  DEDYAC(JPUT, f.tab, iarec, fld, 1, n, std::span<char>(all), 8);
}

// ---- spectrum shape functions ----------------------------------------------

constexpr std::array<std::string_view, 4> kShapes{"Pierson Moskowitz", "Jonswap", "General Gamma", "ISSC"};

// The shape function of TYPE whose parameters 2.. match PAR within 1.0E-5,
// or a new one "<PREFIX>k" with k one above the largest stored number.
std::string SharedShape(std::string_view prefix, std::string_view type, std::span<const float> par) {
  const FunFields f = ZuFunFields();
  std::string names(kMaxNames * 8, ' ');
  int n = 0;
  ZUFLNA("FUN.NAM", type, kMaxNames, n, names, 8);
  int largest = 0;
  // One more than the given parameters, because the first stored value is the function's own
  // number. Jonswap with 3.3, 0.07 and 0.09 is stored as k, 3.3, 0.07, 0.09, four values.
  const int npar = static_cast<int>(par.size()) + 1;
  for (int i = 0; i < n; ++i) {
    const std::string name = names.substr(static_cast<size_t>(8 * i), 8);
    const int iarec = ZuFindFun(name);
    std::vector<float> stored(static_cast<size_t>(npar), 0.0f);
    int nval = 0;
    QBFRA1(JGET, f.tab, iarec, f.par, stored, npar, nval);
    // A row with fewer values than needed can never match, so the zeros that pad the buffer are
    // not mistaken for parameters.
    bool same = nval >= npar;
    for (size_t k = 0; same && k < par.size(); ++k) {
      const float d = stored[k + 1] - par[k];
      same = d < 1.0e-5f && -d < 1.0e-5f;
    }
    if (same) return name;
    // The number comes from the stored first value, not from the digits in the name. With 1 and 4
    // in use the next is 5; gaps are not filled.
    largest = std::max(largest, ZuNint(nval > 0 ? stored[0] : 0.0f));
  }
  const int k = 1 + largest;
  Chars<4> digits;
  int lout = 0;
  ITOCHR(k, "Left", digits.span(), 4, lout);
  // Four letters of prefix and four places for the left-adjusted number make up the eight
  // characters of a name.
  const std::string name = std::string(prefix) + std::string(digits.view());
  std::vector<float> values{static_cast<float>(k)};
  values.insert(values.end(), par.begin(), par.end());
  const std::array<int32_t, 1> sizes{npar};
  const std::array<int32_t, 1> fields{f.par};
  int iarec = JNOADR, status = 0;
  QBNEWV(f.tab, 1, sizes, fields, iarec, status);
  if (status != 0) return name;
  Chars<8> nam(name);
  int nch = 8;
  QBFC1(JPUT, f.tab, iarec, f.nam, nam.span(), nch);
  int nval = npar;
  QBFRA1(JPUT, f.tab, iarec, f.par, values, npar, nval);
  Chars<16> typ(type);
  // The count is passed by reference and held 8 for the name, so it is set anew for the
  // 16-character type.
  nch = 16;
  QBFC1(JPUT, f.tab, iarec, f.typ, typ.span(), nch);
  return name;
}

void RefuseIssc(std::string_view name, std::string_view spectrum) {
  MSGPUT("Wave statistics");
  MSGADD(1, PaddedTrim(name));
  MSGADD(1, "is of type ISSC-SCATTER and can not be");
  MSGADD(1, "assiged to " + std::string(spectrum) + " spectrum.");
  MSGUSE(1);
}

// Reads the whole dialog first, then checks the parameters, the statistics and its type. Each
// refusal comes before a shape function is looked up or made, so a refused command adds none to
// the database.
void AssignShape(int& STATUS) {
  Chars<8> name;
  if (!GetName("StaNam", name, STATUS)) return;
  int s = 0;
  if (!GetAlternative("SpcTyp", kShapes, s, STATUS)) return;
  Bounds b;
  int p = 0;
  if (!GetAlternative("SeaSta", kSeaStates, p, STATUS)) return;
  std::array<float, 5> v{};
  const std::array<std::string_view, 5> idents{"Gamma", "SigmaA", "SigmaB", "LFac", "NFac"};
  // All five are read whatever the spectrum, but only those of the chosen shape are checked and
  // used.
  for (size_t k = 0; k < 5; ++k) {
    XSGREA(idents[k], v[k], STATUS);
    if (Failed(STATUS)) return;
  }
  // For "All" the call is skipped and the bounds keep their default of covering every sea state.
  if (p == 2 && !GetBounds(b, STATUS)) return;
  if (s == 2) {
    // The JONSWAP spectrum takes the logarithm of the peak factor and
    // divides by the squares of the peak widths.
    bool ok = true;
    constexpr std::array<std::string_view, 3> kWhat{"The peak enhancement factor gamma", "The peak width sigma A",
                                                    "The peak width sigma B"};
    for (size_t k = 0; k < 3; ++k) {
      // Written as "above 0 passes", so that a NaN is refused along with zero and negative values.
      // The loop goes on, and each bad value gets its own line.
      if (v[k] > 0.0f) continue;
      ZuPutOutOfRange(kWhat[k], v[k], "it must be above 0");
      ok = false;
    }
    if (!ok) {
      MSGPUT("The Jonswap spectrum is NOT assigned");
      MSGUSE(2);
      STATUS = 1;
      return;
    }
  }
  // The General Gamma spectrum's moments and coefficients are computed only
  // within its range of L and N.
  if (s == 3 && !ZuGammaShapeUsable(v[3], v[4])) {
    ZuPutUnusableGamma("The General Gamma shape", v[3], v[4]);
    MSGPUT("The General Gamma spectrum is NOT assigned");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // The statistics is looked for first, so that no shape function is made
  // for one that was deleted meanwhile.
  const int iarec = ZuFindWst(name.view());
  if (iarec == JNOADR) {
    ReportNoStatistics(name.view());
    STATUS = 1;
    return;
  }
  const WstFields f = ZuWstFields();
  const std::string type = ReadText(f.tab, iarec, f.typ, 72);
  // The sixteen characters compared are the start of ALL-PARAM-SCATTER, so whatever follows them
  // in the field does not matter.
  if (type.substr(0, 16) == "ALL-PARAM-SCATTE") {
    MSGPUT("Wave statistics $$$$$$$$ is of type ALL-PARAM-SCATTER,");
    MSGCHR(name.view());
    MSGPUT("hence a spectrum shape cannot be assigned.");
    MSGUSE(1);
    STATUS = 1;
    return;
  }
  const bool issc = PaddedTrim(type) == "ISSC-SCATTER";
  // The pairing is strict both ways: ISSC-SCATTER statistics take only the ISSC spectrum, and the
  // last case of the switch refuses that spectrum for other types.
  if (s != 4 && issc) {
    RefuseIssc(name.view(), kShapes[static_cast<size_t>(s - 1)]);
    STATUS = 1;
    return;
  }
  std::string shape;
  switch (s) {
    case 1:
      // No dialog parameters belong to this shape, so one fixed name serves all statistics and no
      // search for equal parameters is needed.
      shape = "PDPM1";
      ZuEnsureShape(shape, "WAV-SHA-PM");
      break;
    case 2: shape = SharedShape("PDJO", "WAV-SHA-JONSWAP", std::array<float, 3>{v[0], v[1], v[2]}); break;
    case 3: shape = SharedShape("PDGM", "WAV-SHA-GAMMA", std::array<float, 2>{v[3], v[4]}); break;
    default:
      if (!issc) {
        MSGPUT("Wave statistics");
        MSGADD(1, PaddedTrim(name.view()));
        MSGADD(1, "is not of type ISSC-SCATTER. Assign wave");
        MSGADD(1, "statistics of correct type for the ISSC");
        MSGADD(1, "spectrum.");
        MSGUSE(1);
        STATUS = 1;
        return;
      }
      shape = "PDIS";
      ZuEnsureShape(shape, "WAV-SHA-ISSC");
      break;
  }
  b.all = p == 1;
  AssignSeaStates(iarec, f.spc, shape, b);
}

// Each value is put only while STATUS is 0, so the first failure stops the rest and is the one
// reported.
void WssDefaults(int& STATUS) {
  XSPALT("SpcTyp", "Pierson Moskowitz", STATUS);
  if (STATUS == 0) XSPALT("SeaSta", "All", STATUS);
  for (auto [ident, v] :
       {std::pair{"Gamma", 3.3f}, {"SigmaA", 0.07f}, {"SigmaB", 0.09f}, {"LFac", 5.0f}, {"NFac", 4.0f}}) {
    if (STATUS == 0) XSPREA(ident, v, STATUS);
  }
  Failed(STATUS);
}

// ---- spreading ---------------------------------------------------------------

void PutSpreadingNames(int& STATUS) {
  std::string names(kMaxNames * 8, ' ');
  int n = 0;
  // One place is kept free for the entry added below: with 999 names, NONE fills characters 7992
  // to 7999 of the 8000.
  ZUFLNA("FUN.NAM", "WAV-SPR", kMaxNames - 1, n, names, 8);
  names.replace(static_cast<size_t>(8 * n), 8, "NONE    ");
  ++n;
  int nput = 0;
  XSPTVC("SprNam", std::string_view(names).substr(0, static_cast<size_t>(8 * n)), n, nput, STATUS, 8);
  Failed(STATUS);
}

// The spreading of the first sea state stands for the whole statistics, even when others differ.
// Statistics without sea states leave the dialog field as it was.
void ShowSpreading(int& STATUS) {
  Chars<8> name;
  if (!GetName("StaNam", name, STATUS)) return;
  const int iarec = ZuFindWst(name.view());
  if (iarec == JNOADR) {
    ReportNoStatistics(name.view());
    STATUS = 1;
    return;
  }
  const WstFields f = ZuWstFields();
  int n = 0;
  DEDYLA(f.tab, iarec, f.spr, n);
  if (n < 1) return;
  Chars<8> first;
  int one = 1;
  DEDYAC(JGET, f.tab, iarec, f.spr, 1, one, first.span(), 8);
  XSPTXT("SprNam", first.view(), STATUS);
  Failed(STATUS);
}

// The chosen text is stored as it stands, so NONE is written into the sea states like the name of
// a function.
void AssignSpreading(int& STATUS) {
  Chars<8> name, spreading;
  if (!GetName("StaNam", name, STATUS) || !GetName("SprNam", spreading, STATUS)) return;
  const int iarec = ZuFindWst(name.view());
  if (iarec == JNOADR) {
    ReportNoStatistics(name.view());
    STATUS = 1;
    return;
  }
  Bounds b;
  if (!GetBounds(b, STATUS)) return;
  AssignSeaStates(iarec, ZuWstFields().spr, spreading.view(), b);
}

}  // namespace

void ZUAWDP(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Ass+WDP+Dir+Fil") {
    std::vector<float> angles(kMaxNames);
    int n = 0, left = 0, nput = 0;
    // The last argument receives the number of directions that did not fit. It is kept apart from
    // STATUS because a cut list is no failure here: of 1005 directions 1000 are listed.
    ZUGDIR(kMaxNames, n, angles, left);
    XSPRVC("WavDir", angles, n, nput, STATUS);
    Failed(STATUS);
    return;
  }
  if (code != "Ass+WDP+Dir+Upd" && code != "Ass+WDP+Acc") {
    Illegal("ZUAWDP", ACTION);
    STATUS = 1;
    return;
  }
  const FwdFields f = ResolveFwd();
  int iarec = JNOADR;
  // Two exits in one: a buffer failure leaves with STATUS 1, a direction without a row with STATUS
  // 0. Past this line the row and the field identifiers are valid.
  if (!ChosenDirection(f, iarec, STATUS) || iarec == JNOADR) return;
  float prob = 0.0f;
  if (code == "Ass+WDP+Dir+Upd") {
    QBFR1(JGET, f.tab, iarec, f.prb, prob);
    XSPREA("Prob", prob, STATUS);
    Failed(STATUS);
    return;
  }
  XSGREA("Prob", prob, STATUS);
  if (Failed(STATUS)) return;
  QBFR1(JPUT, f.tab, iarec, f.prb, prob);
}

void ZUAWST(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code != "Ass+WSt+Dir+Upd" && code != "Ass+WSt+Acc") {
    Illegal("ZUAWST", ACTION);
    STATUS = 1;
    return;
  }
  const FwdFields f = ResolveFwd();
  int iarec = JNOADR;
  if (!ChosenDirection(f, iarec, STATUS) || iarec == JNOADR) return;
  if (code == "Ass+WSt+Dir+Upd") {
    const std::string sta = ReadText(f.tab, iarec, f.sta, 8);
    const std::string_view t = PaddedTrim(sta);
    // These texts and a blank field stand for "no statistics assigned"; the dialog then shows an
    // undefined field instead of offering the marker as a name.
    if (t == "UNDEFINE" || t == "$NONE" || t.empty()) {
      XSPUND("StaNam", STATUS);
    } else {
      XSPTXT("StaNam", sta, STATUS);
    }
    Failed(STATUS);
    return;
  }
  Chars<8> name;
  if (!GetName("StaNam", name, STATUS)) return;
  int nch = 8;
  QBFC1(JPUT, f.tab, iarec, f.sta, name.span(), nch);
}

void ZUAWSS(std::string_view ACTION, int& STATUS) {
  // Cleared first, because the helpers below change STATUS only through the calls they make or on
  // a refusal.
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Ass+WSS+Nam+Fil") {
    PutStatisticsNames("StaNam", STATUS);
  } else if (code == "Ass+WSS+Upd") {
    WssDefaults(STATUS);
  } else if (code == "Ass+WSS+Acc") {
    AssignShape(STATUS);
  } else {
    Illegal("ZUAWSS", ACTION);
    STATUS = 1;
  }
}

void ZUAWSF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Ass+WSF+Sta+Fil") {
    PutStatisticsNames("StaNam", STATUS);
  } else if (code == "Ass+WSF+Spr+Fil") {
    PutSpreadingNames(STATUS);
  } else if (code == "Ass+WSF+Sta+Upd") {
    ShowSpreading(STATUS);
  } else if (code == "Ass+WSF+Acc") {
    AssignSpreading(STATUS);
  } else {
    Illegal("ZUAWSF", ACTION);
    STATUS = 1;
  }
}

}  // namespace korvel
