// Beam element geometry, element loads and section forces between result
// points.
#include "frame/beamloads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/numerics/geometry.h"
#include "foundation/numerics/matvec.h"
#include "frame/resrecord.h"
#include "resfile/records/grec.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "resfile/records/toolkit_read.h"

namespace korvel {

namespace {

// Turns the element loads of a beam into section forces at a position along it. YXBGEO reads the
// end points, offsets and local axes; YXELOD calls it once and then converts the load records of
// each combined case into two packed lists, point loads and line segments, whose first word is a
// count. YXLFRC takes those lists with the forces at the first result point and sums everything
// between end 1 and the position. Positions in both lists are measured from the eccentric end 1,
// so YXLFRC needs the CLEN that belongs to the same element. Record words are numbered from 1 and
// arrays from 0, with At converting between them.
constexpr float kTol = 1.0e-12f;

// W must be at least 1: a zero would wrap to a huge unsigned index.
std::size_t At(int w) { return static_cast<std::size_t>(w - 1); }

// Word W (from 1) of a delivered record, 0 beyond it.
float Word(std::span<const float> r, int nw, int w) {
  // Both limits are tested because the word count comes from the read and the span from the
  // caller's buffer; either may be the smaller.
  if (w < 1 || w > nw || static_cast<std::size_t>(w) > r.size()) return 0.0f;
  return r[At(w)];
}

int Trunc(float v) { return static_cast<int>(v); }
// Rounding to the nearest integer keeps a number stored as 14.9999 at 15, where Trunc would give
// 14.
int Round(float v) { return static_cast<int>(std::lround(v)); }

float Norm3(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// v <- TRANS v (TRANS 3 by 3 by columns).
void Rotate(std::span<const float> trans, float* v) {
  std::array<float, 3> out{};
  // The product goes to a separate array first, since each result component needs all three old
  // values of v.
  RMZERO(trans.data(), v, out.data(), 3, 3, 1);
  std::copy(out.begin(), out.end(), v);
}

}  // namespace

// IERR starts at -1 and becomes 0 on the last line, so an early return reports failure without
// setting anything. ELEN is filled in before the eccentricities and axes are read, so a failed
// call may still leave a valid-looking length; callers must test IERR.
void YXBGEO(int ELNO, int& ITYP, std::span<float> XYZ, float& ELEN, float& CLEN, float& ECC1, float& ECC2,
            std::span<float> TRANS, int& IERR) {
  IERR = -1;
  ELEN = -1.0f;
  ECC1 = 0.0f;
  ECC2 = 0.0f;
  std::array<float, 128> rec{};
  int nw = 0;
  if (!YxRecordDelivered(YxReadRecord("GELMNT1", ELNO, rec, nw))) return;
  ITYP = Round(Word(rec, nw, 4));
  int n1 = 0, n2 = 0;
  if (ITYP == 15) {
    n1 = Round(Word(rec, nw, 6));
    n2 = Round(Word(rec, nw, 7));
  } else if (ITYP == 23) {
    n1 = Round(Word(rec, nw, 6));
    // The three-node type has its second end in word 8; word 7 is passed over, because only the
    // ends define the geometry here.
    n2 = Round(Word(rec, nw, 8));
  } else {
    return;
  }
  std::array<float, 3> p1{}, p2{};
  for (int k = 0; k < 2; ++k) {
    // The coordinates are words 3 to 5, hence the minimum of five words. The read reuses rec and
    // nw, so the type and node numbers must have been taken out before this loop.
    if (!YxRecordDelivered(YxReadRecord("GCOORD", k == 0 ? n1 : n2, rec, nw)) || nw < 5) return;
    auto& p = k == 0 ? p1 : p2;
    for (int i = 0; i < 3; ++i) p[static_cast<std::size_t>(i)] = rec[static_cast<std::size_t>(2 + i)];
  }
  std::array<float, 3> x{};
  for (int i = 0; i < 3; ++i)
    x[static_cast<std::size_t>(i)] = p2[static_cast<std::size_t>(i)] - p1[static_cast<std::size_t>(i)];
  // This length stays node to node. CLEN starts equal to it and is replaced further down only when
  // the element has an eccentricity reference.
  ELEN = Norm3(x.data());
  CLEN = ELEN;
  std::array<float, 3> e1 = p1, e2 = p2;
  if (!YxRecordDelivered(YxReadRecord("GELREF1", ELNO, rec, nw))) return;
  // Zero means no eccentricity, a positive number is one reference shared by both ends, and a
  // negative one says that the references are listed per node later in the record.
  const int e = Trunc(Word(rec, nw, 12));
  if (e != 0) {
    int r1 = e, r2 = e;
    if (e < 0) {
      // A negative word 10 or 11 puts a per-node group of its own ahead of the eccentricity group,
      // each as long as the element has nodes. For type 23 with only word 10 negative, w = 14 + 3
      // = 17, and the ends use words 17 and 19.
      const int step = ITYP == 15 ? 2 : 3;
      int w = 14;
      if (Word(rec, nw, 10) < 0.0f) w += step;
      if (Word(rec, nw, 11) < 0.0f) w += step;
      r1 = Trunc(Word(rec, nw, w));
      r2 = Trunc(Word(rec, nw, w + (ITYP == 15 ? 1 : 2)));
    }
    std::array<float, 3> ecc1{}, ecc2{};
    for (int k = 0; k < 2; ++k) {
      const int ref = k == 0 ? r1 : r2;
      // An end without a usable eccentricity record keeps a zero offset and stays at its node;
      // this is not treated as an error.
      if (ref <= 0) continue;
      std::array<float, 128> ecc{};
      int ne = 0;
      if (!YxRecordDelivered(YxReadRecord("GECCEN", ref, ecc, ne)) || ne < 5) continue;
      auto& v = k == 0 ? ecc1 : ecc2;
      for (int i = 0; i < 3; ++i) v[static_cast<std::size_t>(i)] = ecc[static_cast<std::size_t>(2 + i)];
    }
    for (int i = 0; i < 3; ++i) {
      e1[static_cast<std::size_t>(i)] += ecc1[static_cast<std::size_t>(i)];
      e2[static_cast<std::size_t>(i)] += ecc2[static_cast<std::size_t>(i)];
    }
    std::array<float, 3> q{};
    float dist = 0.0f, t = 0.0f;
    // The node is projected onto the line through the eccentric ends. The offset is negative when
    // the projection falls on the inner side of the end: t above 0 at end 1, t below 1 at end 2. A
    // node projecting 0.2 inside end 1 gives ECC1 = -0.2.
    if (r1 > 0) {
      LINCMB(p1.data(), e1.data(), e2.data(), 3, q.data(), dist, t);
      ECC1 = VDIST3(3, q.data(), e1.data());
      if (t > 0.0f) ECC1 = -ECC1;
    }
    if (r2 > 0) {
      LINCMB(p2.data(), e1.data(), e2.data(), 3, q.data(), dist, t);
      ECC2 = VDIST3(3, q.data(), e2.data());
      if (t < 1.0f) ECC2 = -ECC2;
    }
    CLEN = VDIST3(3, e1.data(), e2.data());
    // The axis direction is taken again from the eccentric ends, so the local x axis follows the
    // line between them and not the line between the nodes.
    for (int i = 0; i < 3; ++i)
      x[static_cast<std::size_t>(i)] = e2[static_cast<std::size_t>(i)] - e1[static_cast<std::size_t>(i)];
  }
  for (int i = 0; i < 3; ++i) {
    XYZ[static_cast<std::size_t>(i)] = e1[static_cast<std::size_t>(i)];
    XYZ[static_cast<std::size_t>(3 + i)] = e2[static_cast<std::size_t>(i)];
  }
  std::array<std::int32_t, 1> transno{};
  std::int32_t nval = 0, istat = 0;
  VKTGF1("TRANSNO", ELNO, 1, nval, transno, istat);
  // Status 1 is accepted as success here; the value itself is still checked, and a count below one
  // or a reference that is not positive ends with -2.
  if (istat == 1) istat = 0;
  if (istat != 0 || nval < 1 || transno[0] <= 0) {
    IERR = -2;
    return;
  }
  if (!YxRecordDelivered(YxReadRecord("GUNIVEC", transno[0], rec, nw)) || nw < 5) {
    IERR = -2;
    return;
  }
  std::array<float, 3> v{rec[2], rec[3], rec[4]}, w{}, u{};
  VNORML(x.data(), 3, x.data());
  VNORML(v.data(), 3, v.data());
  // The reference vector need not be normal to the beam: y is formed from it first, then z from x
  // and y, which drops its part along x. With x = (1,0,0) and v = (0.6,0,0.8), w becomes (0,1,0)
  // and u becomes (0,0,1).
  CROSS3(v.data(), x.data(), w.data());
  VNORML(w.data(), 3, w.data());
  CROSS3(x.data(), w.data(), u.data());
  VNORML(u.data(), 3, u.data());
  // Rows x, w, u of a matrix stored by columns.
  for (int j = 0; j < 3; ++j) {
    TRANS[static_cast<std::size_t>(0 + 3 * j)] = x[static_cast<std::size_t>(j)];
    TRANS[static_cast<std::size_t>(1 + 3 * j)] = w[static_cast<std::size_t>(j)];
    TRANS[static_cast<std::size_t>(2 + 3 * j)] = u[static_cast<std::size_t>(j)];
  }
  IERR = 0;
}

namespace {

// Appends to a load list; K is the next free word (the entry starts at K+1).
struct LoadList {
  std::span<float> words;
  int capacity;
  // Word 1 is the count, so with stride 8 the entries start at words 2, 10, 18 and so on.
  int next = 1;
  float largest = -1.0f;
  int* largestAt;
  // An entry takes the words next + 1 to next + stride: nine words hold one real entry, seventeen
  // hold two.
  bool Fits(int stride) const { return capacity >= next + stride; }
  // The caller must have called Fits first. An entry may be shorter than its stride, as point
  // loads are, and the words left over are not written. Equal magnitudes keep the earlier entry,
  // and a zero load is stored without ever becoming the largest.
  void Append(std::span<const float> entry, int stride, float magnitude) {
    const int first = next + 1;
    for (std::size_t i = 0; i < entry.size(); ++i) words[At(first) + i] = entry[i];
    if (magnitude > largest && magnitude > 0.0f) {
      largest = magnitude;
      *largestAt = first;
    }
    next += stride;
    words[0] += 1.0f;
  }
};

// What the loads of one element are added with; the geometry is read with
// the first load record.
struct LoadContext {
  // The geometry members are references because the context is built before YXBGEO has run; they
  // show the values as soon as that call fills them in.
  int icplx, itrans;
  std::span<const float> trans;
  const float& elen;
  const float& clen;
  const float& ecc1;
  const float& ecc2;
  const int& ityp;
  LoadList& points;
  LoadList& lines;
};

// Words W..W+2 of a record times F, turned by TRANS when asked.
std::array<float, 3> Scaled(const LoadContext& c, std::span<const float> r, int w, float f) {
  // The words are read without a range check; ProcessLoad has already compared the record length
  // with the highest word used.
  std::array<float, 3> q{r[At(w)] * f, r[At(w + 1)] * f, r[At(w + 2)] * f};
  if (c.itrans == 1) Rotate(c.trans, q.data());
  return q;
}

// The load of a three-node beam: two linear segments, one for each half.
int ThreeNodeLoad(const LoadContext& c, std::span<const float> r, float f) {
  if (c.icplx != 0) return -1;
  // Room for both halves is checked before either is added, so the list never ends with half a
  // load.
  if (!c.lines.Fits(16)) return -2;
  // Integer division accepts 9, 10 and 11 as the number of values; 8 gives 2 and 12 gives 4, and
  // both are refused.
  if (Round(r[At(7)]) / 3 != 3) return -1;
  const auto qa = Scaled(c, r, 11, f), qb = Scaled(c, r, 14, f), qc = Scaled(c, r, 17, f);
  const float half = c.elen / 2.0f;
  const std::array<float, 8> s1{0.0f, half, qa[0], qa[1], qa[2], qb[0], qb[1], qb[2]};
  const std::array<float, 8> s2{half, c.elen, qb[0], qb[1], qb[2], qc[0], qc[1], qc[2]};
  c.lines.Append(s1, 8, std::max(Norm3(qa.data()), Norm3(qb.data())));
  // The second half is ranked by its outer end alone, since the middle intensity has already
  // counted for the first half.
  c.lines.Append(s2, 8, Norm3(qc.data()));
  return 0;
}

// A linearly varying line load from xs to xe.
int LinearLoad(const LoadContext& c, std::span<const float> r, float f, float e1, float e2) {
  // Words 7 and 8 are the unloaded distances from the two ends. With CLEN 10, both offsets 0.5,
  // and distances 2 and 1, the load runs from 2 - 0.5 = 1.5 to 10 + 0.5 - 1 = 9.5.
  const float xs = std::max(0.0f, r[At(7)] - e1), xe = c.clen + e2 - r[At(8)];
  const auto qs = Scaled(c, r, 11, f), qe = Scaled(c, r, 14, f);
  if (c.icplx == 0) {
    if (!c.lines.Fits(8)) return -2;
    const std::array<float, 8> seg{xs, xe, qs[0], qs[1], qs[2], qe[0], qe[1], qe[2]};
    c.lines.Append(seg, 8, std::max(Norm3(qs.data()), Norm3(qe.data())));
    return 0;
  }
  const auto ps = Scaled(c, r, 17, f), pe = Scaled(c, r, 20, f);
  if (!c.lines.Fits(14)) return -2;
  const std::array<float, 14> seg{xs,    xe,    qs[0], qs[1], qs[2], qe[0], qe[1],
                                  qe[2], ps[0], ps[1], ps[2], pe[0], pe[1], pe[2]};
  // Real and imaginary parts combine as the root of the sum of their squares, so the ranking does
  // not depend on how the load is split between them.
  const float ms = std::hypot(Norm3(qs.data()), Norm3(ps.data()));
  const float me = std::hypot(Norm3(qe.data()), Norm3(pe.data()));
  c.lines.Append(seg, 14, std::max(ms, me));
  return 0;
}

// A load lumped into a point load at the middle of its loaded length.
int LumpedLoad(const LoadContext& c, std::span<const float> r, float f, float e1, float e2) {
  // The loaded length is the span between the node projections less both unloaded distances. With
  // CLEN 10, offsets 0.5, and distances 2 and 1, d = 11 - 3 = 8 and x = 2 - 0.5 + 4 = 5.5.
  const float d = c.clen + e1 + e2 - (r[At(7)] + r[At(8)]);
  const float x = r[At(7)] - e1 + d / 2.0f;
  auto resultant = [&](int w) {
    std::array<float, 3> p{};
    for (int i = 0; i < 3; ++i) p[static_cast<std::size_t>(i)] = (r[At(w + i)] + r[At(w + 3 + i)]) / 2.0f * d;
    return p;
  };
  std::array<float, 3> p = resultant(11);
  if (c.icplx == 0) {
    const float mag = Norm3(p.data());
    if (c.itrans == 1) Rotate(c.trans, p.data());
    for (float& v : p) v *= f;
    if (!c.points.Fits(8)) return -2;
    const std::array<float, 4> entry{x, p[0], p[1], p[2]};
    c.points.Append(entry, 8, mag);
    return 0;
  }
  std::array<float, 3> q = resultant(17);
  const float mag = std::hypot(Norm3(p.data()), Norm3(q.data()));
  if (c.itrans == 1) {
    Rotate(c.trans, p.data());
    Rotate(c.trans, q.data());
  }
  for (float& v : p) v *= f;
  for (float& v : q) v *= f;
  if (!c.points.Fits(11)) return -2;
  const std::array<float, 7> entry{x, p[0], p[1], p[2], q[0], q[1], q[2]};
  c.points.Append(entry, 11, mag);
  return 0;
}

// One load record scaled by F; false ends the call with IERR set.
bool ProcessLoad(const LoadContext& c, std::span<const float> r, int nw, float f, int& IERR) {
  // A record too short for its values has the wrong number of them.
  const int needed = c.ityp == 23 ? 19 : (c.icplx == 0 ? 16 : 22);
  if (nw < needed) {
    IERR = -1;
    return false;
  }
  int err = 0;
  if (c.ityp == 23) {
    err = ThreeNodeLoad(c, r, f);
  } else {
    float e1 = c.ecc1, e2 = c.ecc2;
    // With word 5 zero the distances count from the eccentric ends, so the offsets drop out.
    if (Round(r[At(5)]) == 0) e1 = e2 = 0.0f;
    const int t = std::abs(Round(r[At(3)]));
    // Other load types are passed over without an error, so the remaining records of the element
    // are still added.
    if (t != 1 && t != 2) return true;
    if (Round(r[At(9)]) / 2 != 3) {
      IERR = -1;
      return false;
    }
    err = t == 1 ? LinearLoad(c, r, f, e1, e2) : LumpedLoad(c, r, f, e1, e2);
  }
  if (err != 0) {
    IERR = err;
    return false;
  }
  return true;
}

}  // namespace

void YXELOD(int ELNO, std::span<const float> LCB, int ICPLX, int ITRANS, int NMAXP, int NMAXD, float& ELEN, float& CLEN,
            std::span<float> TRANS, std::span<float> PLOAD, std::span<float> DLOAD, int& IPMAX, int& IDMAX, int& IERR) {
  IERR = -1;
  IPMAX = -1;
  IDMAX = -1;
  ELEN = -1.0f;
  if (PLOAD.empty() || DLOAD.empty()) return;
  PLOAD[0] = 0.0f;
  DLOAD[0] = 0.0f;
  // The capacity is cut to the real span size, so too large an NMAXP or NMAXD cannot lead to a
  // write past the list.
  LoadList points{PLOAD, std::min(NMAXP, static_cast<int>(PLOAD.size())), 1, -1.0f, &IPMAX};
  LoadList lines{DLOAD, std::min(NMAXD, static_cast<int>(DLOAD.size())), 1, -1.0f, &IDMAX};
  const int nlcb = static_cast<int>(LCB.size());
  const int n = nlcb >= 4 ? Round(LCB[3]) : 0;
  float ecc1 = 0.0f, ecc2 = 0.0f;
  int ityp = 0;
  std::string name;
  const LoadContext c{ICPLX, ITRANS, TRANS, ELEN, CLEN, ecc1, ecc2, ityp, points, lines};
  // The triplets the record holds: a count beyond them is cut to them.
  const int triplets = std::min(n, std::max(0, (nlcb - 4) / 3));
  for (int k = 0; k < triplets; ++k) {
    const int lc = Round(LCB[static_cast<std::size_t>(4 + 3 * k)]);
    // The real part of the factor at its phase, in radians: factor 1.5 at a phase of pi gives
    // -1.5.
    const float f = LCB[static_cast<std::size_t>(5 + 3 * k)] * std::cos(LCB[static_cast<std::size_t>(6 + 3 * k)]);
    // ELEN is still -1 until the geometry has been read, so this runs for the first case only.
    // With no cases it never runs, and the call returns IERR 0 with ELEN -1.
    if (ELEN < 0.0f) {
      std::array<float, 6> xyz{};
      int status = 0;
      YXBGEO(ELNO, ityp, xyz, ELEN, CLEN, ecc1, ecc2, TRANS, status);
      if (status != 0) {
        IERR = -1;
        return;
      }
      name = ityp == 23 ? "BELLO2" : "BELOAD1";
    }
    std::array<float, 128> rec{};
    const std::array<std::int32_t, 2> iref{lc, ELNO};
    std::int32_t nw = 0, st = 0;
    GRES73(name, nw, iref, 2, rec, static_cast<std::int32_t>(rec.size()), st);
    // A case without a load record for this element adds nothing.
    if (!YxRecordDelivered(st)) continue;
    if (!ProcessLoad(c, rec, nw, f, IERR)) return;
    // One case may have several load records for the element. Each is added before the next read
    // overwrites rec, and the status of the latest read decides whether to go on.
    while (st == kRecMoreWithSameId) {
      GREC73(name, nw, rec, static_cast<std::int32_t>(rec.size()), st);
      if (st < 0) {
        IERR = -3;
        return;
      }
      if (!YxRecordDelivered(st)) break;
      if (!ProcessLoad(c, rec, nw, f, IERR)) return;
    }
  }
  IERR = 0;
}

void YXLINT(float A, float& B, float L, float X) {
  // Equal ends need no interpolation. With A = 2, B = 10, L = 4 and X = 1, B becomes 2 + 8 * 1 / 4
  // = 4.
  if (L == 0.0f || A == B) return;
  B = A + (B - A) * X / L;
}

void YXLFRC(int ICPLX, int NC, std::span<const int> ICODE, float XI, float CLEN, std::span<const float> REC,
            std::span<const float> PLOAD, std::span<const float> DLOAD, std::span<float> OUT, std::span<float> OUTC,
            int& STATUS) {
  STATUS = 0;
  (void)NC;
  const bool cplx = ICPLX != 0;
  // Only the array for the chosen case is touched; it must hold at least 6 values for a real case
  // or 12 for a complex one.
  std::span<float> out = cplx ? OUTC.first(12) : OUT.first(6);
  std::fill(out.begin(), out.end(), 0.0f);
  auto rec = [&](int w) { return w >= 1 && static_cast<std::size_t>(w) <= REC.size() ? REC[At(w)] : 0.0f; };
  for (int k = 0; k < 6; ++k) {
    const int c = static_cast<std::size_t>(k) < ICODE.size() ? ICODE[static_cast<std::size_t>(k)] : 0;
    // A component that the record does not have keeps its zero.
    if (c < 1 || c > 6) continue;
    if (!cplx) {
      out[static_cast<std::size_t>(k)] = rec(5 + c);
    } else {
      // Complex components are stored as pairs: component 1 in words 6 and 7, component 2 in words
      // 8 and 9.
      out[static_cast<std::size_t>(k)] = rec(4 + 2 * c);
      out[static_cast<std::size_t>(6 + k)] = rec(5 + 2 * c);
    }
  }
  const float x = CLEN * (XI + 1.0f) / 2.0f;
  const int parts = cplx ? 2 : 1;
  // o(part, component 1..6).
  auto o = [&](int part, int comp) -> float& { return out[static_cast<std::size_t>(6 * part + comp - 1)]; };
  // The end forces are carried to x while they are still the forces at end 1. After the loads
  // below have changed the shears, this step would give those loads the full arm x.
  for (int part = 0; part < parts; ++part) {
    o(part, 5) -= o(part, 3) * x;
    o(part, 6) += o(part, 2) * x;
  }
  // Point loads.
  const int pstride = cplx ? 11 : 8;
  const int np = PLOAD.empty() ? 0 : Trunc(PLOAD[0]);
  for (int i = 0; i < np; ++i) {
    const std::size_t first = 1 + static_cast<std::size_t>(pstride) * static_cast<std::size_t>(i);
    if (first + static_cast<std::size_t>(3 * parts) >= PLOAD.size()) break;
    const float p = PLOAD[first];
    // Only loads strictly between end 1 and x act on the cut part; a load exactly at x is left
    // out, and so is a position that is not a number.
    if (!(p >= 0.0f && p < x)) continue;
    float share = 1.0f, a = x - p;
    if (p < kTol) {
      // A load at the very end acts half, just inside the element.
      share = 0.5f;
      // With CLEN 10, x = 5 and a load of 4 at end 1, a force of 2 acts with arm 4.95.
      a = x - CLEN / 200.0f;
    }
    for (int part = 0; part < parts; ++part) {
      const float p1 = share * PLOAD[first + 1 + 3 * static_cast<std::size_t>(part)];
      const float p2 = share * PLOAD[first + 2 + 3 * static_cast<std::size_t>(part)];
      const float p3 = share * PLOAD[first + 3 + 3 * static_cast<std::size_t>(part)];
      o(part, 1) -= p1;
      o(part, 2) += p2;
      o(part, 3) -= p3;
      o(part, 5) += p3 * a;
      o(part, 6) += p2 * a;
    }
  }
  // Line-load segments.
  const int dstride = cplx ? 14 : 8;
  const int nd = DLOAD.empty() ? 0 : Trunc(DLOAD[0]);
  for (int i = 0; i < nd; ++i) {
    const std::size_t first = 1 + static_cast<std::size_t>(dstride) * static_cast<std::size_t>(i);
    if (first + static_cast<std::size_t>(dstride) > DLOAD.size()) break;
    const float xs = DLOAD[first], xe = DLOAD[first + 1];
    if (!(xs < x && xe >= 0.0f)) continue;
    // Only the stretch before x counts. A segment from 2 to 6 seen from x = 5 has lf = 4, len = 3
    // and a = 0; from x = 8 it is whole, with a = 2.
    const float lf = xe - xs, xcut = std::min(xe, x), len = xcut - xs, a = x - xcut;
    for (int part = 0; part < parts; ++part) {
      for (int c = 0; c < 3; ++c) {
        const float s = DLOAD[first + 2 + 6 * static_cast<std::size_t>(part) + static_cast<std::size_t>(c)];
        float e = DLOAD[first + 5 + 6 * static_cast<std::size_t>(part) + static_cast<std::size_t>(c)];
        // The end intensity is replaced by the one at the cut: from 1 to 5 over length 4, cut at
        // 3, e becomes 4.
        if (len < lf && std::fabs(s - e) > kTol) YXLINT(s, e, lf, len);
        float l1 = len, l2 = len, a1 = a;
        if (std::fabs(s) > kTol && std::fabs(e) > kTol && s * e < 0.0f) {
          // The load changes sign: two triangles meeting at its zero.
          const float r = std::fabs(s / e);
          l1 = len * r / (r + 1.0f);
          l2 = len - l1;
          a1 = a + l2;
        }
        // The trapezoid is the sum of two triangles, one falling from s and one rising to e, with
        // centroids at two thirds and one third of their length from the cut. For s = e = 2 and
        // len = 3 at a = 0, each resultant is 3 and the moment is 3 * 2 + 3 * 1 = 9.
        const float rs = s * l1 / 2.0f, re = e * l2 / 2.0f;
        const float m = rs * (2.0f * l1 / 3.0f + a1) + re * (l2 / 3.0f + a);
        if (c == 0) o(part, 1) -= rs + re;
        if (c == 1) {
          o(part, 2) += rs + re;
          o(part, 6) += m;
        }
        if (c == 2) {
          o(part, 3) -= rs + re;
          o(part, 5) += m;
        }
      }
    }
  }
}

}  // namespace korvel
