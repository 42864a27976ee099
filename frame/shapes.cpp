// Beam shape functions and the interpolation of end displacements.
#include "frame/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/noderesults.h"
#include "frame/resrecord.h"
#include "resfile/records/records.h"

namespace korvel {

namespace {

// The first three characters of a blank-padded text, shorter texts padded.
bool Starts3(std::string_view text, std::string_view word) {
  // A NUL counts as a blank and a short text is padded, so "GL" becomes "GL " and does not match
  // "GLO". The comparison is case-sensitive.
  std::array<char, 3> c{' ', ' ', ' '};
  for (std::size_t i = 0; i < 3 && i < text.size(); ++i) c[i] = text[i] == '\0' ? ' ' : text[i];
  return std::string_view(c.data(), 3) == word;
}

// Wt x M for a 3 by 4 matrix M (by columns), Wt the transpose of W.
std::array<float, 12> ToLocal(std::span<const float> W, const std::array<float, 12>& M) {
  // Each result is the dot product of local axis i, column i of W, with column c of M. If the
  // first local axis is (0, 1, 0), a global translation (0, 5, 0) becomes (5, 0, 0).
  std::array<float, 12> out{};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 3; ++i) {
      float sum = 0.0f;
      for (int j = 0; j < 3; ++j)
        sum += W[static_cast<std::size_t>(j + 3 * i)] * M[static_cast<std::size_t>(j + 3 * c)];
      out[static_cast<std::size_t>(i + 3 * c)] = sum;
    }
  return out;
}

// OUT(1..6) = (W P(1..3), W P(4..6)).
void ToGlobal(std::span<const float> W, const float* P, float* OUT) {
  // Translations and rotations are turned separately, each as a vector of three.
  for (int b = 0; b < 2; ++b)
    for (int i = 0; i < 3; ++i) {
      float sum = 0.0f;
      for (int j = 0; j < 3; ++j) sum += W[static_cast<std::size_t>(i + 3 * j)] * P[3 * b + j];
      OUT[3 * b + i] = sum;
    }
}

}  // namespace

void YXSHPF(float XI, float L, std::string_view MODE, std::span<float> N, std::span<float> D, std::span<float> H) {
  // Maps XI from -1..1 to s from 0..1. At XI = 0 with L = 2 the total mode gives H = (0.5, 0.25,
  // 0.5, -0.25) and D = (-0.75, -0.25, 0.75, -0.25).
  const float s = (XI + 1.0f) * 0.5f;
  N[0] = 1.0f - s;
  N[1] = s;
  if (!Starts3(MODE, "RIG")) {
    // An element of no length has no slopes to speak of.
    const float invL = L != 0.0f ? 1.0f / L : 0.0f;
    D[0] = (6.0f * s * s - 6.0f * s) * invL;
    // The rotation terms carry no 1/L: their deflection functions have a factor L, which cancels
    // when differentiating along the element.
    D[1] = 3.0f * s * s - 4.0f * s + 1.0f;
    D[2] = (6.0f * s - 6.0f * s * s) * invL;
    D[3] = 3.0f * s * s - 2.0f * s;
    H[0] = 2.0f * s * s * s - 3.0f * s * s + 1.0f;
    H[1] = s * (s - 1.0f) * (s - 1.0f) * L;
    H[2] = 3.0f * s * s - 2.0f * s * s * s;
    H[3] = s * s * (s - 1.0f) * L;
  } else {
    // End rotations drop out of the deflections, and the bending slopes become zero.
    std::fill_n(D.begin(), 4, 0.0f);
    H[0] = N[0];
    H[1] = 0.0f;
    H[2] = N[1];
    H[3] = 0.0f;
  }
  // Takes the straight line between the ends away from the deflection: at s = 0.25, H[0] goes from
  // 0.84375 to 0.09375. N is cleared last because the subtraction needs it. At both ends all
  // functions become zero, which agrees with the zeros YXMDSP sets there.
  if (Starts3(MODE, "REL")) {
    std::fill_n(D.begin(), 4, 0.0f);
    H[0] -= N[0];
    H[2] -= N[1];
    N[0] = 0.0f;
    N[1] = 0.0f;
  }
}

