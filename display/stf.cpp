#include "display/stf.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "display/vtfseries.h"
#include "fatigue/principal.h"
#include "fatigue/resultrec.h"
#include "fatigue/static.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "frame/superelements.h"
#include "hotspot/ckstress.h"
#include "hotspot/hsstress.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/define_internal.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "resfile/records/status.h"
#include "resfile/records/toolkit_read.h"

namespace korvel {

namespace {

constexpr float kDegrees = kSingleDegreesPerRadian;

struct Element {
  int external = 0, internal = 0, type = 0;
};

// The element numbers of one results file and superelement, kept after a
// scan that read every element record without a failure.
struct ElementMap {
  bool valid = false;
  std::int64_t slot = 0, file = 0, superelement = -1, table = 0;
  std::int32_t records = 0;
  std::map<int, Element> byNumber;
};

struct StfState {
  ElementMap elements;
  std::vector<float> sext, sscf, slt, tmat, out, hout, record;
  std::vector<std::array<float, 12>> t2, t32;  // hot-spot rows per frequency
  int lastDefinition = -1, ncd = 0;
  bool holdWaves = false, wavesHeld = false;
  KvStfWaves waves;
  std::array<int32_t, 20> map{};
};

StfState& State() { return ModuleState<StfState, Lifetime::Model, ResetLayer::Results>::Get(); }

void Say(std::initializer_list<std::string_view> parts, int severity) {
  bool first = true;
  for (std::string_view p : parts) {
    if (first) MSGPUT(p);
    else MSGADD(1, p);
    first = false;
  }
  MSGUSE(severity);
}

// Whether a superelement model is current (YXNSUP in directory 2).
bool ModelExists() {
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  int status = 0;
  YXNSUP(status);
  RSSELD(saved, st);
  return status == 0;
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

// Words 2 to 4 of GELMNT1 record REF; the record layer's status.
int ReadElement(int ref, Element& e) {
  std::vector<float> rec(1100);
  const std::array<std::int32_t, 1> iref = {ref};
  std::int32_t nwg = 0, st = 0;
  GRES73("GELMNT1", nwg, iref, 1, rec, 1100, st);
  if (st == 0) e = {Round(rec[1]), Round(rec[2]), Round(rec[3])};
  return st;
}

// The element's type data and stress points; IERR 7200 for a type the
// program does not treat (reported).
void Complete(const Element& e, const std::array<int32_t, 200>& treated, int& ELNOX, int& IELNO, int& ITYP, int& ICAT,
              int& NNOD, int& IDIM, int& NPTS, int& IERR) {
  ELNOX = e.external;
  IELNO = e.internal;
  ITYP = e.type;
  if (ITYP < 1 || ITYP > 200 || treated[static_cast<std::size_t>(ITYP - 1)] != ITYP) {
    IERR = 7200;
    Say({"Error return from KVELCH"}, 2);
    return;
  }
  NPTS = 8;
  int st = 0;
  ELNNOD(ITYP, NNOD, st);
  ELDIMN(ITYP, IDIM, st);
  ELCATG(ITYP, ICAT, st);
  if (IDIM == 2) NPTS = NNOD == 4 ? 10 : NNOD == 6 ? 6 : 8;
  else if (IDIM == 3) NPTS = (ITYP == kSolidTetrahedron10 || ITYP == kSolidTetrahedron4) ? 4 : 8;
}

// Steps shared by both forms: the model, the treated types, the number;
// false when the call ends there.
bool Begin(int IELNOX, std::array<int32_t, 200>& treated, std::int32_t& nrec, int& IERR) {
  IERR = 0;
  if (!ModelExists()) {
    IERR = -1;
    Say({"Error return from KVELCH. Model does not", "exist in current directory."}, 2);
    return false;
  }
  int n = 0, st = 0;
  treated.fill(0);
  settings::kKorvelElements.get(200, 1, n, treated, st);
  if (IELNOX < 1) {
    IERR = -1;
    MSGPUT("Error return from KVELCH. Input element number");
    MSGADI(1, IELNOX);
    MSGADD(1, "is illegal.");
    MSGUSE(2);
    return false;
  }
  std::array<std::int32_t, 3> sizes{};
  std::int32_t nref = 0, ierr = 0;
  GNRC73("GELMNT1", nrec, sizes, nref, ierr);
  if (ierr != 0) {
    IERR = 7220;
    Say({"Error return from KVELCH"}, 2);
    return false;
  }
  if (nrec <= 0) {
    IERR = 7210;
    return false;
  }
  return true;
}

// The scan from the first record; FOUND the element.
bool Scan(int IELNOX, std::int32_t nrec, Element& found, int& IERR) {
  for (int ref = 1; ref <= nrec; ++ref) {
    Element e;
    const int st = ReadElement(ref, e);
    if (st != 0) {
      IERR = st == kRecEmpty ? 7210 : 7220;
      Say({"Error return from KVELCH"}, 2);
      return false;
    }
    if (e.external == IELNOX) {
      found = e;
      return true;
    }
  }
  IERR = 7210;
  return false;
}

}  // namespace

void KvElchScan(int IELNOX, int& ELNOX, int& IELNO, int& ITYP, int& ICAT, int& NNOD, int& IDIM, int& NPTS, int& IERR) {
  std::array<int32_t, 200> treated{};
  std::int32_t nrec = 0;
  if (!Begin(IELNOX, treated, nrec, IERR)) return;
  Element e;
  if (!Scan(IELNOX, nrec, e, IERR)) return;
  Complete(e, treated, ELNOX, IELNO, ITYP, ICAT, NNOD, IDIM, NPTS, IERR);
}

void KVELCH(int IELNOX, int& ELNOX, int& IELNO, int& ITYP, int& ICAT, int& NNOD, int& IDIM, int& NPTS, int& IERR) {
  std::array<int32_t, 200> treated{};
  std::int32_t nrec = 0;
  if (!Begin(IELNOX, treated, nrec, IERR)) return;
  // The file and superelement the numbers belong to.
  RecordLayerState& r = RecordsState();
  const std::int64_t slot = r.IINP;
  const FileSlot* fs = slot > 0 && slot < static_cast<std::int64_t>(r.slots.size()) ? &r.Slot(slot) : nullptr;
  ElementMap& m = State().elements;
  const bool same = fs != nullptr && m.valid && m.slot == slot && m.file == fs->IFILE && m.superelement == fs->ISELSE &&
                    m.table == fs->IPTADR && m.records == nrec;
  if (!same && fs != nullptr) {
    ElementMap fresh;
    fresh.slot = slot;
    fresh.file = fs->IFILE;
    fresh.superelement = fs->ISELSE;
    fresh.table = fs->IPTADR;
    fresh.records = nrec;
    bool whole = true;
    for (int ref = 1; ref <= nrec && whole; ++ref) {
      Element e;
      if (ReadElement(ref, e) != 0) whole = false;
      else fresh.byNumber.emplace(e.external, e);  // the first of equal numbers, as the scan finds it
    }
    fresh.valid = whole;
    m = std::move(fresh);
  }
  if (!m.valid) {
    // A record that cannot be read: the scan says where it stops.
    Element e;
    if (!Scan(IELNOX, nrec, e, IERR)) return;
    Complete(e, treated, ELNOX, IELNO, ITYP, ICAT, NNOD, IDIM, NPTS, IERR);
    return;
  }
  const auto it = m.byNumber.find(IELNOX);
  if (it == m.byNumber.end()) {
    IERR = 7210;
    return;
  }
  Complete(it->second, treated, ELNOX, IELNO, ITYP, ICAT, NNOD, IDIM, NPTS, IERR);
}

// ---- the value of a component ----

float KvStfValue(int COMP, std::span<const float, 12> V) {
  if (COMP >= 5 && COMP <= 16) return V[static_cast<std::size_t>(COMP - 5)];
  constexpr std::array<int, 5> counts = {5, 3, 3, 4, 1};
  std::array<float, 5> steps{};
  steps[0] = kSingleTwoPi / 5.0f;
  for (int k = 1; k < 4; ++k)
    steps[static_cast<std::size_t>(k)] =
        steps[static_cast<std::size_t>(k - 1)] / static_cast<float>(counts[static_cast<std::size_t>(k)]);
  steps[4] = steps[3] / 1.0f;
  auto tensor = [&](double phi, std::array<double, 6>& s) {
    const double c = std::cos(phi), sn = std::sin(phi);
    for (std::size_t j = 0; j < 6; ++j)
      s[j] = static_cast<double>(V[2 * j]) * c - static_cast<double>(V[2 * j + 1]) * sn;
  };
  std::array<double, 3> bestP{};
  double best = -485165184.0, bestPhi = 0.0;
  auto evaluate = [&](double phi) {
    std::array<double, 6> s{};
    tensor(phi, s);
    std::array<double, 3> p{};
    double v = 0.0;
    if (COMP <= 3 || COMP == 17) {
      Matrix3 t{};
      KVPRIN(s, p, t);
      v = std::fabs(p[0]);
    } else if (COMP == 4 || COMP == 18) {
      v = std::sqrt(0.5 * ((s[0] - s[1]) * (s[0] - s[1]) + (s[1] - s[2]) * (s[1] - s[2]) +
                           (s[2] - s[0]) * (s[2] - s[0]) + 6.0 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5])));
    } else {
      v = std::fabs(s[static_cast<std::size_t>(COMP - 19)]);
    }
    if (v > best) {
      best = v;
      bestPhi = phi;
      if (COMP <= 3) bestP = p;
    }
  };
  for (int i = 0; i < counts[0]; ++i) evaluate(static_cast<double>(static_cast<float>(i) * steps[0]));
  for (std::size_t k = 1; k < 5; ++k) {
    const double start = bestPhi - static_cast<double>(steps[k - 1]) / 2.0;
    for (int i = 0; i <= counts[k]; ++i) evaluate(start + static_cast<double>(i) * static_cast<double>(steps[k]));
  }
  if (COMP >= 1 && COMP <= 3) return static_cast<float>(bestP[static_cast<std::size_t>(COMP - 1)]);
  if (COMP == 4) return static_cast<float>(best);
  float degrees = static_cast<float>(bestPhi) * kDegrees;
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees;
}

