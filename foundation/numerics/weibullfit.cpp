// Weighted least-squares Weibull fit of tabulated exceedance probabilities,
// in Weibull coordinates ln(x - XLIMIT), ln(-ln Q), shared by the fatigue
// engine's long-term distribution and the response statistics' long-term
// responses.
#include "foundation/numerics/weibullfit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/lsfit.h"

namespace korvel {

int FITLTD(std::span<const float> RSPLEV, std::span<const double> QLONG, int NRSP, float XLIMIT, int ISWLTD,
           std::span<float, 4> PAR) {
  std::fill(PAR.begin(), PAR.end(), 0.0f);
  if (ISWLTD != 1 && ISWLTD != 2) {
    MSGPUT("ERROR IN INPUT TO S/R FITLTD:");
    MSGPUT("ISWLTD = $$$");
    MSGINT(ISWLTD);
    MSGUSE(5);
    return -2;
  }
  const int n = std::min({NRSP, static_cast<int>(RSPLEV.size()), static_cast<int>(QLONG.size())});
  const float w0 = 1.0f / static_cast<float>(static_cast<long long>(n) * (n + 1) * (2 * n + 1) / 6);
  std::vector<float> X, Y, W;
  for (int i = 1; i <= n; ++i) {
    const float x = RSPLEV[static_cast<std::size_t>(i - 1)] - XLIMIT;
    const double q = QLONG[static_cast<std::size_t>(i - 1)];
    if (!(x > 0.0f)) {
      MSGPUT("ERROR IN INPUT TO S/R FITLTD:");
      MSGPUT("RSPLEV( $$$ ) = $$$$$$G$$$$$$");
      MSGPUT("XLIMIT = $$$$$$G$$$$$$");
      MSGINT(i);
      MSGREA(RSPLEV[static_cast<std::size_t>(i - 1)]);
      MSGREA(XLIMIT);
      MSGUSE(5);
      continue;
    }
    if (!(q > 0.0)) {
      MSGPUT("ERROR IN INPUT TO S/R FITLTD:");
      MSGPUT("QLONG( $$$ ) = $$$$$$G$$$$$$");
      MSGINT(i);
      MSGREA(static_cast<float>(q));
      MSGUSE(5);
      continue;
    }
    const float yq = -std::log(static_cast<float>(q));
    // A probability of 1 or more has no point on the Weibull line.
    if (!(yq > 0.0f)) continue;
    X.push_back(std::log(x));
    Y.push_back(std::log(yq));
    W.push_back(static_cast<float>(i) * static_cast<float>(i) * w0);
  }
  if (X.size() < 3) {
    MSGPUT("WARNING FROM S/R FITLTD: INSUFFICIENT DATA");
    MSGPUT("POINTS TO FIT DISTRIBUTION, NRSPXX = $$$");
    MSGPUT("DUMMY DISTRIBUTION PARAMETERS RETURN");
    MSGINT(static_cast<int32_t>(X.size()));
    MSGUSE(2);
    PAR[0] = 1.0f;
    PAR[1] = 1.0f;
    PAR[2] = 0.0f;
    return 1;
  }
  // Weighted least-squares line Y = slope X + intercept.
  float slope = 0.0f, intercept = 0.0f, S = 0.0f;
  int ierr = 0;
  LSFIT(X, Y, W, 1, static_cast<int>(X.size()), slope, intercept, S, ierr);
  if (ierr == 1 || slope == 0.0f) {
    MSGPUT("ERROR IN S/R FITLTD: LEAST SQUARES FIT OF");
    MSGPUT("WEIBULL DISTRIBUTION HAS FAILED");
    MSGUSE(5);
    // No line: the dummy distribution of too few points, rather than the
    // undefined scale exp(-intercept / 0).
    PAR[0] = 1.0f;
    PAR[1] = 1.0f;
    PAR[2] = 0.0f;
    return -1;
  }
  const float A = std::exp(-intercept / slope);
  if (ISWLTD == 1) {
    PAR[0] = A;
    PAR[1] = slope;
    PAR[2] = S;
  } else {
    PAR[0] = A;
    PAR[1] = XLIMIT;
    PAR[2] = slope;
    PAR[3] = S;
  }
  return 0;
}

}  // namespace korvel
