// The deferred item store and the drawing of one polygon or line.
//
// Records hold one value per word. Counts, colours and line types each have
// a word of their own, so that no colour index or line type the kernel
// accepts (line types up to 255, colours up to 32767) can spill into
// another field.
#include "drawing/items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/poly.h"
#include "graphics/kernel/transform.h"
#include "drawing/allocation.h"

namespace korvel {
namespace drawing {
namespace {

using Store = ModuleState<ItemStore, Lifetime::Program, ResetLayer::Interface>;

constexpr int32_t kPolygonKind = 1;
constexpr int32_t kLineKind = 2;

// Room for WORDS more words under the test limit.
bool Fits(const ItemStore& s, int64_t words) { return s.wordLimit < 0 || s.words + words <= s.wordLimit; }

// Makes both arrays CAPACITY entries long. False when they cannot be.
bool Resize(ItemStore& s, int32_t capacity) {
  const int64_t more = 2 * (static_cast<int64_t>(capacity) - s.capacity);
  if (!Fits(s, more)) return false;
  // The key array first; when the pointer array cannot follow, the key
  // array goes back to its size, so that a failed growth leaves both as
  // they were.
  const std::size_t before = s.keys.size();
  if (!TryAllocate(s.keys, capacity, Allocation::Store)) return false;
  if (!TryAllocate(s.pointers, capacity, Allocation::Store)) {
    s.keys.resize(before);
    return false;
  }
  s.words += more;
  s.capacity = capacity;
  return true;
}

// The key of a new item whose centre in user coordinates is (CX, CY, CZ),
// or -1 when nothing is deferred.
int32_t KeyOf(float cx, float cy, float cz) {
  const ItemStore& s = Items();
  if (s.hiddenState == 1 || s.pickState == 1) {
    float wx = 0, wy = 0, wz = 0;
    USRWIN(cx, cy, cz, wx, wy, wz);
    return DepthKey(wz);
  }
  if (s.hiddenState == -1) return kClosingKey;
  if (s.pickState == -1) return 0;
  return -1;
}

// A record word holds a whole number exactly up to 2^24 only: the pick
// identifier, which may be any positive 32-bit number, takes two words of
// 16 bits each.
constexpr std::size_t kPickIdWords = 2;
float* PutPickId(float* r, int32_t id) {
  const auto bits = static_cast<uint32_t>(id);
  *r++ = static_cast<float>(bits >> 16);
  *r++ = static_cast<float>(bits & 0xFFFFu);
  return r;
}
void PushPickId(std::vector<float>& r, int32_t id) {
  std::array<float, kPickIdWords> w{};
  PutPickId(w.data(), id);
  r.insert(r.end(), w.begin(), w.end());
}

// Room for a new record of WORDS words at the end of the records, to be
// written there and then filed with Filed; null when the store cannot hold
// it (the store is then emptied and the failure said, STATUS -1).
float* NewRecord(std::size_t words, int32_t& status) {
  ItemStore& s = Items();
  bool made = Fits(s, static_cast<int64_t>(words));
  const std::size_t before = s.records.size();
  float* at = nullptr;
  if (made) {
    try {
      s.starts.push_back(before);
      at = s.records.Append(words);
    } catch (const std::bad_alloc&) {
      made = false;  // the store is emptied below
    }
  }
  if (!made) {
    const bool hidden = s.hiddenState == 1;
    SKWFRE();
    MSGPUT("Not enough memory.");
    MSGADD(1, hidden ? "Cannot complete hidden display" : "Cannot complete display");
    MSGUSE(2);
    status = -1;
    return nullptr;
  }
  s.words += static_cast<int64_t>(words);
  return at;
}

// Files the record made last under KEY.
void Filed(int32_t key, int32_t& status) { SKWKEY(key, static_cast<int32_t>(Items().starts.size()), status); }

// Adds RECORD to the store under KEY.
void Keep(const std::vector<float>& record, int32_t key, int32_t& status) {
  float* r = NewRecord(record.size(), status);
  if (r == nullptr) return;
  std::copy(record.begin(), record.end(), r);
  Filed(key, status);
}

// The kernel fills with codes 1 to 127 and takes any other as an error
// that may end the run; a polygon mode naming a code beyond them is filled
// solid.
int32_t FillCode(int32_t code) { return code >= 1 && code <= 127 ? code : 1; }

void Point(std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t i, int32_t pen) {
  const auto k = static_cast<std::size_t>(i - 1);
  LINE3(x[k], y[k], z[k], pen);
}

// Says that ROUTINE was handed fewer vertices than NP edges need.
[[noreturn, gnu::noinline, gnu::cold]] void TooFewVertices(int32_t np, std::string_view routine) {
  MSGPUT(std::string(routine) + " called with too few vertices for");
  MSGADI(1, np);
  MSGADD(1, "edges");
  MSGSYS(routine);
}

// The vertices to keep of a polygon of NP edges: at least two. A caller that
// hands fewer points than it names is a programming error. Inline: every
// polygon stored or drawn is checked.
[[gnu::always_inline]] inline int32_t KeptVertices(std::span<const float> x, std::span<const float> y,
                                                   std::span<const float> z, int32_t np, std::string_view routine) {
  const int32_t nv = std::max(np, int32_t{2});
  const auto need = static_cast<std::size_t>(nv);
  if (np < 1 || x.size() < need || y.size() < need || z.size() < need) [[unlikely]]
    TooFewVertices(np, routine);
  return nv;
}

}  // namespace

float* RecordWords::Append(std::size_t n) {
  if (used_ + n > words_.size()) {
    platform::BigBlock<float> more;
    if (!more.Make(std::max(used_ + n, 2 * words_.size()), false)) throw std::bad_alloc();
    if (used_ > 0) std::copy_n(words_.data(), used_, more.data());
    words_ = std::move(more);
  }
  float* const at = words_.data() + used_;
  used_ += n;
  return at;
}

ItemStore& Items() { return Store::Get(); }
void ResetItemStoreState() { Store::Reset(); }

bool MakeItemArrays(int32_t initial, int32_t increment) {
  SKWFRE();
  ItemStore& s = Items();
  s.initial = initial;
  s.increment = increment;
  if (!Resize(s, initial)) {
    SKWFRE();
    return false;
  }
  return true;
}

bool StartItemStore(int32_t initial, int32_t increment, float zBase, float zRange) {
  if (!MakeItemArrays(initial, increment)) {
    MsgSay({"Cannot allocate enough memory.", "Unable to complete display"}, 2);
    return false;
  }
  Items().zBase = zBase;
  Items().zRange = zRange;
  return true;
}

int32_t DepthKey(float z) {
  const ItemStore& s = Items();
  // A frame without depth, or a depth that is not a number, gives every
  // item the same key: the items are then drawn in the order they came.
  if (!(s.zRange > 0.0f) || !std::isfinite(s.zRange) || !std::isfinite(z)) return 0;
  const double scaled = (static_cast<double>(z) - s.zBase) * 1.0e7 / s.zRange;
  if (!(scaled > 0.0)) return 0;
  // Items beyond the far side of the frame sort with the last of it, not
  // past the key of the items that come after the hidden display closed.
  if (scaled >= kClosingKey) return kClosingKey;
  // The nearest whole number, halves up (as std::lround gives it for these
  // positive numbers): the part after the point is exact.
  const auto whole = static_cast<int32_t>(scaled);
  return whole + (scaled - static_cast<double>(whole) >= 0.5 ? 1 : 0);
}

Item DecodeItem(int32_t pointer) {
  Item it;
  DecodeItem(pointer, it);
  return it;
}

void DecodeItem(int32_t pointer, Item& it) {
  const ItemStore& s = Items();
  const auto index = static_cast<std::size_t>(pointer - 1);
  const std::size_t from = s.starts.at(index),
                    to = index + 1 < s.starts.size() ? s.starts[index + 1] : s.records.size();
  const std::span<const float> r(s.records.data() + from, to - from);
  auto word = [&](std::size_t i) { return static_cast<int32_t>(r[i]); };
  // The vectors keep their room from the item decoded before: a display
  // of many items decodes them all into one.
  it.mode = it.np = it.colour = it.nc = it.nl = it.lineType = 0;
  it.hasPick = false;
  it.pickId = 0;
  const int32_t head = word(0);
  it.kind = head % 100;
  std::size_t at = 1;
  int32_t nv = 2;
  if (it.kind == kPolygonKind) {
    it.mode = head / 100;
    it.np = word(1);
    it.nc = word(2);
    it.nl = word(3);
    it.colour = word(4);
    at = 5;
    it.edgeColours.resize(static_cast<std::size_t>(std::max(it.nc, int32_t{0})));
    it.edgeLineTypes.resize(static_cast<std::size_t>(std::max(it.nl, int32_t{0})));
    const int32_t m = std::max(it.nc, it.nl);
    for (int32_t j = 0; j < m; ++j, at += 2) {
      const auto k = static_cast<std::size_t>(j);
      if (j < it.nc) it.edgeColours[k] = word(at);
      if (j < it.nl) it.edgeLineTypes[k] = word(at + 1);
    }
    nv = std::max(it.np, int32_t{2});
  } else {
    it.edgeColours.clear();
    it.edgeLineTypes.clear();
    it.colour = word(1);
    it.lineType = word(2);
    at = 3;
  }
  const auto n = static_cast<std::size_t>(std::max(nv, int32_t{0}));
  it.x.resize(n);
  it.y.resize(n);
  it.z.resize(n);
  for (std::size_t i = 0; i < n; ++i, at += 3) {
    it.x[i] = r[at];
    it.y[i] = r[at + 1];
    it.z[i] = r[at + 2];
  }
  if (at + 1 < r.size()) {
    it.hasPick = true;
    it.pickId = static_cast<int32_t>(static_cast<uint32_t>(word(at)) << 16 | static_cast<uint32_t>(word(at + 1)));
  }
}

void DrawItem(const Item& it) {
  if (it.kind == kPolygonKind) {
    SKWDPL(it.x, it.y, it.z, it.np, it.mode, it.colour, it.nc, it.edgeColours, it.nl, it.edgeLineTypes);
  } else {
    SKWDLN(it.x, it.y, it.z, it.colour, it.lineType);
  }
}

}  // namespace drawing

using drawing::Items;
using drawing::ItemStore;

void SKWSPL(int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t np,
            int32_t mode, int32_t colour, int32_t nc, std::span<const int32_t> edgecol, int32_t nl,
            std::span<const int32_t> edgelt, int32_t& status) {
  const ItemStore& s = Items();
  if (s.hiddenState == 0 && s.pickState == 0) {
    status = drawing::kNotDeferred;
    return;
  }
  const int32_t nv = drawing::KeptVertices(x, y, z, np, "SKWSPL");
  nc = std::clamp(nc, int32_t{0}, static_cast<int32_t>(edgecol.size()));
  nl = std::clamp(nl, int32_t{0}, static_cast<int32_t>(edgelt.size()));
  double cx = 0, cy = 0, cz = 0;
  for (int32_t i = 0; i < nv; ++i) {
    const auto k = static_cast<std::size_t>(i);
    cx += x[k], cy += y[k], cz += z[k];
  }
  const int32_t key =
      drawing::KeyOf(static_cast<float>(cx / nv), static_cast<float>(cy / nv), static_cast<float>(cz / nv));
  const int32_t m = std::max(nc, nl);
  // The record is written in place at the end of the store.
  const std::size_t words = 5 + 2 * static_cast<std::size_t>(m) + 3 * static_cast<std::size_t>(nv) +
                            (s.pickState != 0 ? drawing::kPickIdWords : 0);
  float* r = drawing::NewRecord(words, status);
  if (r == nullptr) return;
  *r++ = static_cast<float>(mode * 100 + 1);
  *r++ = static_cast<float>(np);
  *r++ = static_cast<float>(nc);
  *r++ = static_cast<float>(nl);
  *r++ = static_cast<float>(colour);
  for (int32_t j = 0; j < m; ++j) {
    const auto k = static_cast<std::size_t>(j);
    *r++ = j < nc ? static_cast<float>(edgecol[k]) : 0.0f;
    *r++ = j < nl ? static_cast<float>(edgelt[k]) : 0.0f;
  }
  for (int32_t i = 0; i < nv; ++i) {
    const auto k = static_cast<std::size_t>(i);
    *r++ = x[k];
    *r++ = y[k];
    *r++ = z[k];
  }
  if (s.pickState != 0) drawing::PutPickId(r, s.pickState == 1 ? id : 0);
  drawing::Filed(key, status);
}

void SKWSLN(int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t colour,
            int32_t linetype, int32_t& status) {
  const ItemStore& s = Items();
  if (s.hiddenState == 0 && s.pickState == 0) {
    status = drawing::kNotDeferred;
    return;
  }
  drawing::KeptVertices(x, y, z, 1, "SKWSLN");
  const int32_t key = drawing::KeyOf((x[0] + x[1]) / 2, (y[0] + y[1]) / 2, (z[0] + z[1]) / 2);
  std::vector<float>& r = Items().making;
  r.assign({2.0f, static_cast<float>(colour), static_cast<float>(linetype), x[0], y[0], z[0], x[1], y[1], z[1]});
  if (s.pickState != 0) drawing::PushPickId(r, s.pickState == 1 ? id : 0);
  drawing::Keep(r, key, status);
}

void SKWKEY(int32_t key, int32_t pointer, int32_t& status) {
  status = 0;
  ItemStore& s = Items();
  if (s.count >= s.capacity) {
    const int64_t grown = static_cast<int64_t>(s.capacity) + std::max(s.increment, int32_t{1});
    if (grown > INT32_MAX || !drawing::Resize(s, static_cast<int32_t>(grown))) {
      SKWFRE();
      MsgSay({"Cannot allocate enough memory.", "Unable to complete display"}, 2);
      status = -1;
      return;
    }
  }
  const auto i = static_cast<std::size_t>(s.count);
  s.keys[i] = key;
  s.pointers[i] = pointer;
  ++s.count;
}

void SKWFRE() {
  ItemStore& s = Items();
  s.records = {};
  s.starts = {};
  s.keys = {};
  s.pointers = {};
  s.count = 0;
  s.capacity = 0;
  s.words = 0;
}

void SKWDPL(std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t np, int32_t mode,
            int32_t colour, int32_t nc, std::span<const int32_t> edgecol, int32_t nl, std::span<const int32_t> edgelt) {
  drawing::KeptVertices(x, y, z, np, "SKWDPL");
  nc = std::clamp(nc, int32_t{0}, static_cast<int32_t>(edgecol.size()));
  nl = std::clamp(nl, int32_t{0}, static_cast<int32_t>(edgelt.size()));
  const bool edged = mode >= 1001 && mode <= 2001;
  const auto n = static_cast<std::size_t>(np);
  // The kernel takes a polygon of fewer than three vertices as fatal: an
  // outline of one or two edges has no area to fill.
  const bool fills = mode != 2001 && np >= 3;
  if (!edged) {
    COTIND(colour);
    if (fills) POLY3(x.first(n), y.first(n), z.first(n), np, drawing::FillCode(mode));
    return;
  }
  if (mode != 2001 || nc == 0) COTIND(colour);
  if (mode != 2001) {
    drawing::Point(x, y, z, 1, 0);
    if (fills) POLY3(x.first(n), y.first(n), z.first(n), np, drawing::FillCode(mode - 1000));
  }
  drawing::Point(x, y, z, 1, 0);
  int32_t lt = 1;
  int32_t i = 1;
  // Edge by edge while the colours or line types given change. The edge
  // after which none changes keeps its colour and line type for the rest,
  // so the loop stops at it and one call draws it with them. A polygon of
  // one vertex draws its edge alone.
  for (; i <= np && (i <= nc || i <= nl || np == 1); ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    if (i <= nc) COTIND(edgecol[k]);
    if (i <= nl) lt = edgelt[k];
    const int32_t next = i + 1;
    if (np >= 2 && !(next <= np && (next <= nc || next <= nl))) break;
    const int32_t to = i < np ? i + 1 : (np == 1 ? 2 : 1);
    drawing::Point(x, y, z, to, lt);
  }
  // The edges left, from edge I on, keep the colour and the line type.
  if (i <= np) LineVertices3(x, y, z, np, i < np ? i + 1 : 1, np - i + 1, lt);
}

void SKWDLN(std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t colour,
            int32_t linetype) {
  drawing::KeptVertices(x, y, z, 1, "SKWDLN");
  COTIND(colour);
  drawing::Point(x, y, z, 1, 0);
  drawing::Point(x, y, z, 2, linetype);
}

}  // namespace korvel
