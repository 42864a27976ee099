// The hidden-surface display by the painter's method.
#include "drawing/hidden.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/keysort.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "graphics/kernel/picture.h"
#include "drawing/allocation.h"
#include "drawing/items.h"
#include "drawing/state.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"

namespace korvel {
namespace drawing {
namespace {

// Defers the polygons and lines of a display and draws them in ascending depth key. SKBHID
// prepares the shared item store and sets hiddenState to 1, so that the storing routines file
// items by depth; SKEHID sorts, draws and empties the store. Switching off in between sets -1:
// later items get the closing key and sort behind those filed by depth.
constexpr int32_t kInitial = 50000;
constexpr int32_t kIncrement = 25000;
constexpr int32_t kGreys = 125;

struct HiddenDisplay {
  float fineness = 0.0f;
  // Forces a full set-up on the first switch-on even if the item arrays already exist, since
  // fineness is still 0 then.
  bool firstAllocation = true;
};
using Store = ModuleState<HiddenDisplay, Lifetime::Program, ResetLayer::Interface>;

}  // namespace

float FinenessFactor() { return Store::Get().fineness; }
void ResetHiddenState() { Store::Reset(); }

bool SortItems(std::string_view line2) {
  ItemStore& s = Items();
  const int32_t n = s.count;
  std::vector<int32_t> wkeys, witems;
  if (!TryAllocate(wkeys, n, Allocation::Sort) || !TryAllocate(witems, n, Allocation::Sort)) {
    // Gives the first work array back before the message is put out.
    wkeys = {};
    Say({"Cannot allocate enough memory for sorting.", line2}, 1);
    return false;
  }
  int ierr = 0;
  KEYSRT(n, s.keys.data(), s.pointers.data(), wkeys.data(), witems.data(), ierr);
  // The keys are clamped to be non-negative, so the sort cannot refuse
  // them; were it to, the items would keep their stored order.
  return ierr == 0;
}

}  // namespace drawing

using drawing::Items;

void SKBHID(std::string_view option, float fineness, int32_t& status) {
  drawing::ItemStore& s = Items();
  if (s.pickState != 0) {
    MSGPUT("Hidden display cannot be used when interactive");
    MSGADD(1, "picking in the graphics display is enabled.");
    MSGUSE(2);
    status = 1;
    return;
  }
  status = 0;
  drawing::HiddenDisplay& h = drawing::Store::Get();
  if (PaddedTrim(option) != "ON") {
    if (s.hiddenState == 1) {
      SKWCDF("Default", 0, {}, {});
      SKWCTB();
      s.hiddenState = -1;
    } else {
      s.hiddenState = 0;
    }
    return;
  }
  // Arrays still held from an earlier switch-on are used again with their items; fineness and the
  // depth frame then keep their values.
  const bool kept = !h.firstAllocation && !s.keys.empty() && !s.pointers.empty();
  if (!kept) {
    if (!drawing::MakeItemArrays(drawing::kInitial, drawing::kIncrement)) {
      MSGPUT("Cannot allocate enough memory.");
      MSGADD(1, "Hidden display disabled.");
      MSGUSE(1);
      status = -1;
      return;
    }
    // A FINENESS of 0.04 gives 0.2; zero or a negative value gives 1e-10, so the factor stays
    // above zero.
    h.fineness = std::sqrt(std::max(fineness, 1e-20f));
    h.firstAllocation = false;
    std::array<float, 6> frame{};
    SKWIND("GETframe", frame);
    // DepthKey scales by these: with a frame from 10 to 30, a depth of 15 becomes 2500000.
    s.zBase = frame[4];
    s.zRange = frame[5] - frame[4];
  }
  s.hiddenState = 1;
  SKWCDF("Mono-Grey", drawing::kGreys, {}, {});
  SKWCTB();
  int32_t shade = 0;
  SKWSHD(0, 0, {}, {}, {}, shade);
}

void SKEHID() {
  drawing::ItemStore& s = Items();
  if (s.hiddenState == 0) return;
  MSGPUT("Hidden display created using $$$$$$ polygons");
  MSGINT(s.count);
  MSGUSE(0);
  // The result is not needed: without work arrays the items are drawn in stored order.
  drawing::SortItems("Hidden display feature not used.");
  drawing::Item item;
  for (int32_t i = 0; i < s.count; ++i) {
    // Pointers are record numbers from 1, reordered together with their keys.
    drawing::DecodeItem(s.pointers[static_cast<std::size_t>(i)], item);
    drawing::DrawItem(item);
  }
  UPDAT(0);
  SKWFRE();
  // With picking off too, the storing routines report kNotDeferred again.
  s.hiddenState = 0;
}

}  // namespace korvel
