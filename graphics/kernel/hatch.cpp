// Hatch and pattern definitions and the hatched polygon: the kernel's
// angle and pattern tables, the definitions sent once per device and index,
// and the hatch done by the device on the outline or by the kernel as
// parallel lines.
#include <algorithm>
#include <cmath>

#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "graphics/kernel/poly.h"

namespace korvel {
namespace {

// Angles of indices 3 to 10.
constexpr std::array<float, 8> kAngles{3 * kSinglePi / 4, kSinglePi / 2,     kSinglePi / 4,     0.0f,
                                       7 * kSinglePi / 8, 5 * kSinglePi / 8, 3 * kSinglePi / 8, kSinglePi / 8};

const std::array<PatternEntry, 8> kPatterns{{
    {2, 2, {0, 1, 1, 0}},
    {2, 2, {0, 1, 0, 1}},
    {2, 2, {1, 2, 3, 4}},
    {4, 4, {1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0}},
    {4, 4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}},
    {4, 4, {0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0}},
    {4, 4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    {4, 4, {0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0}},
}};

// Sent flags per open device and index: [entry][index], [kind 0 hatch, 1 pattern].
struct DefinitionState {
  std::array<std::array<std::array<bool, 11>, kOpenDevices + 1>, 2> sent{};
};

DefinitionState& DState() { return ModuleState<DefinitionState, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool& SentFlag(int32_t kind, int32_t p) {
  const auto entry = static_cast<std::size_t>(Kernel().currentIndex);
  return DState().sent[static_cast<std::size_t>(kind - 1)][entry][static_cast<std::size_t>(p)];
}

void SendPoint(int32_t sub, float x, float y, float z) {
  const int32_t words[3] = {PutReal(x), PutReal(y), PutReal(z)};
  G1CMDA(5, sub, words, 3);
}

}  // namespace

int32_t MappedFillIndex(int32_t p) {
  if (p < 3) return 3;
  if (p <= 10) return p;
  return 3 + (p - 11) % 8;
}

float HatchAngle(int32_t index) { return kAngles[static_cast<std::size_t>(MappedFillIndex(index) - 3)]; }

const PatternEntry& PatternOf(int32_t index) { return kPatterns[static_cast<std::size_t>(MappedFillIndex(index) - 3)]; }

void G1FCLR(int32_t entry) {
  if (entry < 0 || entry > kOpenDevices) return;
  for (auto& kind : DState().sent) kind[static_cast<std::size_t>(entry)].fill(false);
}

void G1FDEF(int32_t kind, int32_t p) {
  if (p < 3 || p > 10) return;
  if (kind == 1) {
    const int32_t words[2] = {p, static_cast<int32_t>(HatchAngle(p) * 100.0f)};
    G1CMDA(11, 3, words, 2);
  } else {
    const PatternEntry& e = PatternOf(p);
    const int32_t cells = e.nx * e.ny;
    // A command word holds at most 119 argument words: 3 heading words and
    // 116 cells per chunk; every chunk but the last says that more follow.
    for (int32_t from = 0; from < cells; from += 116) {
      const int32_t chunk = std::min(cells - from, 116);
      std::array<int32_t, 119> words{};
      words[0] = from + chunk < cells ? p + 256 : p;
      words[1] = e.nx;
      words[2] = e.ny;
      for (int32_t i = 0; i < chunk; ++i)
        words[static_cast<std::size_t>(3 + i)] = e.cells[static_cast<std::size_t>(from + i)];
      G1CMDA(11, 2, words.data(), 3 + chunk);
    }
  }
  SentFlag(kind, p) = true;
}

// Every vertex through the current matrix and divided by its w, in place.
void TransformVertices(float* x, float* y, float* z, int32_t n) {
  const KernelState& k = Kernel();
  if (!k.matrixActive) return;
  for (int32_t i = 1; i <= n; ++i) {
    std::array<float, 4> q{x[i], y[i], z[i], 1.0f};
    G2VMAT(q, k.matrix);
    const float w = q[3] != 0.0f ? q[3] : 1.0f;
    x[i] = q[0] / w;
    y[i] = q[1] / w;
    z[i] = q[2] / w;
  }
}

// The outline between the fill-style command words of index P.
void DeviceFilledOutline(const float* x, const float* y, const float* z, int32_t n, int32_t p) {
  G1CMDV(8, 11, p);
  SendPoint(1, x[1], y[1], z[1]);
  for (int32_t i = 2; i <= n; ++i) SendPoint(3, x[i], y[i], z[i]);
  SendPoint(3, x[1], y[1], z[1]);
  G1CMDV(8, 11, 0);
}

void G1HATP(float* x, float* y, float* z, int32_t n) {
  const KernelState& k = Kernel();
  const int32_t p = Polygon().fillIndex;
  const GraphicsDeviceRecord& d = k.device[static_cast<std::size_t>(k.currentIndex)];
  const bool device = (d.capability & 16) != 0 && p <= d.countB;
  TransformVertices(x, y, z, n);
  if (device) {
    if (p <= 10 && !SentFlag(1, p)) G1FDEF(1, p);
    DeviceFilledOutline(x, y, z, n, p);
    return;
  }
  KernelState& s = Kernel();
  if (s.lineTypeSent != 1) {
    s.lineTypeSent = 1;
    G1CMDV(8, 1, 1);
  }
  G1SCAN(1, x, y, z, n);
}

void G1PATP(float* x, float* y, float* z, int32_t n) {
  const KernelState& k = Kernel();
  const int32_t p = Polygon().fillIndex;
  const GraphicsDeviceRecord& d = k.device[static_cast<std::size_t>(k.currentIndex)];
  const bool fills = (d.capability & 8) != 0 && p <= d.countA;
  const bool runs = (d.capability & 4) != 0 && p <= d.countA;
  if ((fills || runs) && p <= 10 && !SentFlag(2, p)) G1FDEF(2, p);
  if (fills) {
    TransformVertices(x, y, z, n);
    DeviceFilledOutline(x, y, z, n, p);
    return;
  }
  GraphicsMatrix f{};
  G2PIXM(f);
  GraphicsMatrix t = f;
  const KernelState& s = Kernel();
  if (s.matrixActive) G2MMUL(f, s.matrix, t);
  for (int32_t i = 1; i <= n; ++i) {
    std::array<float, 4> q{x[i], y[i], z[i], 1.0f};
    G2VMAT(q, t);
    const float w = q[3] != 0.0f ? q[3] : 1.0f;
    x[i] = q[0] / w;
    y[i] = std::trunc(q[1] / w);
    z[i] = q[2] / w;
  }
  if (!runs) G1CMDV(12, 0, 1);
  G1SCAN(0, x, y, z, n);
  if (!runs) G1CMDV(12, 0, 0);
}

}  // namespace korvel