// ---- the wave data ----

KvStfWaves KvStfModelWaves() {
  KvStfWaves w;
  const ScopedDirectory in(1);
  const YxField ang = YxResolve("FWD.ANG"), omg = YxResolve("FWD.OMG"), res = YxResolve("FWD.RES");
  if (!ang.ok || !omg.ok || !res.ok) return w;
  std::vector<std::vector<int32_t>> cases;
  for (int iarec = JNOADR;;) {
    QBADAD(ang.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    float a = 0.0f;
    QBFR1(JGET, ang.tab, iarec, ang.fld, a);
    std::vector<int32_t> rc(400, JNOADR);
    int got = 0;
    QBFIA1(JGET, res.tab, iarec, res.fld, std::span<int32_t>(rc), 400, got);
    rc.resize(static_cast<std::size_t>(std::clamp(got, 0, 400)));
    if (w.angles.empty()) {
      std::vector<float> om(800, 0.0f);
      int n = 0;
      QBFRA1(JGET, omg.tab, iarec, omg.fld, std::span<float>(om), 800, n);
      const std::size_t nf = std::min(rc.size(), static_cast<std::size_t>(std::clamp(n, 0, 800)));
      w.omega.assign(om.begin(), om.begin() + static_cast<std::ptrdiff_t>(nf));
    }
    w.angles.push_back(a);
    cases.push_back(rc);
  }
  const std::size_t nf = w.omega.size(), nd = w.angles.size();
  w.cases.assign(nf * nd, JNOADR);
  for (std::size_t d = 0; d < nd; ++d)
    for (std::size_t f = 0; f < nf && f < cases[d].size(); ++f) w.cases[f * nd + d] = cases[d][f];
  return w;
}

// ---- one transfer function ----

namespace {

// The check-point kind of the settings: hot spots, the position IPOS of an
// element's check points, or its stress points.
std::string_view StfKindWord(int KIND, int IPOS) {
  static constexpr std::array<std::string_view, 5> kKinds = {"STRS-PNT", "SURF-PNT", "CORN-PNT", "MID-PLAN",
                                                             "MEMBRANE"};
  return KIND == 2 ? "HOTSPOTS" : KIND == 1 ? kKinds[static_cast<std::size_t>(std::clamp(IPOS, 0, 4))] : "STRS-PNT";
}

// Reports an element that KVELCH did not find, or whose data it could not
// read (IERR 1 then); true when the display ends there.
bool ElementRefused(int IELEM, int& IERR) {
  if (IERR == 7200 || IERR == 7210) {
    MSGPUT("Display Stress Transfer Functions:");
    MSGADD(1, "Element");
    MSGADI(1, IELEM);
    MSGADD(1, IERR == 7200 ? "is not a Korvel element." : "is not found in current model.");
    MSGUSE(2);
    IERR = 1;
    return true;
  }
  if (IERR == 7220) {
    Say({"Display Stress Transfer Functions:", "Error reading element data in subroutine", "KVDIST."}, 2);
    IERR = 1;
    return true;
  }
  return IERR != 0;
}

// The model's wave directions, frequencies and result cases, read again
// unless they are held from an earlier call.
const KvStfWaves& StfWaves(StfState& s) {
  if (!s.holdWaves || !s.wavesHeld) {
    s.waves = KvStfModelWaves();
    s.wavesHeld = s.holdWaves;
  }
  return s.waves;
}

// The index of the wave direction WDIR (degrees, within 0.1); -1, reported,
// when the model has none such.
int WaveDirection(const KvStfWaves& waves, float WDIR) {
  const int ndir = static_cast<int>(waves.angles.size());
  int dir = -1;
  for (int k = 0; k < ndir && dir < 0; ++k)
    if (std::fabs(WDIR - waves.angles[static_cast<std::size_t>(k)] * kDegrees) < 0.1f) dir = k;
  if (dir < 0) {
    MSGPUT("Display Stress Transfer Functions:");
    MSGADD(1, "Error from STDSTF. Wave direction ");
    MSGADR(1, WDIR, "Pretty", 4);
    MSGADD(1, "is not found.");
    MSGUSE(2);
  }
  return dir;
}

// Reads the stress record of result case IAREC for internal element IELNO
// into the state's record, and ICPX whether it is complex; false, reported,
// when the case or the record cannot be read.
bool ReadCaseStresses(StfState& s, int iarec, int ielno, int& icpx) {
  int ical = 0, irs = 0, st = 0;
  Chars<8> name;
  KVRESG(iarec, ical, icpx, irs, name, st);
  if (irs < 1) {
    MSGPUT("Display Stress Transfer Functions:");
    MSGADD(1, "Result case reference number");
    MSGADI(1, irs);
    MSGADD(1, "is out of order.");
    MSGUSE(2);
    return false;
  }
  const int rst = KvReadStressRecord(irs, ielno, s.record);
  if (rst != 0 || s.record.size() < 5) {
    Chars<72> text;
    GERR73(rst, text.span());
    MSGPUT("Error in KVDSTF");
    MSGPUT(text.trimmed());
    MSGUSE(2);
    return false;
  }
  return true;
}

// The stress codes of the record's stress-type definition and the slots
// they map to, read when the definition differs from the last one read.
void ReadStressDefinition(StfState& s) {
  const int definition = Round(s.record[4]);
  if (definition == s.lastDefinition) return;
  std::array<int32_t, 20> codes{};
  int32_t ref = definition, ncd = 0, vst = 0;
  VKTRRS("RDSTRESS", ref, 20, codes, ncd, vst);
  s.ncd = std::clamp<int32_t>(vst == 0 ? ncd : 0, 0, 20);
  std::array<int, 20> icodes{}, slots{};
  for (int c = 0; c < s.ncd; ++c) icodes[static_cast<std::size_t>(c)] = codes[static_cast<std::size_t>(c)];
  int kept = 0, ist = 0;
  IXLOW7(icodes, s.ncd, kept, slots, ist);
  for (int c = 0; c < 20; ++c) s.map[static_cast<std::size_t>(c)] = c < s.ncd ? slots[static_cast<std::size_t>(c)] : -1;
  s.lastDefinition = definition;
}

// Clears the state's stress buffers for a record of NFIELD words and LP
// words a point. The stress point transformations are cleared only at the
// first frequency (FIRST): the stress path reads them with the element's
// definition there and uses them at every later frequency.
void ClearStressBuffers(StfState& s, int nfield, int lp, bool first) {
  const std::size_t room = static_cast<std::size_t>(std::max(nfield, 5 + lp * 27)) + 1;
  for (std::vector<float>* v : {&s.sext, &s.sscf, &s.slt, &s.out})
    if (v->size() != room) v->assign(room, 0.0f);
    else std::fill(v->begin(), v->end(), 0.0f);
  if (first || s.tmat.size() != 9 * 28) s.tmat.assign(9 * 28, 0.0f);
  s.hout.assign(12, 0.0f);
}

// The LP words of one point from word AT of FROM (zero past its end).
void TakePoint(const std::vector<float>& from, std::size_t at, int lp, std::array<float, 12>& to) {
  to.fill(0.0f);
  for (int k = 0; k < lp; ++k)
    if (at + static_cast<std::size_t>(k) < from.size())
      to[static_cast<std::size_t>(k)] = from[at + static_cast<std::size_t>(k)];
}

// Real stresses (CX 0): six values spread into the pair layout.
void SpreadReal(int cx, std::array<float, 12>& v) {
  if (cx != 0) return;
  for (int k = 5; k >= 0; --k) {
    v[static_cast<std::size_t>(2 * k)] = v[static_cast<std::size_t>(k)];
    v[static_cast<std::size_t>(2 * k + 1)] = 0.0f;
  }
}

// What one transfer function is taken from: the arguments of KVDSTF, its
// check-point kind word and the element's data.
struct StfPoint {
  int KIND = 0, IGLOB = 0, IPNT = 0, IHREC = 0;
  std::string_view kind;
  int icat = 0, npts = 0;
};

// The stress vector of the point at frequency I from the stresses of the
// state (CX complex, LP words a point, NFIELD words): a stress point, a
// check point (on the mid-plane of a shell the mean of its two faces), or
// a hot spot (the hot-spot points 2 and 3 kept for the corrected point).
void PointStresses(StfState& s, const StfPoint& p, int i, int cx, int lp, int nfield, std::array<float, 12>& vec) {
  // The local axes are the stresses for extrapolation; the global ones
  // the long-term stresses turned into global axes (hot spots: both).
  const std::vector<float>& local = s.sext;
  const std::vector<float>& global = p.KIND == 2 ? s.sext : s.slt;
  const int IPNT = p.IPNT;
  if (p.KIND == 0) {
    if (IPNT > 0) {
      TakePoint(local, 5 + static_cast<std::size_t>((IPNT - 1) * lp), lp, vec);
      SpreadReal(cx, vec);
    }
  } else if (p.KIND == 1) {
    int face = 0, est = 0;
    KVEXTR(1, i + 1, lp, cx, p.kind, 0, face, 1, nfield, p.IGLOB == 1 ? global : local, s.out, s.hout, est);
    const bool mid = p.kind == "MID-PLAN" || p.kind == "MEMBRANE";
    if (!mid && IPNT > 0) {
      TakePoint(s.out, static_cast<std::size_t>((IPNT - 1) * lp), lp, vec);
      SpreadReal(cx, vec);
    } else if (mid && p.icat == 2 && IPNT > 0) {
      std::array<float, 12> a{}, b{};
      TakePoint(s.out, static_cast<std::size_t>((IPNT - 1) * lp), lp, a);
      TakePoint(s.out, static_cast<std::size_t>((IPNT + p.npts / 2 - 1) * lp), lp, b);
      SpreadReal(cx, a);
      SpreadReal(cx, b);
      for (std::size_t k = 0; k < 12; ++k) vec[k] = 0.5f * (a[k] + b[k]);
    }
  } else if (IPNT == 2 || IPNT == 3) {
    int face = 0, est = 0;
    KVEXTR(1, i + 1, lp, cx, "HOTSPOTS", p.IHREC, face, IPNT, nfield, global, s.out, s.hout, est);
    TakePoint(s.hout, 0, lp, vec);
    SpreadReal(cx, vec);
    if (static_cast<std::size_t>(i) < s.t2.size()) (IPNT == 2 ? s.t2 : s.t32)[static_cast<std::size_t>(i)] = vec;
  } else if (static_cast<std::size_t>(i) < s.t2.size()) {
    KVHCOR(p.IHREC, 12, s.t2[static_cast<std::size_t>(i)], s.t32[static_cast<std::size_t>(i)], vec);
  }
}

// The stress vector of the point at frequency I from the record of result
// case IAREC; false, reported, when the record cannot be read.
bool FrequencyStresses(StfState& s, const StfPoint& p, int i, int iarec, int ielno, std::array<float, 12>& vec) {
  int icpx = 0;
  if (!ReadCaseStresses(s, iarec, ielno, icpx)) return false;
  const int cx = icpx != 0 ? 1 : 0;
  ReadStressDefinition(s);
  const int lp = 6 * (cx + 1);
  const int ls = std::max(s.ncd * (cx + 1), 1);
  const int words = std::clamp(Round(s.record[0]), 5, static_cast<int>(s.record.size()));
  const int nfield = (words - 5) * lp / ls + 5;
  ClearStressBuffers(s, nfield, lp, i == 0);
  int type = 0;
  const std::array<float, 3> one = {1.0f, 1.0f, 1.0f};
  KVGLB(false, type, 1, i + 1, s.ncd, cx, std::span<const int32_t>(s.map.data(), static_cast<std::size_t>(s.ncd)),
        static_cast<int>(s.record.size()), nfield, p.kind, p.KIND == 2 ? p.IPNT : 1, p.KIND == 2 ? p.IHREC : 0, one,
        s.record, s.sext, s.sscf, s.slt, s.tmat);
  PointStresses(s, p, i, cx, lp, nfield, vec);
  return true;
}

}  // namespace

void KVDSTF(int KIND, int IGLOB, int IPOS, int IELEM, int IHREC, int IPNT, std::string& COMP, float WDIR,
            std::vector<float>& TF, int& IERR) {
  IERR = 0;
  StfState& s = State();
  const std::string_view kind = StfKindWord(KIND, IPOS);
  KvStoreText(settings::kFatigueCheckPoints, kind);
  std::string canonical;
  const int comp = KvStfComponent(COMP, canonical);
  if (comp > 0) COMP = canonical;

  int elnox = 0, ielno = 0, ityp = 0, icat = 0, nnod = 0, idim = 0, npts = 0;
  KVELCH(IELEM, elnox, ielno, ityp, icat, nnod, idim, npts, IERR);
  if (ElementRefused(IELEM, IERR)) return;

  const KvStfWaves& waves = StfWaves(s);
  const int nfreq = static_cast<int>(waves.omega.size()), ndir = static_cast<int>(waves.angles.size());
  if (KIND == 2 && IPNT == 2 && static_cast<int>(s.t2.size()) != nfreq) {
    s.t2.assign(static_cast<std::size_t>(nfreq), {});
    s.t32.assign(static_cast<std::size_t>(nfreq), {});
  }
  const int dir = WaveDirection(waves, WDIR);
  if (dir < 0) {
    IERR = 1;
    return;
  }
  if (nfreq < 1) return;
  if (static_cast<int>(TF.size()) < nfreq) TF.resize(static_cast<std::size_t>(nfreq), 0.0f);
  s.lastDefinition = -1;  // the stress-type record is read again at each call's first frequency
  CheckStressSettings& settings = CheckStressRunSettings();
  const CheckStressSettings savedSettings = settings;
  settings = CheckStressSettings{};
  settings.longTermGlobal = KIND == 1 && IGLOB == 1;
  const StfPoint point{KIND, IGLOB, IPNT, IHREC, kind, icat, npts};
  std::array<float, 12> vec{};
  for (int i = 0; i < nfreq; ++i) {
    const int iarec =
        waves.cases[static_cast<std::size_t>(i) * static_cast<std::size_t>(ndir) + static_cast<std::size_t>(dir)];
    if (!FrequencyStresses(s, point, i, iarec, ielno, vec)) {
      IERR = 1;
      break;
    }
    TF[static_cast<std::size_t>(i)] = comp > 0 ? KvStfValue(comp, vec) : 0.0f;
  }
  settings = savedSettings;
}

void KvStfHoldWaves(bool hold) {
  State().holdWaves = hold;
  State().wavesHeld = false;
}

void ResetStfState() { State() = StfState{}; }

}  // namespace korvel
