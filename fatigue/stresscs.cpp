// Weld normal directions per check point.
#include "fatigue/stresscs.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
  return t;
}

}  // namespace

std::string_view KvStressSystem(std::string_view KIND) {
  return Trim(KIND) == "HOTSPOTS" ? "1.LevelSuperElementSystem" : "LocalElementSystem";
}

void KvWeldNormalDirections(int N, std::string_view KIND, const KvWeldNormalLine& LINE,
                            std::span<const float, 16> SETRN, std::span<const float> POINTMAT, int& FLAG, float& ANGLE,
                            std::span<float> DIRS) {
  FLAG = 0;
  std::fill(DIRS.begin(), DIRS.begin() + std::min<std::ptrdiff_t>(30, static_cast<std::ptrdiff_t>(DIRS.size())), 0.0f);
  ANGLE = LINE.angle;
  std::array<float, 3> d = LINE.cos;
  if (Trim(LINE.status) == "INACTIVE") return;
  if (std::fabs(d[0]) < 1.0e-6f && std::fabs(d[1]) < 1.0e-6f && std::fabs(d[2]) < 1.0e-6f) return;
  FLAG = 1;
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (float& v : d) v /= len;
  const std::string_view ref = Trim(LINE.reference);
  if (ref == "HiLevSup") {
    // A direction is a vector: w = 0, only the rotation part acts.
    std::array<float, 3> r{};
    for (int i = 0; i < 3; ++i) r[i] = SETRN[4 * i] * d[0] + SETRN[4 * i + 1] * d[1] + SETRN[4 * i + 2] * d[2];
    d = r;
  }
  const bool hotspot = Trim(KIND) == "HOTSPOTS";
  for (int p = 0; p < N; ++p) {
    const std::span<const float> m = POINTMAT.subspan(static_cast<size_t>(9 * p), 9);
    std::array<float, 3> out = d;
    if (!hotspot && (ref == "1.LevSup" || ref == "HiLevSup")) {
      for (int i = 0; i < 3; ++i) out[i] = m[3 * i] * d[0] + m[3 * i + 1] * d[1] + m[3 * i + 2] * d[2];
    } else if (hotspot && ref == "CurEle") {
      for (int i = 0; i < 3; ++i) out[i] = m[i] * d[0] + m[3 + i] * d[1] + m[6 + i] * d[2];
    }
    for (int i = 0; i < 3; ++i) DIRS[static_cast<size_t>(3 * p + i)] = out[i];
  }
}

}  // namespace korvel
