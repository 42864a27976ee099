// Eccentricities, segments, section and material values, section outlines.
#include "framedisplay/memberdata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

// Room for the entries of one member that YGTSEG works with; its reads ask for no more than this,
// so entries past the 150th take no part.
constexpr int kMaxEntries = 150;

// A value of the section, 0 beyond those given.
float At(std::span<const float> g, int k) {
  // K counts from 1. A value that is not there reads as 0, so a formula may name more values than
  // the section has: a channel without its value 8 is simply not mirrored.
  return k >= 1 && static_cast<std::size_t>(k) <= g.size() ? g[static_cast<std::size_t>(k - 1)] : 0.0f;
}

bool RoundsToNonzero(float v) { return std::lround(v) != 0; }

// Sets the outline line K (1-based).
void Line(std::span<float> Y, std::span<float> Z, std::span<float> T, int k, float y1, float z1, float y2, float z2,
          float t) {
  // Line K owns two entries of Y and Z and one of T: K = 3 fills Y[4], Y[5], Z[4], Z[5] and T[2].
  // Nothing is checked here; YXSOUT makes sure beforehand that there is room for four lines.
  const auto i = static_cast<std::size_t>(2 * (k - 1));
  Y[i] = y1, Z[i] = z1, Y[i + 1] = y2, Z[i + 1] = z2;
  T[static_cast<std::size_t>(k - 1)] = t;
}

// The cross of a section known only by its properties.
void GeneralSection(std::span<const float> G, float REF, std::span<float> Y, std::span<float> Z, std::span<float> T) {
  // h1 and t1 are length and thickness of the upright plate along z, h2 and t2 those of the level
  // plate along y. They are derived from the values first, then bounded by REF, then given a least
  // size.
  float h1 = 0, t1 = 0, h2 = 0, t2 = 0;
  if (At(G, 8) > 0.0f) {
    // The thickness is chosen so that h1 * t1 is half of value 2, the other half being left to the
    // second plate. With value 2 = 8, value 4 = 20 and value 8 = 5, h1 is 4 and t1 is 1.
    h1 = At(G, 4) / At(G, 8);
    t1 = At(G, 2) / (2.0f * h1);
  } else {
    // A plate of length h and thickness 0.1 h has the second moment 0.1 h * h^3 / 12 = h^4 / 120,
    // so h is the fourth root of 120 times the value. A value of 0.1333 gives h1 = 2 and t1 = 0.2.
    h1 = std::sqrt(std::sqrt(120.0f * At(G, 4)));
    t1 = 0.1f * h1;
  }
  if (At(G, 9) > 0.0f) {
    h2 = At(G, 5) / At(G, 9);
    t2 = At(G, 2) / (2.0f * h2);
  } else {
    h2 = std::sqrt(std::sqrt(120.0f * At(G, 5)));
    t2 = 0.1f * h2;
  }
  // One plate longer than REF replaces both, so the cross becomes symmetric: with REF 2, h1 = 3
  // and h2 = 1, both plates become 2 long and 0.2 thick.
  if (h1 > REF || h2 > REF) {
    h1 = h2 = REF;
    t1 = t2 = 0.1f * REF;
  }
  // These tests are negated so that they catch a NaN, as the root of a negative value gives, along
  // with zero.
  if (!(h1 > 0.0f)) h1 = 0.05f * REF;
  if (!(h2 > 0.0f)) h2 = 0.05f * REF;
  if (!(t1 > 0.0f)) t1 = 0.01f * REF;
  if (!(t2 > 0.0f)) t2 = 0.01f * REF;
  // Each plate is given as two halves that meet on the member axis, hence four lines for two
  // plates.
  Line(Y, Z, T, 1, 0, -h1 / 2, 0, 0, t1);
  Line(Y, Z, T, 2, 0, 0, 0, h1 / 2, t1);
  Line(Y, Z, T, 3, -h2 / 2, 0, 0, 0, t2);
  Line(Y, Z, T, 4, 0, 0, h2 / 2, 0, t2);
}

