// Node results of load cases and their combination rules.
#include "frame/noderesults.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "foundation/messages/msg.h"
#include "frame/resrecord.h"

namespace korvel {

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i - 1); }

}  // namespace

void YXCMBR(int N, int KIN, std::span<const float> X, float FAC, float PHASE, int KOUT, std::span<float> S, int& IERR) {
  IERR = 0;
  if (N < 1) {
    IERR = -1;
    return;
  }
  if (KIN < 0 || KIN > 2) {
    IERR = -2;
    return;
  }
  if (KOUT < 0 || KOUT > 2) {
    IERR = -3;
    return;
  }
  const std::size_t nin = static_cast<std::size_t>(KIN == 0 ? N : 2 * N);
  const std::size_t nout = static_cast<std::size_t>(KOUT == 0 ? N : 2 * N);
  if (X.size() < nin || S.size() < nout) {
    IERR = -1;
    return;
  }
  const float cs = std::cos(PHASE), sn = std::sin(PHASE);
  for (int i = 1; i <= N; ++i) {
    // The input as a complex number (re, im).
    float re = 0.0f, im = 0.0f;
    if (KIN == 0) {
      re = X[At(i)];
    } else if (KIN == 1) {
      re = X[At(2 * i - 1)];
      im = X[At(2 * i)];
    } else {
      re = X[At(i)];
      im = X[At(N + i)];
    }
    const float rr = cs * re - sn * im, ri = sn * re + cs * im;
    if (KOUT == 0) {
      S[At(i)] += FAC * rr;
    } else if (KOUT == 1) {
      S[At(2 * i - 1)] += FAC * rr;
      S[At(2 * i)] += FAC * ri;
    } else {
      S[At(i)] += FAC * rr;
      S[At(N + i)] += FAC * ri;
    }
  }
}

void TRNDIS(int NODE, int MODE, std::span<const int> ICOMP, int N, std::span<float> V, int& STATUS) {
  STATUS = 0;
  std::array<float, 30> record{};
  int nw = 0;
  const int dof = YxReadRecord("BNDOF", NODE, record, nw);
  int ref = 0;
  bool ok = YxRecordDelivered(dof) && nw >= 3;
  if (ok) {
    ref = YxWordInt(record, nw, 3);
    ok = YxRecordDelivered(YxReadRecord("BNTRCOS", ref, record, nw)) && nw >= 11;
  }
  if (!ok) {
    // A node flagged as transformed without its transformation: the caller
    // gets an error status in place of a stop of the program.
    MSGPUT("Transformation of node $$$$$$$$ not found.");
    MSGINT(NODE);
    MSGUSE(3);
    STATUS = -1;
    return;
  }
  float t[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = record[static_cast<std::size_t>(2 + 3 * i + j)];
  const int width = MODE == 0 ? 1 : 2;
  if (N < 1 || ICOMP.size() < static_cast<std::size_t>(N) || V.size() < static_cast<std::size_t>(width * N)) return;
  for (int part = 0; part < width; ++part) {
    float in[6] = {}, out[6] = {};
    for (int k = 1; k <= N; ++k) {
      const int c = ICOMP[At(k)];
      if (c >= 1 && c <= 6) in[c - 1] = V[At(width * (k - 1) + 1 + part)];
    }
    for (int block = 0; block < 2; ++block)
      for (int i = 0; i < 3; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < 3; ++j) sum += t[i][j] * in[3 * block + j];
        out[3 * block + i] = sum;
      }
    for (int k = 1; k <= N; ++k) {
      const int c = ICOMP[At(k)];
      if (c >= 1 && c <= 6) V[At(width * (k - 1) + 1 + part)] = out[c - 1];
    }
  }
}

}  // namespace korvel
