// Stresses at element check points and the positions of the check points.
#include "hotspot/ckstress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/luinverse.h"
#include "foundation/numerics/machine.h"
#include "foundation/numerics/matvec.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "resfile/records/toolkit_read.h"

namespace korvel {

namespace {

// The largest stress point definition: nine words, 27 grid entries of four
// words and a transformation for each of the 27 points (360 words), and
// the room the record layer's own definition reader allows.
constexpr int kMaxDefinitionWords = 1100;
// Room for a GELMNT1 record in KVCPOS. ReadWords does not grow the buffer, so a record that the
// record layer reports as longer than this counts as not read.
constexpr int kElementWords = 1100;
// KVCPOS asks the caller for three floats for this many points before it knows the real count, so
// the largest grid always fits in XYZ.
constexpr int kMaxPositions = kGridEntries;
// An absolute limit for matrix entries in KVSPTR and KVCTRN, but relative to the largest component
// in the last step of KVTTRF.
constexpr float kTiny = 1.0e-10f;

// Records deliver whole numbers as floats; rounding to nearest keeps 2.9999998 as 3, where a plain
// cast would give 2.
int Rounded(float x) { return static_cast<int>(std::lround(x)); }

// The two extra statuses only tell where the record stands among others of the same
// identification; its words have arrived, so callers must not treat them as errors.
bool Delivered(int status) { return status == 0 || status == kRecMoreWithSameId || status == kRecLastWithSameId; }

// Only the first eight characters of KIND count and padding is dropped, so NAME must itself be no
// longer than eight characters to match.
bool KindIs(std::string_view kind, std::string_view name) {
  return PaddedTrim(kind.substr(0, std::min<std::size_t>(kind.size(), 8))) == name;
}

// The family decides which extrapolation steps KVEXCO and KVCOEX run: through the thickness, to
// the corners, or both.
enum class Family { None, Shell, Hexahedron, Prism, Tetrahedron };

Family FamilyOf(int type) {
  switch (type) {
    case kThinShellQuad4:
    case kThinShellTriangle3:
    case kThickShellTriangle6:
    case kThickShellQuad8: return Family::Shell;
    case kSolidBrick20:
    case kSolidBrick8: return Family::Hexahedron;
    case kSolidPrism15:
    case kSolidPrism6: return Family::Prism;
    case kSolidTetrahedron10:
    case kSolidTetrahedron4: return Family::Tetrahedron;
    default: return Family::None;
  }
}

// A decoded stress point definition: the grid, its points in grid order
// with their coordinates, and the field after the grid table.
struct Definition {
  int type = 0, nok = 0, noj = 0, noi = 0, nsptra = 0, coordRef = 0;
  // Stress point number at each grid position, indexed with GridAt; -1 marks a position without a
  // point.
  StressPointGrid ijk{};
  std::vector<int> points;
  // Three floats for each entry of points, in the same order. They follow the grid and not the
  // point number.
  std::vector<float> xyz;
  int after = 0;  // field number after the grid table
};

// Decodes RECORD (NWG words delivered). False when the grid counts lie
// outside 1 to 3 or the grid runs beyond the record.
bool DecodeDefinition(const std::vector<float>& record, int nwg, Definition& d) {
  // Takes the one-based word number of the record description, so field(4) is record[3].
  auto field = [&](int n) { return record[static_cast<std::size_t>(n - 1)]; };
  nwg = std::min(nwg, static_cast<int>(record.size()));
  if (nwg < 9) return false;
  d.coordRef = Rounded(field(4));
  d.type = Rounded(field(5));
  // Three counts packed in one number: 30201 gives nok 3, noj 2 and noi 1.
  const int packed = Rounded(field(7));
  d.nok = packed / 10000;
  d.noj = (packed % 10000) / 100;
  d.noi = packed % 100;
  d.nsptra = Rounded(field(8));
  // These limits must hold before the loop below, since the counts drive the indexes into the
  // fixed-size ijk.
  if (d.nok < 1 || d.nok > kGridSide || d.noj < 1 || d.noj > kGridSide || d.noi < 1 || d.noi > kGridSide) return false;
  d.ijk.fill(-1);
  d.points.clear();
  d.xyz.clear();
  // The grid table starts at word 10 and has entries of two lengths, so N has to be carried
  // through the loops and cannot be computed from k, j and i.
  int n = 10;
  for (int k = 1; k <= d.nok; ++k)
    for (int j = 1; j <= d.noj; ++j)
      for (int i = 1; i <= d.noi; ++i) {
        if (n > nwg) return false;
        const int s = Rounded(field(n));
        d.ijk[GridAt(k, j, i)] = s;
        // An empty position takes one word, a point four. With -1 in word 10 and a point number in
        // word 11, its coordinates are words 12 to 14 and the next entry starts at word 15.
        if (s == -1) {
          n += 1;
          continue;
        }
        if (n + 3 > nwg) return false;
        d.points.push_back(s);
        for (int c = 1; c <= 3; ++c) d.xyz.push_back(field(n + c));
        n += 4;
      }
  // The point transformations, when there are any, start at this word. A full 2 by 2 by 2 grid
  // takes 32 words, which makes it word 42.
  d.after = n;
  return true;
}

// Reads RDPOINTS (ISPALT, IELNO), the room grown to the record's length.
int ReadDefinition(int IELNO, int ISPALT, int room, std::vector<float>& record, int& nwg) {
  room = std::clamp(room, 10, kMaxDefinitionWords);
  record.assign(static_cast<std::size_t>(room), 0.0f);
  const std::array<std::int32_t, 2> iref = {ISPALT, IELNO};
  int status = 0;
  GRES73("RDPOINTS", nwg, iref, 2, record, room, status);
  // When the buffer is too short the first word gives the length needed, so one second read with
  // that room is enough. A length above kMaxDefinitionWords is not tried again and the status goes
  // back to the caller as a failure.
  if (status == kRecLongerThanBuffer) {
    const int length = Rounded(record[0]);
    if (length > room && length <= kMaxDefinitionWords) {
      record.assign(static_cast<std::size_t>(length), 0.0f);
      GRES73("RDPOINTS", nwg, iref, 2, record, length, status);
    }
  }
  return status;
}

// What KVGLB keeps between calls: the call with both counters at 1 fills it, and the calls that
// follow work from it without reading again.
struct GlbState {
  bool valid = false;
  int type = 0, cls = 0;
  Definition def;
  // Indexed directly by the point number, so entry 0 is unused and the size is the highest number
  // plus one.
  std::vector<char> identity;  // by stress point number
  bool allIdentity = true;
};

// The matrices of the last element extrapolated, with what they were built
// from.
struct ExtrapolationCache {
  // -1 means that no definition is held, which makes the next Prepare read one.
  int ielno = -1, ispalt = -1;  // element whose definition is held
  Definition def;
  bool built = false;
  // The values the matrices were built from. They count only while built is true.
  int keyType = 0, keyAlt = 0, keyRef = 0, keyNok = 0, keyNoj = 0, keyNoi = 0, keyFace = 0;
  int ndim = 0, nnod = 0, nlayer = 0;
  Family family = Family::None;
  std::array<float, kCornerMatrixWords> exmat{};
  std::array<float, 4> thkmat{};
  std::array<std::int32_t, 8> list{};
  int nlist = -1;
};

struct CheckStressState {
  CheckStressSettings settings;
  GlbState glb;
  // The field lookup is made once, and a failed lookup is remembered as well, until the state is
  // reset.
  bool hotResolved = false, hotOk = false;
  int hotTab = 0;
  std::array<int, 3> hotField{};
  HotSpotPointReader reader = nullptr;
  // KVEXCO works with the first and KVCOEX with the second, so alternating between stresses and
  // coordinates does not throw away the matrices of the other.
  ExtrapolationCache stresses, coordinates;
  std::array<std::int32_t, 10> cornerTable{};
  int cornerCount = 0;
  bool superelementRead = false;
  std::array<float, 16> superT{}, superTinv{};
  int superStatus = 0;
};

CheckStressState& State() {
  return ModuleState<CheckStressState, Lifetime::Program, ResetLayer::Interface, ResetCheckStressState>::Get();
}

// Looks up the three HOT fields on first use, then reads four doubles for point IHPNT from row
// IHREC. False means that the fields could not be found; KVGLB then leaves the thick shell shear
// of a hot-spot record unscaled.
bool DefaultHotSpotReader(int IHPNT, int IHREC, std::array<double, 4>& XI) {
  CheckStressState& s = State();
  if (!s.hotResolved) {
    s.hotResolved = true;
    s.hotOk = true;
    static constexpr std::array<std::string_view, 3> kFields = {"HOT.XIH", "HOT.XII", "HOT.XIJ"};
    for (std::size_t n = 0; n < kFields.size(); ++n) {
      int tab = 0, kind = 0, ierr = 0;
      QBGTID(kFields[n], tab, s.hotField[n], kind, ierr);
      if (ierr != 0) s.hotOk = false;
      s.hotTab = tab;
    }
  }
  if (!s.hotOk) return false;
  // A point number outside 1 to 3 has no field. XI keeps what the caller put there, which in KVGLB
  // is zeros.
  if (IHPNT < 1 || IHPNT > 3) return true;
  int nval = 4;
  QBFDA1(JGET, s.hotTab, IHREC, s.hotField[static_cast<std::size_t>(IHPNT - 1)], std::span<double>(XI), 4, nval);
  return true;
}

// Zero-based index of a value behind the five header words; values run fastest, then components,
// then points. Point 2, component 3, value 1 with two values and six components is 5 + 12 + 4 + 0
// = 21. All numbers are one-based, so a point below 1 would land in or before the header.
std::size_t Slot(int point, int comp, int value, int nval, int ncomp) {
  return static_cast<std::size_t>(5 + (point - 1) * ncomp * nval + (comp - 1) * nval + value - 1);
}

// Six values (point S, value V) of record R transformed with T(., ., S) into
// record OUT (which may be R).
void TransformPoint(std::span<const float> r, std::span<float> out, int point, int v, int nval,
                    std::span<const float> T) {
  // All six components are gathered before any is written, which is what allows OUT to be the same
  // record as R.
  std::array<float, 6> in{}, res{};
  for (int c = 1; c <= 6; ++c) in[static_cast<std::size_t>(c - 1)] = r[Slot(point, c, v, nval, 6)];
  KVTTRF(in, T.subspan(static_cast<std::size_t>((point - 1) * 9)).first<9>(), res);
  for (int c = 1; c <= 6; ++c) out[Slot(point, c, v, nval, 6)] = res[static_cast<std::size_t>(c - 1)];
}

void ReportGlbRead(int IELNO, int IELTYP, int status) {
  MSGPUT("ERROR IN S/R KVGLB WHEN READING STRESS POINT DEF.");
  MSGPUT("INTERNAL ELEMENT NO : $$$$$$ ");
  MSGINT(IELNO);
  MSGPUT("ELEMENT TYPE        : $$$$$$ ");
  MSGINT(IELTYP);
  MSGPUT("ERROR STATUS        : $$$$$$ ");
  MSGINT(status);
  MSGUSE(2);
}

// Reads and decodes the definition of the element of the stress record into
// the kept state; false (reported) when it cannot be read.
bool ReadGlbDefinition(int& IELTYP, int LBUF, std::span<const float> STRESS, std::span<float> T) {
  GlbState& g = State().glb;
  // Cleared before the read, so that after a failure the following KVGLB calls return early and do
  // not use the previous element's definition.
  g.valid = false;
  const int ielno = STRESS.size() >= 5 ? Rounded(STRESS[2]) : 0;
  const int ispalt = STRESS.size() >= 5 ? Rounded(STRESS[3]) : 0;
  std::vector<float> record;
  int nwg = 0;
  int status = ReadDefinition(ielno, ispalt, LBUF, record, nwg);
  if (status == 0 || Delivered(status)) {
    if (!DecodeDefinition(record, nwg, g.def)) status = -1;
  }
  int maxPoint = 0;
  if (Delivered(status)) {
    for (int p : g.def.points) maxPoint = std::max(maxPoint, p);
    maxPoint = std::max(maxPoint, static_cast<int>(g.def.points.size()));
    // T is indexed by point number, nine floats each, so its size must cover the highest number
    // and not just the number of points.
    if (static_cast<std::size_t>(maxPoint) * 9 > T.size()) status = -1;
  }
  // The transformations must lie within the record.
  const int nsptra = std::max(g.def.nsptra, 0);
  // A count of 1 means one matrix shared by all points; a higher count means one matrix per point
  // number. With the matrices starting at word 42 and a highest point number of 8, the record must
  // reach word 42 + 72 - 1 = 113.
  if (Delivered(status) && nsptra >= 1) {
    int needed = 1;
    if (nsptra > 1)
      for (int p : g.def.points) needed = std::max(needed, p);
    if (g.def.after + 9 * needed - 1 > nwg) status = -1;
  }
  if (!Delivered(status)) {
    ReportGlbRead(ielno, IELTYP, status);
    // A zero type tells the caller that the element could not be read.
    IELTYP = 0;
    return false;
  }
  g.type = g.def.type;
  int ierr = 0;
  ELCATG(g.type, g.cls, ierr);
  // With class 0 the element is neither class 5 nor class 2 below: its components go through MAP
  // and all its stresses take the axial factor.
  if (ierr != 0) g.cls = 0;
  g.identity.assign(static_cast<std::size_t>(maxPoint) + 1, 1);
  // Unit matrices go in first, so point numbers that the grid does not use, and elements without
  // transformations, still have a valid matrix in T.
  for (int s = 1; s <= maxPoint; ++s) RMIDEN(T.data() + (s - 1) * 9, 3, 3);
  g.allIdentity = true;
  if (nsptra == 1) {
    bool ident = true;
    std::array<float, 9> t1{};
    KVSPTR(1, g.def.after, record, t1, ident);
    for (int p : g.def.points) {
      if (p < 1) continue;
      std::copy(t1.begin(), t1.end(), T.begin() + (p - 1) * 9);
      g.identity[static_cast<std::size_t>(p)] = ident ? 1 : 0;
    }
    if (g.def.points.empty() && maxPoint >= 1) std::copy(t1.begin(), t1.end(), T.begin());
    g.allIdentity = ident;
  } else if (nsptra > 1 && !g.def.points.empty()) {
    for (int p : g.def.points) {
      if (p < 1) continue;
      bool ident = true;
      KVSPTR(p, g.def.after, record, T.subspan(static_cast<std::size_t>((p - 1) * 9)).first<9>(), ident);
      g.identity[static_cast<std::size_t>(p)] = ident ? 1 : 0;
      if (!ident) g.allIdentity = false;
    }
  }
  IELTYP = g.type;
  g.valid = true;
  return true;
}

// Words 2 to 5 are carried over from the stress record and word 1 becomes the record length. Both
// spans need five words, which KVGLB checks before it calls.
void Header(std::span<float> out, int NFIELD, std::span<const float> STRESS) {
  out[0] = static_cast<float>(NFIELD);
  for (std::size_t w = 1; w < 5; ++w) out[w] = STRESS[w];
}

}  // namespace

CheckStressSettings& CheckStressRunSettings() { return State().settings; }

// Passing null brings back DefaultHotSpotReader, because KVGLB falls back to it when no reader is
// set.
void SetHotSpotPointReader(HotSpotPointReader reader) { State().reader = reader; }

// The installed reader is configuration and survives the reset; the settings, both caches, the
// kept definition and the superelement matrices go back to their initial state and are read again
// when needed.
void ResetCheckStressState() {
  const HotSpotPointReader reader = State().reader;
  State() = CheckStressState();
  State().reader = reader;
}

// Matrix S of those stored from word P of BUF. A matrix that does not lie whole within BUF gives
// the unit matrix with IDENT true, so callers that must tell this case apart have to check the
// length first, as ReadGlbDefinition does.
void KVSPTR(int S, int P, std::span<const float> BUF, std::span<float, 9> T, bool& IDENT) {
  std::array<float, 9> t{};
  // One-based word of the first entry: with P = 42 the second matrix starts at word 51.
  const long first = static_cast<long>(P) + 9L * (S - 1);
  if (S < 1 || first < 1 || first + 8 > static_cast<long>(BUF.size())) {
    RMIDEN(T.data(), 3, 3);
    IDENT = true;
    return;
  }
  for (std::size_t m = 0; m < 9; ++m) t[m] = BUF[static_cast<std::size_t>(first - 1) + m];
  // The unit matrix only when every entry is within the tolerance of it: a
  // half-turn such as diag(-1, -1, 1) has a diagonal product of 1 but turns
  // the signs of the shear components.
  IDENT = true;
  for (std::size_t m = 0; m < 9; ++m) {
    const float unit = m % 4 == 0 ? 1.0f : 0.0f;
    // Written as a negated comparison so that a NaN entry also makes the matrix count as not the
    // unit matrix.
    if (!(std::fabs(t[m] - unit) < kTiny)) IDENT = false;
  }
  if (IDENT)
    for (std::size_t m : {1, 2, 3, 5, 6, 7}) t[m] = 0.0f;
  for (float& x : t)
    if (std::fabs(x) < kTiny) x = 0.0f;
  // The record holds the matrix by rows and T is kept by columns: row 1, column 2 is the second
  // word read and goes to T[3].
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      T[static_cast<std::size_t>((i - 1) + 3 * (j - 1))] = t[static_cast<std::size_t>(3 * (i - 1) + j - 1)];
}

// Turns a symmetric stress tensor by T, as T transposed times S times T. Components are ordered as
// the three normal stresses, then 12, 13 and 23; S is copied into a full matrix first.
void KVTTRF(std::span<const float, 6> S, std::span<const float, 9> T, std::span<float, 6> SP) {
  // The symmetric tensor by columns.
  const std::array<float, 9> sigma = {S[0], S[3], S[4], S[3], S[1], S[5], S[4], S[5], S[2]};
  std::array<float, 9> st{}, tt{}, y{};
  RMMULT(sigma.data(), T.data(), st.data(), 3, 3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) tt[static_cast<std::size_t>(i + 3 * j)] = T[static_cast<std::size_t>(j + 3 * i)];
  RMMULT(tt.data(), st.data(), y.data(), 3, 3, 3);
  auto at = [&](int i, int j) { return y[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; };
  SP[0] = at(1, 1);
  SP[1] = at(2, 2);
  SP[2] = at(3, 3);
  // The two off-diagonal terms are equal but for round-off; the mean keeps the result symmetric
  // without favouring either.
  SP[3] = (at(1, 2) + at(2, 1)) / 2.0f;
  SP[4] = (at(1, 3) + at(3, 1)) / 2.0f;
  SP[5] = (at(2, 3) + at(3, 2)) / 2.0f;
  float m = 0.0f;
  for (float x : SP) m = std::max(m, std::fabs(x));
  // If even the largest component is at noise level, the whole result is set to zero. This also
  // leaves a positive M for the relative test below.
  if (m <= kTiny) {
    std::fill(SP.begin(), SP.end(), 0.0f);
    return;
  }
  // Removes round-off left by the rotation: with a largest component of 200, anything below 2e-8
  // becomes exactly zero.
  for (float& x : SP)
    if (std::fabs(x) < kTiny * m) x = 0.0f;
}

namespace {

// The stress components of every point of a shell or beam record put in
// their tensor slots by MAP, NVAL values (real, imaginary) each.
void ComponentsToSlots(const GlbState& g, std::span<const std::int32_t> MAP, int NCOMP, int nval, std::size_t nfield,
                       std::span<const float> STRESS, std::span<float> SSCF) {
  // Example: three components with MAP 1, 2, 4 and one value each. The third component of point 2
  // is read from index 10 and written to index 14. Slots 3, 5 and 6 get nothing here and stay at
  // the zero KVGLB filled in beforehand.
  const std::size_t stressWords = STRESS.size();
  const std::size_t values = static_cast<std::size_t>(std::max(nval, 0));
  for (int p : g.def.points) {
    if (p < 1) continue;
    // The point's first slot in the record and in the tensor slots.
    const std::size_t in0 = Slot(p, 1, 1, nval, NCOMP), out0 = Slot(p, 1, 1, nval, 6);
    // A point whose words lie whole in both needs no check per word.
    const bool whole =
        out0 + 6 * values <= nfield && in0 + static_cast<std::size_t>(std::max(NCOMP, 0)) * values <= stressWords;
    for (int c = 1; c <= NCOMP; ++c) {
      const int k = MAP[static_cast<std::size_t>(c - 1)];
      // A component mapped outside 1 to 6 has no tensor slot and is dropped.
      if (k < 1 || k > 6) continue;
      const std::size_t out = out0 + static_cast<std::size_t>(k - 1) * values;
      const std::size_t in = in0 + static_cast<std::size_t>(c - 1) * values;
      if (whole) {
        for (std::size_t v = 0; v < values; ++v) SSCF[out + v] = STRESS[in + v];
        continue;
      }
      // A point that runs past the end of either record is copied as far as its words exist; the
      // remaining slots stay zero.
      for (std::size_t v = 0; v < values; ++v)
        if (out + v < nfield && in + v < stressWords) SSCF[out + v] = STRESS[in + v];
    }
  }
}

// Transverse shear of thick shells by the check-point kind: none at the
// surfaces, the parabolic peak at the mid-plane, the parabola at a
// hot-spot point's thickness coordinate XI[2] (when HOTOK).
void ThickShellShear(const GlbState& g, std::string_view KIND, bool hotspots, bool hotOk,
                     const std::array<double, 4>& xi, int nval, std::size_t nfield, std::span<float> SSCF) {
  // Slots 5 and 6 are the transverse shear components. A kind that matches none of the branches,
  // or a hot spot whose coordinates could not be read, leaves them as they came from the record.
  std::vector<int> zeroed;
  float factor = 1.0f;
  bool scale = false;
  if (KindIs(KIND, "SURF-PNT") || KindIs(KIND, "CORN-PNT")) {
    zeroed = {5, 6};
  } else if (KindIs(KIND, "MEMBRANE")) {
    zeroed = {3, 5, 6};
  } else if (KindIs(KIND, "MID-PLAN")) {
    factor = 1.5f;
    scale = true;
  } else if (hotspots && hotOk) {
    // The coordinate is limited to the surfaces at -1 and 1, because beyond them the parabola
    // would turn negative and flip the sign of the shear. At 0.5 the factor is 1.5 * 0.75 = 1.125,
    // at 0 it is 1.5 and at the surfaces 0.
    float zeta = static_cast<float>(xi[2]);
    if (std::fabs(zeta) > 1.0f) zeta = 1.0f;
    factor = 1.5f * (1.0f - zeta * zeta);
    scale = true;
  }
  for (int p : g.def.points) {
    if (p < 1) continue;
    for (int v = 1; v <= nval; ++v) {
      for (int c : zeroed)
        if (Slot(p, c, v, nval, 6) < nfield) SSCF[Slot(p, c, v, nval, 6)] = 0.0f;
      if (scale)
        for (int c : {5, 6})
          if (Slot(p, c, v, nval, 6) < nfield) SSCF[Slot(p, c, v, nval, 6)] *= factor;
    }
  }
}

// The K-factors SCFAC (axial, bending, shear) applied to the stresses of
// NFIELD words, NOUT words a point.
void ApplyKFactors(const GlbState& g, const CheckStressSettings& settings, std::span<const float, 3> SCFAC, int NFIELD,
                   int nout, int nval, std::size_t nfield, std::span<float> SSCF) {
  const float ka = SCFAC[0], kb = SCFAC[1], ks = SCFAC[2];
  const int npt = (NFIELD - 5) / nout;
  // The split needs two surfaces with equally many points, numbered so that point P on one lies
  // opposite point P + HALF on the other.
  if (g.cls == 2 && !settings.kFactorsEqual && npt >= 2) {
    // Membrane and bending parts of each pair of points on the two
    // surfaces take their own factors.
    const int half = npt / 2;
    const std::size_t values = static_cast<std::size_t>(nval);
    for (int p = 1; p <= half; ++p) {
      const int q = p + half;
      // The slots of points P and Q, value V: component C at V + (C-1) NVAL.
      float* const sp = SSCF.data() + Slot(p, 1, 1, nval, 6);
      float* const sq = SSCF.data() + Slot(q, 1, 1, nval, 6);
      // The normal components (1 to 3) lie in the point's first 3 NVAL
      // words, the shear ones in the next 3 NVAL; each word is worked on
      // its own, so their order does not matter.
      for (std::size_t w = 0; w < 3 * values; ++w) {
        // Both values must be read before either is written, as each result depends on both. With
        // 10 and 30, an axial factor of 2 and a bending factor of 3, the membrane part is 40 and
        // the bending part 30, giving 10 and 70.
        const float a = sp[w], b = sq[w];
        const float m = (b + a) / 2.0f * ka, d = (b - a) / 2.0f * kb;
        sq[w] = m + d;
        sp[w] = m - d;
      }
      for (std::size_t w = 3 * values; w < 6 * values; ++w) {
        sp[w] *= ks;
        sq[w] *= ks;
      }
    }
  } else {
    // Also a shell with a single point: its stresses are membrane
    // stresses and take the axial factor.
    for (std::size_t w = 5; w < nfield; ++w) SSCF[w] *= ka;
  }
}

// The stresses into the global axes by the point matrices T: those of a
// hot-spot record for its extrapolation, and the long-term stresses when
// the run asks for them in global axes.
void ToGlobalAxes(const GlbState& g, const CheckStressSettings& settings, bool hotspots, bool transformsFit, int nval,
                  std::size_t nfield, std::span<const float> SSCF, std::span<float> SEXT, std::span<float> SLT,
                  std::span<float> T) {
  // SEXT already holds a copy of SSCF, so points with a unit matrix need no work and only the
  // turned ones are overwritten.
  if (hotspots && !g.allIdentity && transformsFit) {
    for (int p : g.def.points) {
      if (p < 1 || g.identity[static_cast<std::size_t>(p)] != 0 || Slot(p, 6, nval, nval, 6) >= nfield) continue;
      for (int v = 1; v <= nval; ++v) TransformPoint(SSCF, SEXT, p, v, nval, T);
    }
  }
  const bool longTermTransform = settings.longTermGlobal || (settings.longTermStress && hotspots);
  if (!g.allIdentity && longTermTransform && transformsFit) {
    for (int p : g.def.points) {
      if (p < 1 || Slot(p, 6, nval, nval, 6) >= nfield) continue;
      const float* t = T.data() + (p - 1) * 9;
      // The trace of a rotation is 1 + 2 cos(angle) and reaches 3 only without a rotation, so such
      // a point is left as it is.
      if (std::fabs(t[0] + t[4] + t[8] - 3.0f) <= R1MACH(4)) continue;
      for (int v = 1; v <= nval; ++v) TransformPoint(SLT, SLT, p, v, nval, T);
    }
  }
}

}  // namespace

// Turns one stress record into three: SSCF with the K-factors applied, SEXT as input for the
// extrapolation, and SLT for long-term use. The call with both counters at 1 reads the element's
// definition and fills T; later calls reuse both, so they must concern the same element and pass
// the same T. The order is component mapping, thick shell shear, K-factors, and last the turn into
// global axes.
void KVGLB(bool SCF, int& IELTYP, int ICOUNT1, int ICOUNT2, int NCOMP, int ICMPLX, std::span<const std::int32_t> MAP,
           int LBUF, int NFIELD, std::string_view KIND, int IHPNT, int IHREC, std::span<const float, 3> SCFAC,
           std::span<const float> STRESS, std::span<float> SEXT, std::span<float> SSCF, std::span<float> SLT,
           std::span<float> T) {
  CheckStressState& s = State();
  const bool hotspots = KindIs(KIND, "HOTSPOTS");
  std::array<double, 4> xi = {0.0, 0.0, 0.0, 0.0};
  bool hotOk = false;
  if (hotspots) {
    const HotSpotPointReader reader = s.reader != nullptr ? s.reader : DefaultHotSpotReader;
    hotOk = reader(IHPNT, IHREC, xi);
  }
  // On failure the routine returns with IELTYP at 0 and the three output records untouched.
  if (ICOUNT1 == 1 && ICOUNT2 == 1) {
    if (!ReadGlbDefinition(IELTYP, LBUF, STRESS, T)) return;
  }
  GlbState& g = s.glb;
  if (!g.valid) return;
  // One value per component for real stresses and two, real and imaginary, for complex ones.
  const int nval = ICMPLX + 1;
  const int nout = 6 * nval;
  const std::size_t nfield = static_cast<std::size_t>(std::max(NFIELD, 0));
  // Spans too short for NFIELD or NCOMP end the call without a message and without output.
  if (nval < 1 || NFIELD < 5 || STRESS.size() < 5 || SEXT.size() < nfield || SSCF.size() < nfield ||
      SLT.size() < nfield || MAP.size() < static_cast<std::size_t>(std::max(NCOMP, 0)))
    return;
  // Words of the stress record that hold values.
  const std::size_t stressWords = STRESS.size();
  int maxPoint = 0;
  for (int p : g.def.points) maxPoint = std::max(maxPoint, p);
  // Checked again on every call, because T is passed in each time and may be shorter than the one
  // that was filled. Without the room the stresses stay in their local axes.
  const bool transformsFit = static_cast<std::size_t>(maxPoint) * 9 <= T.size();

  Header(SSCF, NFIELD, STRESS);
  Header(SLT, NFIELD, STRESS);
  std::fill(SSCF.begin() + 5, SSCF.begin() + NFIELD, 0.0f);
  // Class 5 records are copied word for word, without MAP, so they must already hold their
  // components in the six-slot layout.
  if (g.cls == 5) {
    for (std::size_t w = 5; w < nfield && w < stressWords; ++w) SSCF[w] = STRESS[w];
  } else {
    ComponentsToSlots(g, MAP, NCOMP, nval, nfield, STRESS, SSCF);
    if (g.type == kThickShellTriangle6 || g.type == kThickShellQuad8)
      ThickShellShear(g, KIND, hotspots, hotOk, xi, nval, nfield, SSCF);
  }
  // Taken before the K-factors, so SLT holds unfactored stresses unless longTermScf replaces them
  // after the factors are applied.
  std::copy(SSCF.begin() + 5, SSCF.begin() + NFIELD, SLT.begin() + 5);

  if (SCF) ApplyKFactors(g, s.settings, SCFAC, NFIELD, nout, nval, nfield, SSCF);
  if (s.settings.longTermScf) std::copy(SSCF.begin() + 5, SSCF.begin() + NFIELD, SLT.begin() + 5);

  Header(SEXT, NFIELD, STRESS);
  std::copy(SSCF.begin() + 5, SSCF.begin() + NFIELD, SEXT.begin() + 5);
  ToGlobalAxes(g, s.settings, hotspots, transformsFit, nval, nfield, SSCF, SEXT, SLT, T);
}

namespace {

// The stage at which Prepare stopped; KVEXCO and KVCOEX each turn it into their own message.
enum class PrepareFailure { None, Definition, Type, Family, Matrices, Corners };

// Brings CACHE up to element IELNO, alternative ISPALT and face IFACE: the
// definition is read when the element changes, the matrices rebuilt when
// what they are made from changes.
PrepareFailure Prepare(ExtrapolationCache& c, int IELNO, int ISPALT, int IFACE, int& STATUS) {
  STATUS = 0;
  if (IELNO != c.ielno || ISPALT != c.ispalt) {
    // The held element is given up before the read, so a failed read cannot leave a cache that
    // looks current.
    c.ielno = -1;
    c.built = false;
    c.def = Definition();
    std::vector<float> record;
    int nwg = 0;
    STATUS = ReadDefinition(IELNO, ISPALT, kMaxDefinitionWords, record, nwg);
    if (!Delivered(STATUS)) return PrepareFailure::Definition;
    if (!DecodeDefinition(record, nwg, c.def)) {
      STATUS = -1;
      return PrepareFailure::Definition;
    }
    // The read may have ended with one of the other delivered statuses, which callers would take
    // for an error.
    STATUS = 0;
    c.ielno = IELNO;
    c.ispalt = ISPALT;
  }
  const Definition& d = c.def;
  // The element number is not among the keys: a following element with the same type, grid,
  // coordinate reference, alternative and face uses the matrices as they are, and only its
  // definition is read.
  if (c.built && c.keyType == d.type && c.keyAlt == ISPALT && c.keyRef == d.coordRef && c.keyNok == d.nok &&
      c.keyNoj == d.noj && c.keyNoi == d.noi && c.keyFace == IFACE)
    return PrepareFailure::None;
  // Stays false until every step below has succeeded, so a build that stops halfway is never
  // reused.
  c.built = false;
  int ierr = 0;
  ELDIMN(d.type, c.ndim, ierr);
  if (ierr == 0) ELNNOD(d.type, c.nnod, ierr);
  if (d.type < 1 || ierr != 0) {
    STATUS = -1;
    return PrepareFailure::Type;
  }
  c.family = FamilyOf(d.type);
  if (c.family == Family::None) {
    STATUS = -2;
    return PrepareFailure::Family;
  }
  // A three-dimensional element is extrapolated as one layer, others as two, one for each surface.
  c.nlayer = c.ndim == 3 ? 1 : 2;
  KVEXTM(IELNO, ISPALT, IFACE, d.nok, d.noj, d.noi, c.exmat, c.thkmat, STATUS);
  if (STATUS != 0) return PrepareFailure::Matrices;
  KVSPCN(d.type, d.ijk, d.noi, d.noj, d.nok, c.list, c.nlist);
  if (c.nlist < 1) {
    STATUS = c.nlist;
    return PrepareFailure::Corners;
  }
  c.keyType = d.type;
  c.keyAlt = ISPALT;
  c.keyRef = d.coordRef;
  c.keyNok = d.nok;
  c.keyNoj = d.noj;
  c.keyNoi = d.noi;
  c.keyFace = IFACE;
  c.built = true;
  return PrepareFailure::None;
}

// ROUTINE fills the text placeholder in FIRST; with an empty ROUTINE nothing is passed for it, so
// FIRST must then contain none.
void ReportElement(std::string_view first, std::string_view routine, int IELNO, int IELTYP, int STATUS) {
  MSGPUT(first);
  if (!routine.empty()) MSGCHR(routine);
  MSGPUT("ELEMENT NUMBER : $$$$$$");
  MSGINT(IELNO);
  MSGPUT("ELEMENT TYPE   : $$$$$$");
  MSGINT(IELTYP);
  MSGPUT("ERROR FLAG     : $$$$$$");
  MSGINT(STATUS);
  MSGUSE(2);
}

}  // namespace

// Extrapolates the stresses of record IN, header excluded in OUT, to the check points of KIND.
// Surface points use only the step through the thickness; other kinds go on to the corners, for
// shells after the thickness step. LIST and NLIST are set only on the way to the corners, so they
// keep the caller's values for surface points and after early errors.
void KVEXCO(int NWPP, int ICMPLX, std::string_view KIND, int IFACE, int NFIELD, int NSP, std::span<const float> IN,
            std::span<std::int32_t, 8> LIST, int& NLIST, std::span<float> OUT, int& STATUS) {
  STATUS = 0;
  const int nval = ICMPLX + 1;
  const int ielno = IN.size() >= 5 ? Rounded(IN[2]) : 0;
  const int ispalt = IN.size() >= 5 ? Rounded(IN[3]) : 0;
  if (ielno < 1) {
    STATUS = -1;
    ReportElement("S/R KVECO: ERRONEOUS ELEMENT NUMBER OR TYPE", "", ielno, IN.size() >= 5 ? Rounded(IN[4]) : 0,
                  STATUS);
    return;
  }
  // Six slots per point are required whatever the element. Complex stresses at 8 points need 8 *
  // 12 = 96 words, so NFIELD must be at least 101.
  if (NFIELD < 5 || NWPP != 6 * nval || static_cast<std::size_t>(NFIELD) > IN.size() ||
      static_cast<std::size_t>(NFIELD - 5) > OUT.size() || NSP * NWPP > NFIELD - 5) {
    STATUS = -1;
    ReportElement("S/R KVECO: ERRONEOUS ELEMENT NUMBER OR TYPE", "", ielno, 0, STATUS);
    return;
  }
  ExtrapolationCache& c = State().stresses;
  switch (Prepare(c, ielno, ispalt, IFACE, STATUS)) {
    case PrepareFailure::None: break;
    case PrepareFailure::Definition:
      ReportElement("S/R KVEXCO: ERROR RETURN FROM S/R $$$$$$.", "VKTDPT", ielno, c.def.type, STATUS);
      return;
    case PrepareFailure::Type:
      if (c.def.type < 1) ReportElement("S/R KVECO: ERRONEOUS ELEMENT NUMBER OR TYPE", "", ielno, c.def.type, STATUS);
      return;
    case PrepareFailure::Family:
      MSGPUT("S/R KVEXCO: WRONG ELEMENT TYPE");
      MSGPUT("ELEMENT TYPE   : $$$$$$");
      MSGINT(c.def.type);
      MSGPUT("ERROR FLAG     : $$$$$$");
      MSGINT(STATUS);
      MSGUSE(2);
      return;
    case PrepareFailure::Matrices:
      ReportElement("S/R KVEXCO: ERROR RETURN FROM S/R $$$$$$.", "KVEXTM", ielno, c.def.type, STATUS);
      return;
    case PrepareFailure::Corners:
      ReportElement("S/R KVEXCO: ERROR RETURN FROM S/R $$$$$$.", "KVGPNO", ielno, c.def.type, STATUS);
      return;
  }
  const Definition& d = c.def;
  const int words = NFIELD - 5;
  const std::span<const float> block = IN.subspan(5, static_cast<std::size_t>(words));
  // For surface points of a tetrahedron this copy is already the result, since no thickness step
  // follows.
  std::copy(block.begin(), block.end(), OUT.begin());
  if (KindIs(KIND, "SURF-PNT")) {
    if (c.family != Family::Tetrahedron)
      KVTHST(d.type, 6, ICMPLX, IFACE, d.nok, d.noj, d.noi, c.thkmat, NFIELD, IN, d.ijk, OUT, STATUS);
    return;
  }
  // The corner step takes its input from a copy of its own, so that for shells the thickness
  // result can be built there without going through OUT.
  std::vector<float> work(block.begin(), block.end());
  if (c.family == Family::Shell)
    KVTHST(d.type, 6, ICMPLX, IFACE, d.nok, d.noj, d.noi, c.thkmat, NFIELD, IN, d.ijk, work, STATUS);
  std::copy(c.list.begin(), c.list.end(), LIST.begin());
  NLIST = c.nlist;
  KVCNST(d.type, 6, ICMPLX, c.nlayer, NLIST, LIST, c.exmat, words, work, OUT, STATUS);
  if (STATUS != 0) ReportElement("S/R KVEXCO: ERROR RETURN FROM S/R $$$$$$.", "KVGPNO", ielno, d.type, STATUS);
}

// The counterpart of KVEXCO for positions: it moves the NPTS points in XYZ in place, always from
// alternative 1 of the definition. It has its own cache but shares Prepare, so positions and
// stresses are extrapolated with matrices built in the same way.
void KVCOEX(int IELNO, int IELTYP, std::string_view KIND, int IFACE, const StressPointGrid& IJK, int NOK, int NOJ,
            int NOI, int NPTS, std::span<float> XYZ, int& STATUS) {
  ExtrapolationCache& c = State().coordinates;
  const PrepareFailure failure = Prepare(c, IELNO, 1, IFACE, STATUS);
  // When the definition could not be read there is no type in the cache, and the caller's type is
  // used instead.
  const int type = c.def.type > 0 ? c.def.type : IELTYP;
  switch (failure) {
    case PrepareFailure::None: break;
    case PrepareFailure::Type: return;
    case PrepareFailure::Family:
      ReportElement("S/R KVCOEX: KORVEL DOES NOT SUPPORT ELEMENT TYPE", "", IELNO, type, STATUS);
      return;
    case PrepareFailure::Definition:
    case PrepareFailure::Matrices:
      ReportElement("S/R KVCOEX: ERROR RETURN FROM S/R $$$$$$.", "KVEXTM", IELNO, type, STATUS);
      return;
    case PrepareFailure::Corners:
      ReportElement("S/R KVCOEX: ERROR RETURN FROM S/R $$$$$$.", "GIGPNO", IELNO, type, STATUS);
      return;
  }
  if (NPTS < 0 || static_cast<std::size_t>(NPTS) * 3 > XYZ.size()) {
    STATUS = -1;
    return;
  }
  const std::span<float> xyz = XYZ.first(static_cast<std::size_t>(NPTS) * 3);
  if (KindIs(KIND, "SURF-PNT")) {
    // Tetrahedra have no thickness step, so their surface points are moved with the corner
    // matrices.
    if (c.family == Family::Tetrahedron) {
      KVCNCO(type, c.nlayer, c.nlist, c.list, c.exmat, xyz, STATUS);
    } else {
      KVTHCO(type, IFACE, IJK, NOK, NOJ, NOI, c.thkmat, xyz, STATUS);
    }
    return;
  }
  // The order matters for shells: the corner step works on points that already lie on the
  // surfaces.
  if (c.family == Family::Shell) KVTHCO(type, IFACE, IJK, NOK, NOJ, NOI, c.thkmat, xyz, STATUS);
  KVCNCO(type, c.nlayer, c.nlist, c.list, c.exmat, xyz, STATUS);
}

void KVCTRN(std::span<float, 16> T, std::span<float, 16> TINV, int& STATUS) {
  STATUS = 0;
  // Unit matrices are the answer when the file has no superelement transformation, with STATUS 0.
  // TINV is replaced only at the very end, so after any error it is still the unit matrix.
  RMIDEN(T.data(), 4, 4);
  RMIDEN(TINV.data(), 4, 4);
  std::int32_t count = 0, nref = 0;
  std::array<std::int32_t, 3> sizes{};
  int status = 0;
  GNRC73("RSUPTRAN", count, sizes, nref, status);
  if (status == kRecUnknownGroupType || status == kRecNoPointerTable) return;
  if (status != 0) {
    STATUS = status;
    return;
  }
  if (sizes[0] < 1) return;
  std::array<float, 18> record{};
  std::int32_t nwg = 0;
  const std::array<std::int32_t, 1> iref = {1};
  GRES73("RSUPTRAN", nwg, iref, 1, record, 18, status);
  // Only the first 18 words are used, so a longer record is as good as an exact one once those
  // have arrived.
  if (status == kRecLongerThanBuffer && nwg >= 18) status = 0;
  if (!Delivered(status)) {
    STATUS = status;
    return;
  }
  if (nwg < 18) {
    STATUS = -1;
    return;
  }
  // The 16 matrix entries follow two leading words, so T[0] is record[2]. Entries at noise level
  // are set to zero before the matrix is inverted.
  for (std::size_t w = 0; w < 16; ++w) {
    const float x = record[2 + w];
    T[w] = std::fabs(x) < kTiny ? 0.0f : x;
  }
  std::array<float, 16> a{}, inv{};
  // The inversion gets a copy, so T keeps its values whatever LINEQS does to its input.
  std::copy(T.begin(), T.end(), a.begin());
  std::array<float, 4 * 6> work{};
  std::array<std::int32_t, 4> ipiv{};
  int ierr = 0;
  LINEQS(a.data(), 4, inv.data(), work.data(), ipiv.data(), ierr);
  if (ierr != 0) {
    MSGPUT("ERROR IN S/R KVCTRN WHEN INVERTING TRANSFORMATION MATRIX");
    MSGPUT("ERROR STATUS        : $$$$$$ ");
    MSGINT(ierr);
    MSGUSE(0);
    STATUS = ierr;
    return;
  }
  std::copy(inv.begin(), inv.end(), TINV.begin());
}

namespace {

// Element node numbers of the corner positions of a type; count 0 for a
// type not listed.
int CornerTable(int type, int noj, std::array<std::int32_t, 10>& table) {
  // The table has ten places, which the four-node thin shell uses in full; a longer list would
  // write past its end.
  auto set = [&](std::initializer_list<std::int32_t> nodes) {
    std::copy(nodes.begin(), nodes.end(), table.begin());
    return static_cast<int>(nodes.size());
  };
  switch (type) {
    case kSolidBrick20: return set({1, 3, 7, 5, 13, 15, 19, 17});
    case kSolidBrick8: return set({3, 4, 2, 1, 7, 8, 6, 5});
    // Shell tables list the nodes twice, once for each surface, so entry P and entry P + half name
    // the same node. Node 1 appears again within a half to fill a position that has no node of its
    // own.
    case kThinShellQuad4: return set({1, 2, 1, 4, 3, 1, 2, 1, 4, 3});
    case kThinShellTriangle3: return set({1, 2, 1, 3, 1, 2, 1, 3});
    case kThickShellTriangle6: return set({1, 2, 3, 1, 2, 3});
    case kThickShellQuad8: return set({1, 3, 7, 5, 1, 3, 7, 5});
    case kSolidPrism15: return set({1, 3, 1, 5, 10, 12, 10, 14});
    case kSolidTetrahedron10: return set({1, 3, 5, 10});
    // The number of positions follows the grid: 8, 6 or 2 for a j count of 3, 2 or 1. The
    // definition must therefore be read first for this type.
    case kSolidPrism6:
      if (noj == 3) return set({1, 2, 1, 3, 4, 5, 4, 6});
      if (noj == 2) return set({1, 2, 3, 4, 5, 6});
      if (noj == 1) return set({1, 4});
      return 0;
    case kSolidTetrahedron4: return set({1, 2, 3, 4});
    default: return 0;
  }
}

bool ReadWords(std::string_view type, std::span<const std::int32_t> refs, std::vector<float>& record, int& nwg,
               int& status) {
  GRES73(type, nwg, refs, static_cast<std::int32_t>(refs.size()), record, static_cast<std::int32_t>(record.size()),
         status);
  // Limits the count to the words actually held, so callers can compare NWG with the word they
  // need and then index the buffer without another check.
  nwg = std::min(nwg, static_cast<int>(record.size()));
  return Delivered(status);
}

}  // namespace

namespace {

// The internal and external numbers of the element's NNOD nodes from its
// GELMNT1 record ELEMENT; false when a node cannot be read.
bool ElementNodeNumbers(const std::vector<float>& element, int nnod, std::vector<int>& internal,
                        std::vector<int>& external, std::vector<float>& work) {
  int nwg = 0, st = 0;
  for (int n = 1; n <= nnod; ++n) {
    // Node 1 stands in word 6 of the record. The caller must have checked that 5 + NNOD words
    // arrived, and must size both vectors NNOD + 1, as entry 0 is not used.
    internal[static_cast<std::size_t>(n)] = Rounded(element[static_cast<std::size_t>(4 + n)]);
    const std::array<std::int32_t, 1> nref = {internal[static_cast<std::size_t>(n)]};
    if (!ReadWords("GNODE", nref, work, nwg, st) || nwg < 2) {
      return false;
    }
    external[static_cast<std::size_t>(n)] = Rounded(work[1]);
  }
  return true;
}

// Corner nodes moved to the two surfaces by the thickness that the outer
// stress points of definition D span, from the corner NODEPOSITIONS;
// false, with STATUS, when the thickness coordinates cannot be read.
bool ThickShellCorners(const CheckStressState& s, const Definition& d, int COUNT,
                       const std::array<float, 3 * 10>& nodePositions, std::span<float> XYZ, int& STATUS) {
  int nwg = 0, st = 0;
  std::vector<float> coords(100, 0.0f);
  const std::array<std::int32_t, 1> ref = {d.coordRef};
  // The coordinate of the last thickness layer is word 3 + nok, so the record must reach at least
  // that far.
  if (!ReadWords("RDIELCOR", ref, coords, nwg, st) || nwg < 3 + d.nok) {
    STATUS = Delivered(st) ? -1 : st;
    return false;
  }
  const float kn = coords[static_cast<std::size_t>(2 + d.nok)];
  const int half = COUNT / 2;
  // With a zero coordinate the points lie in the mid-plane and give no thickness, so XYZ stays at
  // the stress point positions.
  if (kn != 0.0f)
    for (int p = 1; p <= half && p + half <= s.cornerCount && p + half <= 10; ++p) {
      const int q = p + half;
      for (std::size_t x = 0; x < 3; ++x) {
        float& xp = XYZ[static_cast<std::size_t>(p - 1) * 3 + x];
        float& xq = XYZ[static_cast<std::size_t>(q - 1) * 3 + x];
        // Half the distance between the two stress points is stretched from their coordinate KN to
        // the surface at 1. Points 6 apart at KN = 0.6 give 3 / 0.6 = 5, so a node at 0 yields
        // corners at -5 and 5. It must be computed before XP and XQ are overwritten.
        const float dz = (xq - xp) * 0.5f / kn;
        xp = nodePositions[static_cast<std::size_t>(p - 1) * 3 + x] - dz;
        xq = nodePositions[static_cast<std::size_t>(q - 1) * 3 + x] + dz;
      }
    }
  return true;
}

// The positions of a shell's mid-plane or membrane points: the mean of
// each pair of surface points.
void MeanOfSurfaces(int COUNT, std::span<float> XYZ) {
  const int half = COUNT / 2;
  for (int p = 1; p <= half; ++p)
    for (std::size_t x = 0; x < 3; ++x) {
      float& xp = XYZ[static_cast<std::size_t>(p - 1) * 3 + x];
      float& xq = XYZ[static_cast<std::size_t>(p + half - 1) * 3 + x];
      const float mean = (xp + xq) / 2.0f;
      // Both points of the pair get the mean and COUNT is unchanged, so each position appears
      // twice: with 6 points, 1 and 4 coincide.
      xp = mean;
      xq = mean;
    }
}

// The COUNT positions XYZ into the highest superelement's system.
void IntoHighestSuperelement(CheckStressState& s, int COUNT, std::span<float> XYZ) {
  // The matrices belong to the whole run and are read once, until the state is reset. If no
  // transformation could be read, the inverse is the unit matrix and the positions stay as they
  // are.
  if (!s.superelementRead) {
    s.superelementRead = true;
    KVCTRN(s.superT, s.superTinv, s.superStatus);
  }
  for (int p = 1; p <= COUNT; ++p) {
    // The fourth coordinate of 1 makes the translation part of the 4 by 4 matrix take effect.
    const std::array<float, 4> v = {XYZ[static_cast<std::size_t>(p - 1) * 3],
                                    XYZ[static_cast<std::size_t>(p - 1) * 3 + 1],
                                    XYZ[static_cast<std::size_t>(p - 1) * 3 + 2], 1.0f};
    std::array<float, 4> r{};
    RMMULT(s.superTinv.data(), v.data(), r.data(), 4, 4, 1);
    for (std::size_t x = 0; x < 3; ++x) XYZ[static_cast<std::size_t>(p - 1) * 3 + x] = r[x];
  }
}

}  // namespace

// Positions and node numbers of an element's check points. Corners of solids come straight from
// the node coordinates; other cases start from the stress points of the definition and are moved
// to the surfaces, the corners or the mid-plane as KIND asks. NODES and LIST are filled from the
// corner table for every kind, while the final COUNT is the number of positions in XYZ.
void KVCPOS(int IELNO, std::string_view KIND, int IFACE, std::string_view REPSYS, std::span<float> XYZ,
            std::span<std::int32_t> NODES, std::span<std::int32_t, 10> LIST, int& COUNT, int& STATUS) {
  CheckStressState& s = State();
  STATUS = 0;
  std::vector<float> element(kElementWords, 0.0f);
  int nwg = 0, st = 0;
  const std::array<std::int32_t, 1> eref = {IELNO};
  if (!ReadWords("GELMNT1", eref, element, nwg, st) || nwg < 4) {
    STATUS = -1;
    return;
  }
  const int type = Rounded(element[3]);
  int cls = 0, nnod = 0, ierr = 0;
  ELCATG(type, cls, ierr);
  ELNNOD(type, nnod, ierr);
  // XYZ has to hold the largest grid whatever the element, so the copies below need no check of
  // their own.
  if (ierr != 0 || nnod < 1 || 5 + nnod > nwg || static_cast<std::size_t>(kMaxPositions) * 3 > XYZ.size()) {
    STATUS = -1;
    return;
  }
  std::vector<int> internal(static_cast<std::size_t>(nnod) + 1, 0), external(internal.size(), 0);
  std::vector<float> work(16, 0.0f);
  if (!ElementNodeNumbers(element, nnod, internal, external, work)) {
    STATUS = -1;
    return;
  }
  // The stress point definition of alternative 1: the grid counts of a
  // six-node prism choose its corner table, and the points give the
  // positions of every kind but a solid's corners.
  std::vector<float> record;
  Definition d;
  bool haveDefinition = false;
  auto readDefinition = [&]() {
    int dn = 0;
    const int status = ReadDefinition(IELNO, 1, kMaxDefinitionWords, record, dn);
    if (!Delivered(status)) {
      if (status < 0) {
        MSGPUT("ERROR IN S/R KVCPOS WHEN READING STRESS POINT DEF.");
        MSGPUT("INTERNAL ELEMENT NO : $$$$$$ ");
        MSGINT(IELNO);
        MSGPUT("ERROR STATUS        : $$$$$$ ");
        MSGINT(status);
        MSGUSE(2);
      }
      STATUS = status;
      return false;
    }
    if (!DecodeDefinition(record, dn, d)) {
      STATUS = -1;
      return false;
    }
    haveDefinition = true;
    return true;
  };
  const bool corners = KindIs(KIND, "CORN-PNT");
  const bool solidCorners = corners && cls == 5;
  // The six-node prism needs its definition even for corners, because the j count picks its table.
  if (!solidCorners || type == kSolidPrism6) {
    if (!readDefinition()) return;
  }
  std::array<std::int32_t, 10> table{};
  const int listed = CornerTable(type, haveDefinition ? d.noj : 0, table);
  if (listed > 0) {
    s.cornerTable = table;
    s.cornerCount = listed;
  }
  COUNT = s.cornerCount;
  std::copy(s.cornerTable.begin(), s.cornerTable.end(), LIST.begin());
  std::array<float, 3 * 10> nodePositions{};
  for (int p = 1; p <= COUNT; ++p) {
    const int local = LIST[static_cast<std::size_t>(p - 1)];
    const bool known = local >= 1 && local <= nnod;
    // NODES may be shorter than the corner list; the numbers that do not fit are left out. A local
    // number outside the element gives 0.
    if (static_cast<std::size_t>(p) <= NODES.size())
      NODES[static_cast<std::size_t>(p - 1)] = known ? external[static_cast<std::size_t>(local)] : 0;
    // Only corner points of solids and thick shells use node coordinates; for the others the node
    // numbers are all this loop has to supply.
    if (type == kThinShellQuad4 || type == kThinShellTriangle3 || !corners || !known) continue;
    const std::array<std::int32_t, 1> cref = {internal[static_cast<std::size_t>(local)]};
    if (!ReadWords("GCOORD", cref, work, nwg, st) || nwg < 5) {
      STATUS = -1;
      return;
    }
    for (std::size_t x = 0; x < 3; ++x) {
      XYZ[static_cast<std::size_t>(p - 1) * 3 + x] = work[2 + x];
      // A second copy is kept because, for thick shells, XYZ is overwritten with the stress points
      // further down while ThickShellCorners needs both.
      nodePositions[static_cast<std::size_t>(p - 1) * 3 + x] = work[2 + x];
    }
  }
  if (!solidCorners) {
    // From here COUNT is the number of stress points and no longer the number of corners set
    // above.
    COUNT = static_cast<int>(d.points.size());
    std::copy(d.xyz.begin(), d.xyz.end(), XYZ.begin());
    // For thin shells the positions in the definition are used without any extrapolation.
    if (type != kThinShellQuad4 && type != kThinShellTriangle3) {
      if (corners && (type == kThickShellTriangle6 || type == kThickShellQuad8)) {
        if (!ThickShellCorners(s, d, COUNT, nodePositions, XYZ, STATUS)) return;
      } else if (KindIs(KIND, "SURF-PNT") && type != kSolidTetrahedron10 && type != kSolidTetrahedron4) {
        KVCOEX(IELNO, type, KIND, IFACE, d.ijk, d.nok, d.noj, d.noi, COUNT, XYZ, STATUS);
        if (STATUS != 0) return;
      }
    }
  }
  // Runs after the surface positions are complete and before the change of system, which then
  // applies to the averaged points.
  if ((KindIs(KIND, "MID-PLAN") || KindIs(KIND, "MEMBRANE")) && cls == 2) MeanOfSurfaces(COUNT, XYZ);
  if (PaddedTrim(REPSYS) == "HIGHEST-SUPERELEMENT") IntoHighestSuperelement(s, COUNT, XYZ);
}

}  // namespace korvel