// Reads N values of real array field F of record IAREC, at most OUT holds.
int ReadReals(const YxField& f, int iarec, std::span<float> out) {
  // The clamped count lets a caller use the result as an index bound for OUT, whatever the read
  // hands back.
  if (!f.ok || iarec == JNOADR) return 0;
  int n = static_cast<int>(out.size());
  QBFRA1(JGET, f.tab, iarec, f.fld, out, static_cast<int>(out.size()), n);
  return std::clamp(n, 0, static_cast<int>(out.size()));
}

}  // namespace

void YGTECC(int IAREC, std::span<float, 6> ECC, int& STATUS) {
  STATUS = 0;
  // Zeroed before any test, so that each of the early returns below leaves two valid vectors.
  std::fill(ECC.begin(), ECC.end(), 0.0f);
  // A model without the setting uses no eccentricities, and says nothing.
  if (!settings::kEccentricityUsed.exists()) return;
  int32_t used = 0;
  settings::kEccentricityUsed.get(used);
  if (used != 1) return;
  // Tested after the setting: while eccentricities are not used, an illegal address gives STATUS
  // 0.
  if (IAREC == JNOADR) {
    STATUS = -1;
    return;
  }
  const YxField ecc = YxResolve("MEM.ECC");
  if (!ecc.ok) return;
  std::array<int32_t, 20> numbers{};
  int n = 20;
  QBFIA1(JGET, ecc.tab, IAREC, ecc.fld, numbers, 20, n);
  // No routine defines the table of eccentricity vectors: without it every
  // vector is zero.
  const YxField num = YxResolve("ECC.NUM");
  const YxField vec = YxResolve("ECC.VEC");
  if (!num.ok || !vec.ok) return;
  // MEM.ECC names one vector number per end, and the number is looked up in ECC.NUM to find the
  // record. An end whose number is not positive, or is found in no record, keeps its zero vector,
  // and the other end is still handled.
  for (int end = 0; end < 2 && end < n; ++end) {
    const int32_t number = numbers[static_cast<std::size_t>(end)];
    if (number <= 0) continue;
    int pos = 0, rec = JNOADR;
    QBKIN1(num.tab, num.fld, number, pos, rec);
    if (rec == JNOADR) continue;
    ReadReals(vec, rec, ECC.subspan(static_cast<std::size_t>(3 * end), 3));
  }
}

void YGTSEG(int IAREC, int& NSEG, std::span<int> ELE, std::span<float> SLEN, std::span<float> RPOS,
            std::span<int> IDX) {
  NSEG = 0;
  std::array<int32_t, kMaxEntries> con{};
  std::array<float, kMaxEntries> len{};
  int ncon = 0;
  const YxField fcon = YxResolve("MEM.CON");
  if (fcon.ok && IAREC != JNOADR) {
    ncon = kMaxEntries;
    QBFIA1(JGET, fcon.tab, IAREC, fcon.fld, con, kMaxEntries, ncon);
    ncon = std::clamp(ncon, 0, kMaxEntries);
  }
  const int n = ReadReals(YxResolve("MEM.LEN"), IAREC, len);
  // RPOS needs one entry more than the other spans, for the closing 1.0, so it counts for one
  // less.
  const int room = static_cast<int>(std::min({ELE.size(), SLEN.size(), IDX.size(), RPOS.size() - 1}));
  float total = 0.0f;
  for (int i = 0; i < n && NSEG < room; ++i) {
    const float l = len[static_cast<std::size_t>(i)];
    // Entries without a positive length are dropped and the rest close up, while IDX keeps the
    // original position. Lengths 0, 2, 0, 6 give NSEG 2, IDX 2 and 4, and RPOS 0, 0.25, 1.
    if (!(l > 0.0f)) continue;
    const auto s = static_cast<std::size_t>(NSEG);
    ELE[s] = i < ncon ? con[static_cast<std::size_t>(i)] : 0;
    SLEN[s] = l;
    IDX[s] = i + 1;
    total += l;
    ++NSEG;
  }
  float sum = 0.0f;
  for (int j = 0; j < NSEG; ++j) {
    // The total holds accepted lengths only and is therefore positive whenever this loop runs;
    // with no segments there is no division.
    RPOS[static_cast<std::size_t>(j)] = sum / total;
    sum += SLEN[static_cast<std::size_t>(j)];
  }
  // Written outright rather than summed, so rounding cannot move the end of the last segment off
  // the member's end.
  RPOS[static_cast<std::size_t>(NSEG)] = 1.0f;
}