void YXLDSP(std::span<const float> E, std::span<const float> N, std::span<const float> D, std::span<const float> H,
            std::span<float> P) {
  // Row and column count from 1, the matrix being stored by columns.
  auto e = [&](int r, int c) { return E[static_cast<std::size_t>((r - 1) + 3 * (c - 1))]; };
  P[0] = e(1, 1) * N[0] + e(1, 3) * N[1];
  P[1] = e(2, 1) * H[0] + e(3, 2) * H[1] + e(2, 3) * H[2] + e(3, 4) * H[3];
  // The rotation terms change sign against the line above, because in right-handed axes a positive
  // rotation about y makes z fall along x. For the same reason P[4] is the negative slope of this
  // deflection.
  P[2] = e(3, 1) * H[0] - e(2, 2) * H[1] + e(3, 3) * H[2] - e(2, 4) * H[3];
  P[3] = e(1, 2) * N[0] + e(1, 4) * N[1];
  P[4] = -e(3, 1) * D[0] + e(2, 2) * D[1] - e(3, 3) * D[2] + e(2, 4) * D[3];
  P[5] = e(2, 1) * D[0] + e(3, 2) * D[1] + e(2, 3) * D[2] + e(3, 4) * D[3];
}

void YXEDSP(std::string_view CSYS, std::string_view MODE, float XI, float L, std::span<const float> TR,
            std::span<const float> ER, std::span<const float> EC, int CPX, std::span<float> OR, std::span<float> OC) {
  // Both results are cleared first, so the one that CPX leaves out comes back as zeros.
  std::fill_n(OR.begin(), 6, 0.0f);
  std::fill_n(OC.begin(), 12, 0.0f);
  std::array<float, 2> n{};
  std::array<float, 4> d{}, h{};
  YXSHPF(XI, L, MODE, n, d, h);
  const bool global = Starts3(CSYS, "GLO");
  // Interpolates one set of end values: into local axes, through the shape functions, and back to
  // global axes if asked. The shape functions depend only on the position, so one evaluation
  // serves the real and imaginary parts.
  auto point = [&](const std::array<float, 12>& ends, float* out) {
    const std::array<float, 12> local = ToLocal(TR, ends);
    std::array<float, 6> p{};
    YXLDSP(local, n, d, h, p);
    if (global) {
      ToGlobal(TR, p.data(), out);
    } else {
      std::copy(p.begin(), p.end(), out);
    }
  };
  if (CPX != 1) {
    std::array<float, 12> ends{};
    std::copy_n(ER.begin(), 12, ends.begin());
    point(ends, OR.data());
  }
  if (CPX != 0) {
    std::array<float, 12> re{}, im{};
    // EC holds real A, imaginary A, real B, imaginary B, six values each, while the interpolation
    // wants both ends of one part side by side. So re takes 0 to 5 and 12 to 17, im takes 6 to 11
    // and 18 to 23.
    for (int k = 0; k < 6; ++k) {
      re[static_cast<std::size_t>(k)] = EC[static_cast<std::size_t>(k)];
      re[static_cast<std::size_t>(6 + k)] = EC[static_cast<std::size_t>(12 + k)];
      im[static_cast<std::size_t>(k)] = EC[static_cast<std::size_t>(6 + k)];
      im[static_cast<std::size_t>(6 + k)] = EC[static_cast<std::size_t>(18 + k)];
    }
    point(re, OC.data());
    point(im, OC.data() + 6);
  }
}

namespace {

// The last element record read, kept between calls so that further positions on that element need
// no new read; element 0 means none. An element number has meaning only within one model, hence
// the model lifetime.
struct MemberDisplacementState {
  int element = 0;
  int nw = 0;
  std::array<float, 55> record{};
};

MemberDisplacementState& DisplacementState() {
  return ModuleState<MemberDisplacementState, Lifetime::Model, ResetLayer::Frame>::Get();
}

}  // namespace

void ResetMemberDisplacementState() {
  ModuleState<MemberDisplacementState, Lifetime::Model, ResetLayer::Frame>::Reset();
}

