// Module version texts: the calls of registered version routines and this
// module's own version routine.
#include <array>

#include "foundation/callbyname/callbyname.h"
#include "foundation/callbyname/registry_internal.h"
#include "foundation/text/chars.h"

namespace korvel {

using callbyname_detail::FindPadded;
using callbyname_detail::Registry;

void RTNVRS(std::string_view NAME, std::span<char> P, std::span<char> S, std::span<char> V, std::span<char> I,
            std::span<char> R, std::span<char> D) {
  int& status = Registry().lastCallStatus;
  const RoutineEntry* entry = FindPadded(NAME, status);
  const auto* routine = entry != nullptr ? std::get_if<VersionRoutine>(&entry->function) : nullptr;
  if (routine == nullptr) {
    // A name registered with another shape cannot be asked for version texts.
    for (std::span<char> area : {P, S, V, I, R, D}) PadInto(area, "");
    status = 1;
    return;
  }
  (*routine)(P, S, V, I, R, D);
  status = 0;
}

void GETVRS(std::string_view NAME, std::string_view LETTER, std::span<char> TEXT) {
  Chars<20> p, v, i, d;
  Chars<255> s;
  Chars<100> r;
  RTNVRS(NAME, p, s, v, i, r, d);
  const char letter = LETTER.empty() ? ' ' : LETTER.front();
  std::string_view chosen = "Error in GETVRS";
  switch (letter) {
    case 'P': chosen = p.view(); break;
    case 'S': chosen = s.view(); break;
    case 'V': chosen = v.view(); break;
    case 'I': chosen = i.view(); break;
    case 'R': chosen = r.view(); break;
    case 'D': chosen = d.view(); break;
    default: break;
  }
  PadInto(TEXT, chosen);
}

std::optional<std::string> RtnGetVersionText(StrArg name, StrArg word) {
  if (name.is_null() || word.is_null()) return std::nullopt;
  const RoutineEntry* entry = RtnFindEntry(name);
  if (entry == nullptr || !std::holds_alternative<VersionRoutine>(entry->function)) return std::nullopt;
  Chars<255> text;
  GETVRS(name.view(), word.view(), text);
  return PadToStr(text.view());
}

void VERSION_18(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
                std::span<char> spare2, std::span<char> date) {
  PadInto(name, "BINDOR");
  PadInto(description, " ");
  PadInto(version, "1.3-04");
  PadInto(spare1, " ");
  PadInto(spare2, " ");
  PadInto(date, "13-APR-2011");
}

}  // namespace korvel
