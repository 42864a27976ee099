// Output attributes and colours: colour selection and definition (with
// intensities for devices without colour), line width, marker size and the
// attribute inquiries.
#include "graphics/kernel/attributes.h"

#include <cmath>

#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

// A full run has 1 + 3 * 39 = 118 operand words: the first index and three components for each
// colour.
constexpr int kColoursPerRun = 39;

// Reference colours of the intensities: red, green, blue, intensity.
constexpr int32_t kReference[9][4] = {{0, 0, 0, 100},    {255, 255, 255, 0}, {255, 0, 255, 10},
                                      {0, 0, 255, 20},   {0, 255, 0, 30},    {255, 255, 0, 40},
                                      {255, 127, 0, 50}, {255, 0, 0, 60},    {0, 255, 255, 70}};

// With no current device (index 0) the answer is false, and the device table isn't read.
bool DeviceHasColour() {
  const KernelState& k = Kernel();
  return k.currentIndex > 0 && (k.device[static_cast<std::size_t>(k.currentIndex)].capability & 1) != 0;
}

// Tests a real argument; out of range is fatal with the value -9999.
void G2RCLP(float value, float low, float high) {
  if (value < low || value > high) G1ERR(113, -9999);
}

// Truncates instead of rounding: 0.5 gives 127, and only 1.0 reaches 255.
int32_t Component(float value) { return static_cast<int32_t>(value * 255.0f); }

// Sends the colour run in the buffer, with the pick-time output forced to
// the device so that definitions reach it while picking.
void SendColourRun(int32_t colours) {
  KernelState& k = Kernel();
  const int32_t n = 1 + 3 * colours;
  // The operand count goes into the bits from 256 up; wordCount is one more because it includes
  // this command word.
  k.words[0] = 11 + 16 * 1 + 256 * n;
  k.wordCount = n + 1;
  const bool also = k.pickAlsoDevice;
  k.pickAlsoDevice = true;
  G1EXEC();
  Kernel().pickAlsoDevice = also;
}

void G1COTB(int32_t first, std::span<const float> c1, std::span<const float> c2, std::span<const float> c3, int32_t n,
            int kind) {
  G1ARGN(1);
  G2ICHK(first, 0, 32767);
  G1ARGN(5);
  G2ICHK(n, 1, 32767 - first);
  // Spans shorter than n are refused before the loop, so no part of the definition is sent.
  if (static_cast<std::size_t>(n) > c1.size() || static_cast<std::size_t>(n) > c2.size() ||
      static_cast<std::size_t>(n) > c3.size()) {
    G1ERR(113, n);  // fewer colours given than asked for
    return;
  }
  const bool colour = DeviceHasColour();
  int32_t inRun = 0;
  for (int32_t i = 0; i < n; ++i) {
    float a = c1[static_cast<std::size_t>(i)], b = c2[static_cast<std::size_t>(i)], c = c3[static_cast<std::size_t>(i)];
    G1ARGN(2);
    G2RCLP(a, 0.0f, kind == 1 ? 1.0f : 360.0f);
    G1ARGN(3);
    G2RCLP(b, 0.0f, 1.0f);
    G1ARGN(4);
    G2RCLP(c, 0.0f, 1.0f);
    // The conversion works on the local copies, so the caller's arrays keep their hue, lightness
    // and saturation.
    if (kind == 2) G2HLS(a, b, c);
    KernelState& k = Kernel();
    const int32_t index = first + i;
    if (!colour) {
      // Without colour, only indices 0 to 7 have an intensity, stored one place up at index + 1.
      // Higher indices are passed over and nothing is sent.
      if (index <= 7 && k.currentIndex > 0)
        k.intensity[static_cast<std::size_t>(k.currentIndex)][static_cast<std::size_t>(index + 1)] =
            G2RGBI(Component(a), Component(b), Component(c));
      continue;
    }
    if (inRun == 0) k.words[1] = index;
    k.words[static_cast<std::size_t>(2 + 3 * inRun)] = Component(a);
    k.words[static_cast<std::size_t>(3 + 3 * inRun)] = Component(b);
    k.words[static_cast<std::size_t>(4 + 3 * inRun)] = Component(c);
    // Sends a run when it is full or the colours end: n = 100 from index 0 goes out as 39, 39 and
    // 22 colours starting at 0, 39 and 78.
    if (++inRun == kColoursPerRun || i == n - 1) {
      SendColourRun(inRun);
      inRun = 0;
    }
  }
}

}  // namespace

float G2HLSV(float m1, float m2, float h) {
  // One turn of correction is enough, because G2HLS passes hues shifted by at most 120 from the
  // range 0 to 360.
  if (h > 360.0f) h = h - 360.0f;
  if (h < 0.0f) h = h + 360.0f;
  // The component rises from m1 to m2 over the first 60 degrees, holds until 180, falls back by
  // 240 and then stays at m1.
  if (h < 60.0f) return m1 + (m2 - m1) * h / 60.0f;
  if (h < 180.0f) return m2;
  if (h < 240.0f) return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
  return m1;
}