void YGTMRM(std::string_view KIND, int IAREC, int IDIR, std::span<char> TYPE, std::span<float> VAL, int& N) {
  const bool geo = KIND == "GEO", pro = KIND == "PRO", mat = KIND == "MAT";
  if (!geo && !pro && !mat) {
    MSGPUT("Programming error. Sorry!");
    MSGPUT("Routine YGTMRM with a $$$ argument.");
    MSGCHR(KIND);
    MSGPUT("Program deliberetly crashed for traceback");
    MSGPUT("Please contact your VANTO representative");
    MSGUSE(0);
    MSGSYS("YGTMRM");
  }
  N = 0;
  std::fill(TYPE.begin(), TYPE.end(), ' ');
  // The directory is changed before the fields are resolved, because a handle holds for one
  // directory. Each return from here on goes through the destructor of this object.
  ScopedDirectory keep(IDIR);
  if (!keep.ok()) return;
  std::array<float, kYgMaxValues> work{};
  auto copy = [&](int n) {
    // The caller's array bounds what is handed on.
    N = std::clamp(n, 0, static_cast<int>(VAL.size()));
    std::copy_n(work.begin(), std::min(N, kYgMaxValues), VAL.begin());
  };
  if (mat) {
    PadInto(TYPE, "ELASTIC");
    copy(ReadReals(YxResolve("MAT.PRO"), IAREC, work));
    return;
  }
  // No routine defines the table of sections: without it, or without the
  // record, the type is blank and there are no values.
  const YxField typ = YxResolve("SEC.TYP");
  if (!typ.ok || IAREC == JNOADR) return;
  Chars<8> type;
  int nc = 8;
  QBFC1(JGET, typ.tab, IAREC, typ.fld, type.span(), nc);
  PadInto(TYPE, type.view());
  // A section known only by its properties has no plate dimensions, so "GEO" hands on the
  // properties for it; YXSOUT then builds its cross from them.
  if (pro || PaddedTrim(type.view()) == "GBEAMG") {
    copy(ReadReals(YxResolve("SEC.PRO"), IAREC, work));
    return;
  }
  const YxField geoField = YxResolve("SEC.GEO");
  if (!geoField.ok) return;
  // The geometry is a dynamic array of any length: only as many values as
  // the caller can take are read.
  int count = 0;
  DEDYLA(geoField.tab, IAREC, geoField.fld, count);
  // Bounded by the work array as well as by VAL: with 35 stored values and room for 30, 20 are
  // read.
  int n = std::clamp(count, 0, static_cast<int>(std::min<std::size_t>(VAL.size(), kYgMaxValues)));
  if (n > 0) DEDYAR(JGET, geoField.tab, IAREC, geoField.fld, 1, n, work);
  copy(std::min(n, static_cast<int>(work.size())));
}

