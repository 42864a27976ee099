// The presentation state, the entry and exit bracket with its routine-number
// stack, the option-name matching and the error reports of the presentation
// routines.
#include "graphics/plots/state.h"

#include "foundation/state/module_state.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/text.h"

namespace korvel {
namespace {

using Store = ModuleState<PresentationState, Lifetime::Program, ResetLayer::Interface>;

}  // namespace

PresentationState& Presentation() { return Store::Get(); }

void ResetPresentationState() { Store::Reset(); }

// Builds a fresh default record and copies it over the old one, so axes, pie options and hatch
// settings are all lost. The bracket fields are carried across first, because a call made between
// G6ENTR and G6EXIT must still find its own stack entry and depth.
void G6INIT() {
  PresentationState& p = Presentation();
  PresentationState fresh;
  fresh.stack = p.stack;
  fresh.depth = p.depth;
  fresh.outerCall = p.outerCall;
  fresh.initialised = p.initialised;
  for (int k = 1; k <= 3; ++k) {
    fresh.pmin[static_cast<std::size_t>(k)] = 0.15f;
    fresh.pmax[static_cast<std::size_t>(k)] = 0.85f;
    fresh.pageChanged[static_cast<std::size_t>(k)] = true;
  }
  // Elements 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix, so the frame starts as the
  // identity.
  for (int e = 0; e < 16; ++e) fresh.current.frame[static_cast<std::size_t>(e)] = (e % 5 == 0) ? 1.0f : 0.0f;
  p = fresh;
}

void G6ARGN(int32_t n) { Kernel().error.argument = n; }

void G6ERR(int32_t code, int32_t value) {
  const PresentationState& p = Presentation();
  KernelState& k = Kernel();
  // With an empty stack the kernel's routine number stays as it was.
  if (p.depth > 0) {
    k.routine = p.stack[static_cast<std::size_t>(p.depth - 1)];
    k.error.routine = k.routine;
  }
  k.error.call = k.callCount;
  G1ERR(code, value);
}

int32_t G6ICHK(int32_t value, int32_t low, int32_t high) {
  // An out-of-range value is reported but not clamped; it is returned unchanged.
  if (value < low || value > high) G6ERR(113, value);
  return value;
}

void G6ENTR(int32_t number) {
  PresentationState& p = Presentation();
  if (!p.initialised) {
    G6INIT();
    // G6INIT copies the old flag, still false here, so it has to be set afterwards.
    Presentation().initialised = true;
  }
  KernelState& k = Kernel();
  k.error.argument = 0;
  ++k.callCount;
  if (p.depth >= 5) {
    G6ERR(163, p.depth);
    return;
  }
  k.routine = number;
  k.error.routine = number;
  p.stack[static_cast<std::size_t>(p.depth)] = number;
  ++p.depth;
  if (p.depth == 1) p.outerCall = k.callCount;
}

void G6EXIT() {
  PresentationState& p = Presentation();
  KernelState& k = Kernel();
  if (p.depth < 1) {
    G6ERR(163, p.depth);
    return;
  }
  // Nested calls share the outermost call's number: if that is 7, a nested G6ENTR counts to 8 and
  // its G6EXIT goes back to 7.
  k.callCount = p.outerCall;
  --p.depth;
  if (p.depth > 0) {
    k.routine = p.stack[static_cast<std::size_t>(p.depth - 1)];
    k.error.routine = k.routine;
  }
  k.error.argument = 0;
}

int32_t G6OPTN(std::string_view table, int32_t count, std::string_view text, int32_t entrylen) {
  if (count < 1 || entrylen < 1) return 0;
  // The upper-case text, letter by letter through the table of lower-case
  // letters.
  static constexpr std::string_view kLower = "erstainhklobcdfgjmpquvwxyz";
  static constexpr std::string_view kUpper = "ERSTAINHKLOBCDFGJMPQUVWXYZ";
  std::string upper(text);
  for (char& c : upper) {
    const std::size_t at = kLower.find(c);
    if (at != std::string_view::npos) c = kUpper[at];
  }
  // The text is tried as given before its upper-case form. The first matching entry wins, so an
  // entry that is a prefix of another must come after it. With the table "PLO PAG " and length 4,
  // "page" fails the first pass, then "PAGE" matches "PAG" and gives 2.
  for (int pass = 0; pass < 2; ++pass) {
    const std::string_view t = pass == 0 ? text : std::string_view(upper);
    for (int32_t e = 0; e < count; ++e) {
      const std::size_t start = static_cast<std::size_t>(e) * static_cast<std::size_t>(entrylen);
      if (start >= table.size()) break;
      const std::string_view entry = table.substr(start, static_cast<std::size_t>(entrylen));
      std::size_t significant = entry.find(' ');
      // An entry without blanks, or with a leading one, is compared over its full width.
      if (significant == std::string_view::npos || significant == 0) significant = entry.size();
      // Text shorter than the entry never matches, so abbreviations are not accepted.
      if (significant > t.size()) continue;
      if (t.substr(0, significant) == entry.substr(0, significant)) return e + 1;
    }
  }
  return 0;
}

void G6CHRS() {
  std::array<int32_t, 4> ints{};
  DATCHR(ints, 0, Presentation().chars, 10);
}

// Also drops trailing NULs. The result is a view into the caller's characters, which must outlive
// it; all-blank text gives an empty view.
std::string_view G6TRIM(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return text.substr(0, n);
}

}  // namespace korvel