void G2HLS(float& h, float& l, float& s) {
  // m1 and m2 are the smallest and largest component. Hue 0, lightness 0.5 and saturation 1 give
  // m2 = 1 and m1 = 0, and so red 1, green 0, blue 0.
  const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  // Without saturation the colour is grey: all three components equal the lightness, which l
  // already holds.
  if (s < 1e-8f) {
    h = l;
    s = l;
    return;
  }
  // h receives the red result first, so the hue is kept for the other two components.
  const float hue = h;
  h = G2HLSV(m1, m2, hue + 120.0f);
  l = G2HLSV(m1, m2, hue);
  s = G2HLSV(m1, m2, hue - 120.0f);
}

int32_t G2RGBI(int32_t r, int32_t g, int32_t b) {
  const int32_t qr = r < 128 ? 0 : 255;
  const int32_t qb = b < 128 ? 0 : 255;
  // Green has a middle level because one reference colour needs it: (200, 100, 50) becomes (255,
  // 127, 0) and gives 50. A combination that matches no reference, such as (0, 127, 0), gives 0.
  const int32_t qg = g < 64 ? 0 : g < 192 ? 127 : 255;
  for (const auto& ref : kReference) {
    if (ref[0] == qr && ref[1] == qg && ref[2] == qb) return ref[3];
  }
  return 0;
}

void COTIND(int32_t INDEX) {
  if (!G1ENTR(200, kNeedSegment)) return;
  G1ARGN(1);
  G2ICHK(INDEX, 0, 32767);
  if (DeviceHasColour()) {
    G1CMDA(11, 0, &INDEX, 1);
    Kernel().colourIndex = INDEX;
    return;
  }
  const int32_t used = INDEX > 7 ? 1 : INDEX;
  KernelState& k = Kernel();
  G1CMDV(8, 3, k.intensity[static_cast<std::size_t>(k.currentIndex)][static_cast<std::size_t>(used + 1)]);
  // The index actually used is remembered, not the one asked for: after COTIND(12) without colour,
  // DATATR reports 1.
  Kernel().colourIndex = used;
}

void COTRGB(int32_t FIRST, std::span<const float> R, std::span<const float> G, std::span<const float> B, int32_t N) {
  if (!G1ENTR(201, kNeedDevice)) return;
  G1COTB(FIRST, R, G, B, N, 1);
}

void COTHLS(int32_t FIRST, std::span<const float> H, std::span<const float> L, std::span<const float> S, int32_t N) {
  if (!G1ENTR(202, kNeedDevice)) return;
  G1COTB(FIRST, H, L, S, N, 2);
}

void LINWID(float WIDTH) {
  if (!G1ENTR(188, kNeedSegment)) return;
  G1ARGN(1);
  const float scaled = WIDTH * 10.0f;
  const float rounded = scaled + 0.5f;
  // Out of the integer range altogether counts as out of range too.
  const int32_t code = std::fabs(rounded) < 1e9f ? static_cast<int32_t>(rounded) : -1;
  G2ICHK(code, 0, 255);
  Kernel().lineWidth = code;
  G1CMDV(12, 2, code);
}

void MSIZE(float SIZE) {
  if (!G1ENTR(198, kNoRequirement)) return;
  G1ARGN(1);
  if (SIZE < 0.0f) {
    G1ERR(112, PutReal(SIZE));
    return;
  }
  Kernel().markerSize = SIZE;
  Kernel().markerSizeSet = true;
}

void DATATR(std::span<int32_t> IA, int32_t NI, std::span<float> RA, int32_t NR) {
  if (!G1ENTR(310, kNoRequirement)) return;
  G1ARGN(2);
  G2ICHK(NI, 0, 10000);
  G1ARGN(4);
  G2ICHK(NR, 0, 10000);
  const KernelState& k = Kernel();
  const int32_t ints[5] = {k.segmentInt[0], k.segmentInt[1], k.segmentInt[2], k.segmentInt[3], k.colourIndex};
  // The width is stored in tenths, so it comes back rounded: 1.25 set through LINWID reads as 1.3.
  const float reals[2] = {k.segmentReal, static_cast<float>(k.lineWidth) / 10.0f};
  // Copies stop at the shortest of the five values, NI and the span, so a large NI or a short
  // array is harmless; elements beyond that keep their contents.
  for (std::size_t i = 0; i < 5 && i < static_cast<std::size_t>(NI) && i < IA.size(); ++i) IA[i] = ints[i];
  for (std::size_t i = 0; i < 2 && i < static_cast<std::size_t>(NR) && i < RA.size(); ++i) RA[i] = reals[i];
}

void DATMAR(float& SIZE) {
  if (!G1ENTR(318, kNoRequirement)) return;
  SIZE = Kernel().markerSize;
}

void DATCIR(int32_t& I1, int32_t& I2) {
  if (!G1ENTR(311, kNoRequirement)) return;
  I1 = Kernel().circleData[0];
  I2 = Kernel().circleData[1];
}

}  // namespace korvel