void YXSOUT(std::string_view TYPE, std::span<const float> G, float REF, int& N, std::span<float> Y, std::span<float> Z,
            std::span<float> T, int& FLAG) {
  static constexpr std::array<std::string_view, 12> kTypes = {"GBARM", "GBEAMG", "GBOX",  "GCHAN",  "GCHANR", "GDOBO",
                                                              "GIORH", "GIORHR", "GLSEC", "GLSECR", "GTONP",  "GUSYI"};
  N = 0;
  FLAG = 0;
  const int k = KEYMAT(PaddedTrim(TYPE), kTypes, static_cast<int>(kTypes.size()));
  // Pipes are not in the list and end here too; the drawing recognises them by their radius
  // instead.
  if (k < 1 || Y.size() < 8 || Z.size() < 8 || T.size() < 4) {
    FLAG = -1;
    return;
  }
  const std::string_view type = kTypes[static_cast<std::size_t>(k - 1)];
  auto g = [&](int i) { return At(G, i); };
  if (type == "GBARM") {
    const float h = g(1), bt = g(2), bb = g(3);
    // Height of the trapezoid's centroid above its bottom edge, h (bb + 2 bt) / (3 (bb + bt)) in
    // short. Equal widths give h / 2; h = 2, bt = 2, bb = 1 give 1.11. Subtracting it puts the
    // centroid on the member axis, as zc and yc do in the shapes below.
    const float zc = h * (bb + 4.0f * (0.5f * (bt - bb)) / 3.0f) / (bb + bt);
    const float t = 0.1f * h;
    Line(Y, Z, T, 1, -bb / 2, -zc, bb / 2, -zc, t);
    Line(Y, Z, T, 2, bb / 2, -zc, bt / 2, h - zc, t);
    Line(Y, Z, T, 3, bt / 2, h - zc, -bt / 2, h - zc, t);
    Line(Y, Z, T, 4, -bt / 2, h - zc, -bb / 2, -zc, t);
    N = 4;
  } else if (type == "GBEAMG") {
    GeneralSection(G, REF, Y, Z, T);
    N = 4;
  } else if (type == "GBOX") {
    const float h = g(1), tw = g(2), tb = g(3), tt = g(4), b = g(5);
    const float y0 = (b - tw) / 2;
    // Sum of area times height over sum of areas, for bottom plate, top plate and two webs. With h
    // = 10, tw = 1, tb = 2, tt = 1, b = 6 it is 146 / 32 = 4.56.
    const float zc = (b * tb * tb / 2 + b * tt * (h - tt / 2) + 2 * ((h + tb - tt) / 2) * tw * (h - tb - tt)) /
                     (b * tb + b * tt + 2 * tw * (h - tb - tt));
    Line(Y, Z, T, 1, -y0, tb / 2 - zc, y0, tb / 2 - zc, tb);
    Line(Y, Z, T, 2, y0, tb / 2 - zc, y0, h - tt / 2 - zc, tw);
    Line(Y, Z, T, 3, y0, h - tt / 2 - zc, -y0, h - tt / 2 - zc, tt);
    Line(Y, Z, T, 4, -y0, tb / 2 - zc, -y0, h - tt / 2 - zc, tw);
    N = 4;
  } else if (type == "GCHAN" || type == "GCHANR") {
    const float h = g(1), tw = g(2), bf = g(3), tf = g(4);
    const float s = RoundsToNonzero(g(8)) ? -1.0f : 1.0f;
    const float hw = h - 2 * tf, a = 2 * bf * tf + hw * tw;
    // Distance of the centroid from the outer face of the web. With h = 10, tw = 1, bf = 4, tf = 1
    // it is 40 / 32 = 1.25, which puts the web at y = -0.75 and the flange tips at 2.75; s = -1
    // mirrors both. In z the shape is symmetric, so h / 2 serves.
    const float yc = (2 * tf * bf * bf + hw * tw * tw) / (2 * a);
    Line(Y, Z, T, 1, s * (tw / 2 - yc), tf / 2 - h / 2, s * (bf - yc), tf / 2 - h / 2, tf);
    Line(Y, Z, T, 2, s * (tw / 2 - yc), tf / 2 - h / 2, s * (tw / 2 - yc), h / 2 - tf / 2, tw);
    Line(Y, Z, T, 3, s * (tw / 2 - yc), h / 2 - tf / 2, s * (bf - yc), h / 2 - tf / 2, tf);
    N = 3;
  } else if (type == "GDOBO") {
    const float h = g(1), tw = g(2), b = g(3), tt = g(4), tb = g(5);
    const float hw = h - tt - tb;
    const float zc =
        (tt * b * (tb + hw + tt / 2) + hw * tw * (tb + hw / 2) + b * tb * tb / 2) / (tw * hw + b * tt + b * tb);
    Line(Y, Z, T, 1, -b / 2, tb / 2 - zc, b / 2, tb / 2 - zc, tb);
    Line(Y, Z, T, 2, 0, tb / 2 - zc, 0, h - tt / 2 - zc, tw);
    Line(Y, Z, T, 3, -b / 2, h - tt / 2 - zc, b / 2, h - tt / 2 - zc, tt);
    N = 3;
  } else if (type == "GIORH" || type == "GIORHR" || type == "GTONP") {
    const float h = g(1), tw = g(2), bt = g(3), tt = g(4), bb = g(5), tb = g(6);
    const float hw = h - tt - tb;
    // With h = 10, tw = 1, a top flange of 4 by 1 and a bottom flange of 8 by 1 this is 82 / 20 =
    // 4.1, so the flanges lie at z = -3.6 and 5.4.
    const float zc =
        (tt * bt * (tb + hw + tt / 2) + hw * tw * (tb + hw / 2) + bb * tb * tb / 2) / (tw * hw + bt * tt + bb * tb);
    Line(Y, Z, T, 1, -bb / 2, tb / 2 - zc, bb / 2, tb / 2 - zc, tb);
    Line(Y, Z, T, 2, 0, tb / 2 - zc, 0, h - tt / 2 - zc, tw);
    Line(Y, Z, T, 3, -bt / 2, h - tt / 2 - zc, bt / 2, h - tt / 2 - zc, tt);
    N = 3;
  } else if (type == "GLSEC" || type == "GLSECR") {
    const float h = g(1), tw = g(2), bf = g(3), tf = g(4);
    const float s = RoundsToNonzero(g(7)) ? -1.0f : 1.0f;
    const float a = tw * (h - tf) + bf * tf;
    const float yc = ((h - tf) * tw * tw + tf * bf * bf) / (2 * a);
    const float zc = ((h - tf) * (tf + (h - tf) / 2) * tw + tf * bf * tf / 2) / a;
    Line(Y, Z, T, 1, s * (tw / 2 - yc), tf / 2 - zc, s * (bf - yc), tf / 2 - zc, tf);
    // The angle has no top plate, so the web line runs to the full height h, not to the middle of
    // a plate.
    Line(Y, Z, T, 2, s * (tw / 2 - yc), tf / 2 - zc, s * (tw / 2 - yc), h - zc, tw);
    N = 2;
  } else {  // GUSYI
    const float h = g(1), tw = g(2), bt = g(3), et = g(4), tt = g(5), bb = g(6), eb = g(7), tb = g(8);
    const float hw = h - tb - tt, a = bb * tb + bt * tt + hw * tw;
    // Measured from the middle of the web, which therefore adds no term. eb and et are the reach
    // of a plate to the positive side: bb = 6 and eb = 4 span -2 to 4, with the middle at eb - bb
    // / 2 = 1.
    const float yc = (bb * tb * (eb - bb / 2) + bt * tt * (et - bt / 2)) / a;
    const float zc = (bb * tb * tb / 2 + hw * tw * (tb + hw / 2) + bt * tt * (h - tt / 2)) / a;
    Line(Y, Z, T, 1, eb - bb - yc, tb / 2 - zc, eb - yc, tb / 2 - zc, tb);
    Line(Y, Z, T, 2, -yc, tb / 2 - zc, -yc, h - tt / 2 - zc, tw);
    Line(Y, Z, T, 3, et - bt - yc, h - tt / 2 - zc, et - yc, h - tt / 2 - zc, tt);
    N = 3;
  }
}

}  // namespace korvel
