// Time and peak heap of a hidden-surface display of 10^4 and 10^5 shells
// (collected in the item store, sorted by depth, drawn farthest first)
// beside its peer, the same shells drawn plain as they come (hidden display
// off), with the ratio hidden / plain; then the cost of curved eight-node
// faces against their patch count, which is what the cap on the patch count
// bounds. The pictures go to a device that takes the kernel's commands and
// draws nothing, so that the figures are the drawing module's and the
// kernel's, not a plot file's.
//
// Peak heap: the heap in use when the sort asks for its two work arrays
// (the store at its fullest) plus those arrays; glibc only. The process's
// peak resident size is printed at the end.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__)
#include <sys/resource.h>
#endif

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "graphics/drivers/install.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "resfile/records/element_type.h"
#include "drawing/allocation.h"
#include "drawing/elements.h"
#include "drawing/hidden.h"
#include "drawing/items.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

double HeapBytes() {
#if defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
#else
  return 0.0;
#endif
}

double g_peak = 0.0;
bool AtSort(drawing::Allocation where, int64_t words) {
  if (where == drawing::Allocation::Sort && g_peak == 0.0)
    g_peak = HeapBytes() + 2.0 * 4.0 * static_cast<double>(words);
  return false;
}

// A driver that answers the kernel's inquiries as a colour device and
// draws nothing.
void NullDriver(int32_t& code) {
  KernelState& k = Kernel();
  if (code == kDriverInquiry && k.inquiry % 256 == 67) {
    k.params[1] = 0;
    k.params[4] = 0;
    k.params[5] = 0;
    k.params[6] = 1;
  }
}

void Quiet(int, int, std::string_view) {}

void Start() {
  Hooks().messageSink = &Quiet;
  int stars = 2, highest = 2;
  TIDMEL(0, stars, highest);
  GrInstallDrivers();
  int32_t status = 0;
  SKINIT("KORVEL", "1.0", "VANTO PROG VERS DATE", 8, status);
  SKNDIS("3D", "Model", status);
  drawing::Module& m = drawing::State();
  m.selectedType = drawing::k3D;
  m.selectedId = 1;
  m.drawingType = drawing::k3D;
  m.window = {0, 10, 0, 10, 0, 10};
  drawing::Display& d = drawing::DisplayOf(drawing::k3D, 1);
  d.frame = m.window;
  d.temp = m.window;
  G1SETD(GraphicsSlotOf(90), NullDriver);
  NITDEV(90);
  WINDW3(0, 10, 0, 10, 0, 10);
  BGNPIC(1);
  drawing::SetAllocationRefusal(&AtSort);
}

struct Figures {
  double seconds = 0, heapMiB = 0, items = 0;
};

// N shells on a square grid over a wavy surface: four-node shells, or
// eight-node shells bulged by a tenth of their side when CURVED.
Figures Draw(int32_t n, bool hidden, bool curved, float fineness) {
  const auto side = static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(n))));
  const float h = 9.0f / static_cast<float>(side);
  auto surface = [](float x, float y) { return 5.0f + 2.0f * std::sin(x) * std::cos(y); };
  g_peak = 0.0;
  const double before = HeapBytes();
  const auto start = std::chrono::steady_clock::now();
  int32_t status = 0;
  if (hidden) SKBHID("ON", fineness, status);
  std::vector<float> xyz(curved ? 24 : 12);
  for (int32_t e = 0; e < side * side; ++e) {
    const float x0 = 0.5f + static_cast<float>(e % side) * h, y0 = 0.5f + static_cast<float>(e / side) * h;
    if (!curved) {
      const std::array<std::array<float, 2>, 4> c = {{{x0, y0}, {x0 + h, y0}, {x0 + h, y0 + h}, {x0, y0 + h}}};
      for (std::size_t k = 0; k < 4; ++k) {
        xyz[3 * k] = c[k][0];
        xyz[3 * k + 1] = c[k][1];
        xyz[3 * k + 2] = surface(c[k][0], c[k][1]);
      }
      SKDELE(e + 1, 0, {}, xyz, kThinShellQuad4, status);
    } else {
      const std::array<std::array<float, 2>, 8> c = {
          {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}}};
      for (std::size_t k = 0; k < 8; ++k) {
        const float x = x0 + c[k][0] * h, y = y0 + c[k][1] * h;
        xyz[3 * k] = x;
        xyz[3 * k + 1] = y;
        xyz[3 * k + 2] = surface(x, y) + (k % 2 == 1 ? 0.1f * h : 0.0f);
      }
      SKDELE(e + 1, 0, {}, xyz, kThickShellQuad8, status);
    }
  }
  Figures f;
  f.items = drawing::Items().count;
  if (hidden) SKEHID();
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.heapMiB = ((g_peak > 0 ? g_peak : HeapBytes()) - before) / (1024.0 * 1024.0);
  return f;
}

}  // namespace
}  // namespace korvel

int main() {
  using korvel::Draw;
  korvel::Start();
  // A first small display, so that neither side of the comparison pays for
  // the first use of the module and the kernel.
  Draw(1000, true, false, 1.0f);
  Draw(1000, false, false, 1.0f);
  std::printf("Hidden-surface display of four-node shells beside the plain display of the same shells\n");
  std::printf("%9s  %10s %10s %9s  %10s %10s  %11s %11s\n", "elements", "hidden s", "heap MiB", "items", "plain s",
              "heap MiB", "time ratio", "heap ratio");
  for (int32_t n : {10000, 100000}) {
    const korvel::Figures h = Draw(n, true, false, 1.0f);
    const korvel::Figures p = Draw(n, false, false, 1.0f);
    std::printf("%9d  %10.3f %10.1f %9.0f  %10.3f %10.1f  %11.2f %11s\n", n, h.seconds, h.heapMiB, h.items, p.seconds,
                p.heapMiB, h.seconds / p.seconds, p.heapMiB > 0.05 ? "" : "(plain keeps nothing)");
  }
  std::printf("\nCurved eight-node shells in the hidden display against the patch count per side (cap %d)\n",
              korvel::drawing::kMaxPatches);
  std::printf("%9s %9s %14s %10s %10s %14s %16s\n", "elements", "fineness", "items/element", "seconds", "heap MiB",
              "bytes/element", "MiB at 10^5 el.");
  // Each item per element past the outline is one patch: n x n + 1 items.
  for (float fineness : {1.0f, 4.0f, 16.0f, 64.0f, 1e6f}) {
    const korvel::Figures c = Draw(10000, true, true, fineness);
    const double perElement = c.heapMiB * 1024.0 * 1024.0 / 10000.0;
    std::printf("%9d %9.0f %14.2f %10.3f %10.1f %14.0f %16.0f\n", 10000, fineness, c.items / 10000.0, c.seconds,
                c.heapMiB, perElement, perElement * 100000.0 / (1024.0 * 1024.0));
  }
  const korvel::Figures cap = Draw(100000, true, true, 1e6f);
  std::printf("%9d %9.0f %14.2f %10.3f %10.1f %14.0f %16.1f  (measured)\n", 99856, 1e6, cap.items / 99856.0,
              cap.seconds, cap.heapMiB, cap.heapMiB * 1024.0 * 1024.0 / 99856.0, cap.heapMiB);
#if defined(__unix__)
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("\nPeak resident size of the whole run: %.0f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
#endif
  return 0;
}
