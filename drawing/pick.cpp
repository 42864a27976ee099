// Picking through the retained pick picture of the graphics kernel.
#include "drawing/pick.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/vrax.h"
#include "platform/bigarray.h"
#include "drawing/allocation.h"
#include "drawing/hidden.h"
#include "drawing/items.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace drawing {
namespace {

constexpr int32_t kInitial = 10000;
constexpr int32_t kIncrement = 10000;
constexpr int64_t kWordsPerItem = 50;
constexpr int64_t kLeastWords = 2000;

// The pick picture's buffer, its words all 0 when it is made without being
// written (a large one straight from the system), so that the kernel takes
// it without clearing it (RegisterZeroedBuffer) and the pages the picture
// never reaches are never touched.
class ZeroedWords {
 public:
  // SIZE words, all 0; false (and none) when they cannot be had.
  bool Make(std::size_t size) { return block_.Make(size, true); }
  std::span<int32_t> span() const { return {block_.data(), block_.size()}; }
  std::size_t size() const { return block_.size(); }

 private:
  platform::BigBlock<int32_t> block_;
};

struct Picking {
  bool firstAllocation = true;
  ZeroedWords buffer;  // lent to the kernel while REGISTERED
  bool registered = false;
};

// Takes the buffer back from the kernel first, so that the kernel never
// refers to freed memory, then frees it.
void FreeBuffer(Picking& p) {
  if (p.registered) {
    // The kernel gives a buffer back only while no picture is open: the
    // display's open picture is closed round it and begun again.
    const int32_t open = Kernel().segment;
    if (open != 0) ENDPIC();
    RLSBUF(p.buffer.span());
    if (open != 0) BGNPIC(open);
  }
  p.registered = false;
  p.buffer = {};
}

using Store = ModuleState<Picking, Lifetime::Program, ResetLayer::Interface>;

void SayNoPicture() {
  MSGPUT("Cannot allocate enough memory.");
  MSGADD(1, "Pick in graphics window disabled.");
  MSGUSE(1);
}

// Sizes and allocates the pick picture buffer for COUNT items, halving the
// size while the memory cannot be had. False (reported) when it cannot.
bool AllocateBuffer(Picking& p, int64_t count) {
  int64_t size = std::max(kWordsPerItem * count, kLeastWords);
  while (AllocationRefused(Allocation::PickPicture, size) || !p.buffer.Make(static_cast<std::size_t>(size))) {
    size /= 2;
    if (size <= 10 * count || size <= 4000) {
      p.buffer = {};
      SayNoPicture();
      return false;
    }
  }
  return true;
}

}  // namespace

std::size_t PickNames(int32_t p, std::span<int32_t, 3> names) {
  std::size_t n = 0;
  const int32_t outer = p / kNameBase / kNameBase;
  if (outer > 0) names[n++] = outer;
  names[n++] = p / kNameBase % kNameBase + 1;
  names[n++] = p % kNameBase + 1;
  return n;
}

std::vector<int32_t> PickNames(int32_t p) {
  std::array<int32_t, 3> names{};
  const std::size_t n = PickNames(p, names);
  return {names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n)};
}

int32_t PickIdentifier(std::span<const int32_t> path) {
  const std::size_t n = path.size();
  if (n < 2 || path[0] == 0) return 0;
  if (path[0] != kPickPicture) return path[1];
  const int64_t b = kNameBase;
  int64_t p = 0;
  if (n >= 4) {
    p = path[1] * b * b + (path[2] - 1) * b + (path[3] - 1);
  } else if (n == 3) {
    p = (path[1] - 1) * b + (path[2] - 1);
  } else {
    p = path[1] - 1;
  }
  // A path that no identifier of ours spells answers as no hit.
  return p > 0 && p <= INT32_MAX ? static_cast<int32_t>(p) : 0;
}

int64_t PickBufferWords() { return static_cast<int64_t>(Store::Get().buffer.size()); }
void ResetPickState() { Store::Reset(); }

}  // namespace drawing

using drawing::Items;

void SKBPCK(std::string_view option, int32_t& status) {
  drawing::ItemStore& s = Items();
  if (s.hiddenState != 0) {
    MSGPUT("Interactive picking in the graphics display");
    MSGADD(1, "cannot be used when hidden display is enabled.");
    MSGUSE(2);
    status = 1;
    return;
  }
  status = 0;
  if (drawing::State().plotMode) return;
  if (PaddedTrim(option) != "ON") {
    s.pickState = s.pickState == 1 ? -1 : 0;
    return;
  }
  drawing::Picking& p = drawing::Store::Get();
  if (s.pickState == 0) drawing::FreeBuffer(p);
  if (!p.firstAllocation && !s.keys.empty() && !s.pointers.empty()) {
    s.pickState = 1;
    return;
  }
  if (!drawing::MakeItemArrays(drawing::kInitial, drawing::kIncrement)) {
    drawing::SayNoPicture();
    status = -1;
    return;
  }
  p.firstAllocation = false;
  s.zBase = 0.0f;
  s.zRange = 0.0f;
  if (drawing::State().drawingType == drawing::k3D) {
    std::array<float, 6> frame{};
    SKWIND("GETframe", frame);
    s.zBase = frame[4];
    s.zRange = frame[5] - frame[4];
  }
  s.pickState = 1;
}

void SKEPCK() {
  drawing::ItemStore& s = Items();
  if (s.pickState == 0) return;
  if (s.count > 0) {
    drawing::SortItems("Picking may not select closest object.");
    drawing::Picking& p = drawing::Store::Get();
    // A buffer left from an earlier pick is given back and made again to
    // the size of this one's items.
    drawing::FreeBuffer(p);
    const bool picture = drawing::AllocateBuffer(p, s.count);
    if (picture) {
      if (Kernel().segment != 0) ENDPIC();
      RegisterZeroedBuffer(p.buffer.span(), static_cast<int32_t>(p.buffer.size()));
      p.registered = true;
      RETAIN(1);
      BGNPIC(drawing::kPickPicture);
    }
    drawing::Item item;
    std::array<int32_t, 3> names{};
    for (int32_t i = s.count - 1; i >= 0; --i) {
      drawing::DecodeItem(s.pointers[static_cast<std::size_t>(i)], item);
      // Without a pick picture there is nothing to name: the items are only
      // drawn.
      const std::size_t n = picture && item.pickId != 0 ? drawing::PickNames(item.pickId, names) : 0;
      BeginNames(std::span<const int32_t>(names.data(), n));
      drawing::DrawItem(item);
      EndNames(static_cast<int32_t>(n));
    }
    if (picture) {
      LPSPIC(drawing::kPickPicture, 1);
      ENDPIC();
      RETAIN(0);
      BGNPIC(1);
    }
  }
  SKWFRE();
  s.pickState = 0;
}

void SKGHIT(int32_t /*spare1*/, int32_t /*spare2*/, int32_t enable, int32_t& found, int32_t& id) {
  found = 0;
  std::array<int32_t, 4> path{};
  int32_t n = 0;
  SMPHIT(3, 4, path, n);
  const int32_t p = drawing::PickIdentifier(std::span<const int32_t>(path.data(), static_cast<std::size_t>(n)));
  if (enable > 0 && p != 0) {
    found = 1;
    id = p;
  }
}

}  // namespace korvel
