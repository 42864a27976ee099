// Point lists of the S-N curve and spreading function graphs.
#include "envfat/display_points.h"

#include <algorithm>
#include <cmath>

#include "envfat/nint.h"
#include "envfat/print_internal.h"
#include "envfat/print_tables.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/padded.h"
#include "qb/src/store.h"
#include "ui/xs.h"

namespace korvel {

// Points run from high stress to low, each branch following log N = log A - m log S. Parameters
// missing from the end of PAR read as zero. s0 must be positive, since its logarithm is taken.
std::vector<SnPoint> ZuSnCurvePoints(std::span<const float> PAR) {
  // The smallest positive normalised single-precision magnitude: below it a
  // parameter counts as absent.
  constexpr float eps = 1.1754945e-38f;
  auto P = [&](std::size_t i) { return i < PAR.size() ? PAR[i] : 0.0f; };
  const float m0 = P(0), s0 = P(1), logN0 = P(2), logA0 = P(3), m1 = P(4), s1 = P(5), logN1 = P(6), logA1 = P(7),
              m2 = P(8), logA2 = P(9);
  std::vector<SnPoint> p;
  // With m0 = 3, logA0 = 12 and s0 = 100, the stress is 1000 and log N is 12 - 9 = 3, giving 1000
  // cycles.
  p.push_back({10.0f * s0, std::pow(10.0f, logA0 - m0 * std::log10(10.0f * s0))});
  p.push_back({s0, std::pow(10.0f, logN0)});
  if (s1 >= eps) {
    p.push_back({s1, std::pow(10.0f, logN1)});
    // A third slope carries the curve one decade down in stress. Without one it ends in a
    // horizontal line to a whole decade: logN1 = 7.3 gives trunc(9.3) = 9, so 1e9 cycles.
    if (m2 >= eps) p.push_back({0.1f * s1, std::pow(10.0f, logA2 - m2 * std::log10(0.1f * s1))});
    else p.push_back({s1, std::pow(10.0f, std::trunc(logN1 + 2.0f))});
  } else if (m1 >= eps) {
    p.push_back({0.1f * s0, std::pow(10.0f, logA1 - m1 * std::log10(0.1f * s0))});
  } else {
    p.push_back({s0, std::pow(10.0f, std::trunc(logN0 + 2.0f))});
  }
  return p;
}

std::vector<SnPoint> ZuSnMeanPoints(std::span<const SnPoint> POINTS, float SIGMA, float M0) {
  std::vector<SnPoint> p(POINTS.begin(), POINTS.end());
  if (M0 <= 0.0f) return p;
  // Raising log A by two SIGMA at fixed cycles multiplies stress by 10^(2 SIGMA / M0). SIGMA 0.3
  // and M0 3 give 10^0.2, about 1.585. This one factor is applied to all points, including those
  // on the other slopes.
  const float factor = std::pow(10.0f, 2.0f * SIGMA / M0);
  for (SnPoint& q : p) q.stress *= factor;
  return p;
}

void ZuSpreadingPoints(std::string_view NAME, float EXPONENT, float SPACING, std::vector<float>& DIRECTIONS,
                       std::vector<float>& WEIGHTS, int& STATUS) {
  STATUS = 0;
  DIRECTIONS.clear();
  WEIGHTS.clear();
  // Written as a negation so that a NaN spacing is refused too; a spacing equal to the limit is
  // also refused.
  if (!(SPACING > kSpreadingSpacingLimit)) {
    MSGPUT("Spacing too small. Max value is:");
    MSGADD(1, envprint::Pretty(kSpreadingSpacingLimit, 7));
    MSGPUT("Cannot display wave spreading function:");
    MSGADD(1, PaddedTrim(NAME));
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  const int n = ZuNint(EXPONENT);
  DIRECTIONS.push_back(-90.0f);
  WEIGHTS.push_back(0.0f);
  float sum = 0.0f;
  // The ends at -90 and 90 are fixed at zero weight, so the loop covers only the directions
  // between. Spacing 30 with n = 2 gives 0.25, 0.75, 1, 0.75, 0.25; the sum is 3 and the middle
  // weight becomes 0.333.
  for (float d = -90.0f + SPACING; d < 90.0f; d += SPACING) {
    const float w = std::fabs(std::pow(std::cos(d * kSinglePi / 180.0f), static_cast<float>(n)));
    DIRECTIONS.push_back(d);
    WEIGHTS.push_back(w);
    sum += w;
  }
  // A spacing of 180 or more leaves no inner direction, and the sum stays zero; the test avoids
  // dividing by it.
  if (sum > 0.0f)
    for (float& w : WEIGHTS) w /= sum;
  DIRECTIONS.push_back(90.0f);
  WEIGHTS.push_back(0.0f);
}

namespace {

constexpr std::string_view kSnNames = "DISPLAY ID SNname";
constexpr std::string_view kSnDialog = "DISPLAY ID SNdialog";
constexpr int kSnLen = 16, kDialogLen = 20, kMaxSnNames = 1000;

}  // namespace

void ZuKeepSnDisplay(std::span<const std::string> NAMES, std::string_view LISTKEY, std::string_view SOCIETY,
                     std::string_view GROUP, int& STATUS) {
  STATUS = 0;
  const std::size_t n = std::min<std::size_t>(NAMES.size(), kMaxSnNames);
  std::string all;
  // Names are packed as fixed 16-character fields, the width ZuRestoreSnDisplay reads back.
  for (std::size_t i = 0; i < n; ++i) all += envprint::Padded(NAMES[i], kSnLen);
  std::string dialog = envprint::Padded(LISTKEY, kDialogLen) + envprint::Padded(SOCIETY, kDialogLen) +
                       envprint::Padded(GROUP, kDialogLen);
  HBKYTA(kSnNames);
  HBKYTA(kSnDialog);
  int ierr = 0;
  if (n > 0) HBPUTA(kSnNames, static_cast<int>(n), all, 1, ierr, kSnLen);
  // The dialog record is written even when there are no names, but not after a failed write of the
  // names.
  if (ierr == 0) HBPUTA(kSnDialog, 3, dialog, 1, ierr, kDialogLen);
  if (ierr != 0) STATUS = 1;
}

void ZuRestoreSnDisplay(int& STATUS) {
  STATUS = 0;
  std::string dialog(3 * kDialogLen, ' ');
  int n = 3, ierr = 0;
  HBGETA(kSnDialog, 3, 1, n, dialog, ierr, kDialogLen);
  // The dialog record is required, as it holds the list key; a failed read of the names below
  // merely counts as an empty selection.
  if (ierr < 0 || n < 3) {
    STATUS = 1;
    return;
  }
  std::string names(static_cast<std::size_t>(kMaxSnNames * kSnLen), ' ');
  int count = kMaxSnNames;
  HBGETA(kSnNames, kMaxSnNames, 1, count, names, ierr, kSnLen);
  if (ierr < 0) count = 0;
  // The three 20-character fields must be cut in the order ZuKeepSnDisplay joined them: list key,
  // society, group.
  const std::string key = envprint::Trimmed(std::string_view(dialog).substr(0, kDialogLen));
  const std::string society = envprint::Trimmed(std::string_view(dialog).substr(kDialogLen, kDialogLen));
  const std::string group = envprint::Trimmed(std::string_view(dialog).substr(2 * kDialogLen, kDialogLen));
  int st = 0;
  int32_t nput = 0;
  if (count > 0)
    XSPTVC(key, std::string_view(names).substr(0, static_cast<std::size_t>(count * kSnLen)), count, nput, st, kSnLen);
  else XSPUND(key, st);
  // A blank society or group is not passed on, and a failure in one step skips those after it.
  if (st == 0 && !society.empty()) XSPALT("SNSoc", society, st);
  if (st == 0 && !group.empty()) XSPALT("SNGrpYTX", group, st);
  if (st != 0) STATUS = 1;
}

}  // namespace korvel
