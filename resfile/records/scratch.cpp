// The CD-array slot table (see scratch.h).
#include "resfile/records/scratch.h"

#include <algorithm>
#include <array>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"

namespace korvel {

namespace {

// Keeps one table of numbered slots in module state: a slot is reserved by SCRRES, looked up by
// SCRFND and given back by SCRREL. ScratchSlotsStart has to run before the first reservation,
// because a fresh table holds slots in state -2 and SCRRES takes only state 0. Owners and
// descriptions are trimmed when stored and when searched, so both sides compare in the same form.
constexpr int kFree = 0;
constexpr int kHeld = 1;
constexpr int kInternal = 2;

// Entry 0 is never handed out. lastFound 0 makes the first search without a valid ISLOT begin at
// slot 1.
struct SlotTable {
  std::array<ScratchSlot, kScratchSlots + 1> slots{};  // 1-based
  int lastFound = 0;
};

SlotTable& Table() { return ModuleState<SlotTable, Lifetime::Model, ResetLayer::Results>::Get(); }

std::string Fixed(std::string_view text, std::size_t length) {
  std::string s(PaddedTrim(text.substr(0, std::min(text.size(), length))));
  return s;
}

void MakeFree(ScratchSlot& s) {
  s.state = kFree;
  s.owner = "<NONE>";
  s.description = "FREE";
}

void MakeInternal(ScratchSlot& s, std::string_view owner, std::string_view description) {
  s.state = kInternal;
  s.owner = owner;
  s.description = description;
}

// An empty descr matches every held slot of the owner; free and internal slots never match,
// whatever their text.
bool Matches(const ScratchSlot& s, std::string_view owner, std::string_view descr) {
  return s.state == kHeld && s.owner == owner && s.description.compare(0, descr.size(), descr) == 0 &&
         s.description.size() >= descr.size();
}

}  // namespace

void SCRRES(std::string_view OWNER, std::string_view DESCR, int& ISLOT, int& ISTAT) {
  // Set before the scan so that it stands when no slot is free; ISLOT is then left as the caller
  // passed it.
  ISTAT = -1;
  SlotTable& t = Table();
  for (int i = 1; i <= kScratchSlots; ++i) {
    ScratchSlot& s = t.slots[static_cast<std::size_t>(i)];
    if (s.state != kFree) continue;
    s.state = kHeld;
    s.owner = Fixed(OWNER, 6);
    s.description = Fixed(DESCR, 50);
    ISLOT = i;
    ISTAT = 0;
    return;
  }
}

void SCRREL(int ISLOT, int& ISTAT) {
  SlotTable& t = Table();
  // Tested ahead of the range check, which would refuse -1. Internal slots keep their state here.
  if (ISLOT == -1) {
    for (int i = 1; i <= kScratchSlots; ++i) {
      ScratchSlot& s = t.slots[static_cast<std::size_t>(i)];
      if (s.state == kHeld) MakeFree(s);
    }
    ISTAT = 0;
    return;
  }
  if (ISLOT < 1 || ISLOT > kScratchSlots) {
    ISTAT = -1;
    return;
  }
  ScratchSlot& s = t.slots[static_cast<std::size_t>(ISLOT)];
  switch (s.state) {
    case kHeld:
      MakeFree(s);
      ISTAT = 0;
      return;
    case kInternal: ISTAT = -2; return;
    default:
      // A free slot stays free; a slot beyond the CD-arrays stays not opened,
      // so that a later SCRRES never hands out an array the engine lacks.
      ISTAT = 1;
      return;
  }
}

void SCRFND(std::string_view OWNER, std::span<char> DESCR, int& ISLOT, int& ISTAT) {
  SlotTable& t = Table();
  const std::string owner = Fixed(OWNER, 6);
  // Not cut to 50 characters as in SCRRES, so a longer trimmed text finds nothing.
  const std::string descr(PaddedTrim(std::string_view(DESCR.data(), DESCR.size())));
  // With ISLOT 0 and lastFound 12 the search covers 13 to 99, then 1 to 12. With lastFound 99 the
  // first loop is empty and the second covers 1 to 99. Passing back the ISLOT just found yields
  // the same slot again.
  const int start = (ISLOT >= 1 && ISLOT <= kScratchSlots) ? ISLOT : t.lastFound + 1;
  // From start to 99, then from 1 back to the slot before start (the slot
  // itself again when the search began at the given ISLOT).
  const int wrapEnd = (ISLOT >= 1 && ISLOT <= kScratchSlots) ? ISLOT : t.lastFound;
  auto tryAt = [&](int i) {
    if (!Matches(t.slots[static_cast<std::size_t>(i)], owner, descr)) return false;
    PadInto(DESCR, t.slots[static_cast<std::size_t>(i)].description);
    ISLOT = i;
    t.lastFound = i;
    ISTAT = 0;
    return true;
  };
  for (int i = start; i <= kScratchSlots; ++i) {
    if (tryAt(i)) return;
  }
  for (int i = 1; i <= wrapEnd && i <= kScratchSlots; ++i) {
    if (tryAt(i)) return;
  }
  ISTAT = 1;
}

void ScratchSlotsStart(int NCD) {
  SlotTable& t = Table();
  // Also clears lastFound; slots above NCD keep the default state -2.
  t = SlotTable();
  for (int i = 1; i <= kScratchSlots && i <= NCD; ++i) MakeFree(t.slots[static_cast<std::size_t>(i)]);
  if (NCD >= 50) {
    for (int i = 10; i <= 50; ++i)
      MakeInternal(t.slots[static_cast<std::size_t>(i)], "GRAMEK", "INTERNAL GRAMEK ARRAY");
  }
  static constexpr std::array<int, 4> kSmall = {10, 7, 8, 9};
  static constexpr std::array<int, 7> kLarge = {10, 45, 46, 47, 48, 49, 50};
  const std::span<const int> own = NCD < 50 ? std::span<const int>(kSmall) : std::span<const int>(kLarge);
  // Runs last because it overrides earlier marks: with NCD 50, slots 1 to 9 stay free, 11 to 44
  // stay GRAMEK, and 10 and 45 to 50 become VKTTOL.
  for (int i : own) MakeInternal(t.slots[static_cast<std::size_t>(i)], "VKTTOL", "INTERNAL RADEZED ARRAY");
}

ScratchSlot ScratchSlotOf(int slot) {
  if (slot < 1 || slot > kScratchSlots) return {};
  return Table().slots[static_cast<std::size_t>(slot)];
}

void ResetScratchState() { ModuleState<SlotTable, Lifetime::Model, ResetLayer::Results>::Reset(); }

}  // namespace korvel