void YXMDSP(int NPOS, std::span<const int> ELEM, std::span<const float> LEN, std::span<const float> XI, int LCREC,
            int MTYP, std::string_view CSYS, std::string_view MODE, std::span<const float> TR, int& CAL, int& CPX,
            std::span<char> NAME, std::span<float> DR, std::span<float> DC, int& STATUS) {
  STATUS = 0;
  const std::size_t npos = static_cast<std::size_t>(std::max(NPOS, 0));
  // Checked before anything is written, so spans that are too short leave DR and DC untouched.
  if (ELEM.size() < npos || LEN.size() < npos || XI.size() < npos || DR.size() < 6 * npos || DC.size() < 12 * npos) {
    STATUS = -1;
    return;
  }
  std::fill_n(DR.begin(), 6 * npos, 0.0f);
  std::fill_n(DC.begin(), 12 * npos, 0.0f);
  if (LCREC <= 0) {
    STATUS = -1;
    return;
  }
  MemberDisplacementState& s = DisplacementState();
  // Nodes whose results are held in er and ec, 0 for none. They are local to the call because the
  // results depend on LCREC and MTYP.
  int keptA = 0, keptB = 0;
  std::array<float, 12> er{};
  std::array<float, 24> ec{};
  // The node result of NODE into VR(6), VC(12); false on a hard failure.
  auto node = [&](int n, std::span<float> vr, std::span<float> vc) {
    int st = 0;
    YXNRES(n, LCREC, MTYP, CAL, CPX, NAME, vr, vc, st);
    // A positive status counts as success here, and the values delivered are used.
    if (st < 0) {
      STATUS = st;
      return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < npos; ++i) {
    const float x = XI[i], l = LEN[i];
    const int e = std::abs(ELEM[i]);
    // Compared without the sign, so a change of direction alone does not read the record again.
    if (e != s.element) {
      s.element = e;
      const int st = YxReadRecord("GELMNT1", e, s.record, s.nw);
      if (!YxRecordDelivered(st)) {
        // Forgets the number, or the next call for this element would take the failed read for a
        // kept record.
        s.element = 0;
        Chars<72> text;
        GERR73(st, text.span());
        MSGPUT(text.view());
        MSGUSE(3);
        MSGPUT("Element $$$$$$ ");
        MSGPUT("Position $$ coordinate $$$$$$$$$.");
        MSGINT(e);
        MSGINT(static_cast<int>(i + 1));
        MSGREA(x);
        MSGUSE(0);
        // An element that cannot be read is a failure, not a success.
        STATUS = st < 0 ? st : -1;
        return;
      }
    }
    const int p = YxWordInt(s.record, s.nw, 6), q = YxWordInt(s.record, s.nw, 7);
    // For ELEM = -12 with nodes 5 and 8, end A is node 8 and end B is node 5.
    const int endA = ELEM[i] > 0 ? p : q, endB = ELEM[i] > 0 ? q : p;
    const std::span<float> dr = DR.subspan(6 * i, 6), dc = DC.subspan(12 * i, 12);
    const bool atA = std::fabs(x + 1.0f) < 0.001f, atB = !atA && std::fabs(x - 1.0f) < 0.001f;
    if (atA || atB) {
      // Read even in mode "REL", where the values are then cleared, because the call also sets
      // CAL, CPX and NAME and shows a failing node.
      if (!node(atA ? endA : endB, dr, dc)) return;
      if (Starts3(MODE, "REL")) {
        std::fill(dr.begin(), dr.end(), 0.0f);
        std::fill(dc.begin(), dc.end(), 0.0f);
      }
      continue;
    }
    // Neighbouring positions on one element share their end nodes, so each end is read again only
    // when its node changes.
    if (endA != keptA) {
      keptA = endA;
      std::array<float, 6> vr{};
      std::array<float, 12> vc{};
      if (!node(endA, vr, vc)) return;
      std::copy(vr.begin(), vr.end(), er.begin());
      std::copy(vc.begin(), vc.end(), ec.begin());
    }
    if (endB != keptB) {
      keptB = endB;
      std::array<float, 6> vr{};
      std::array<float, 12> vc{};
      if (!node(endB, vr, vc)) return;
      std::copy(vr.begin(), vr.end(), er.begin() + 6);
      std::copy(vc.begin(), vc.end(), ec.begin() + 12);
    }
    YXEDSP(CSYS, MODE, x, l, TR, er, ec, CPX, dr, dc);
  }
}

}  // namespace korvel
