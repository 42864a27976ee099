// Calls by name: one registry of named routines, the calls into it from the
// interface code and from the computational code, module version texts, and
// conversions between blank-padded and heap texts.
//
// A routine is registered with a calling kind. The kind decides how its name
// is matched and how a text reaches it:
//   kind 1, computational routine: blank-padded texts; the name also matches
//           ignoring ASCII case on its first 95 characters;
//   kind 2, interface function: NUL-terminated texts; the name matches exactly.
// C++ routines of different shapes cannot share one pointer type, so the
// registry keeps each routine as a RoutineAddress, a variant of the shapes
// below. A call finds the routine by name and runs it only when its shape
// suits the kind and the call (a mismatch is treated as an unknown routine).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/text/str.h"

namespace korvel {

// ---------------------------------------------------------------------------
// Routine shapes

// Callback of the computational code: routine(ACTION, STATUS).
using Kind1Routine = void (*)(std::string_view action, int& status);
// Interface function: function(action, status).
using Kind2Routine = void (*)(const char* action, int* status);
// Computational routine that may change its text, called with a text and an
// integer argument (the shape RTNCTA calls) ...
using Kind1TextArgRoutine = void (*)(std::span<char> text, int& arg);
// ... or with the text alone (RTNCTX).
using Kind1TextRoutine = void (*)(std::span<char> text);
// Interface functions that may change their text; RTNCTA and RTNCTX hand them
// a copy and write it back into the caller's area afterwards.
using Kind2TextArgRoutine = void (*)(std::string& text, int* arg);
using Kind2TextRoutine = void (*)(std::string& text);
// Version routine of a module: fills name (20), description (255),
// version (20), two spare texts (20, 100) and date (20), blank-padded to the
// sizes it is given.
using VersionRoutine = void (*)(std::span<char> name, std::span<char> description, std::span<char> version,
                                std::span<char> spare1, std::span<char> spare2, std::span<char> date);

// A registered routine of any shape; std::monostate for none.
using RoutineAddress = std::variant<std::monostate, Kind1Routine, Kind2Routine, Kind1TextArgRoutine, Kind1TextRoutine,
                                    Kind2TextArgRoutine, Kind2TextRoutine, VersionRoutine>;

// The calling kind. Other values may be registered; calls then do nothing.
enum RoutineKind : int32_t {
  kComputationalRoutine = 1,
  kInterfaceFunction = 2,
};

// Number of leading characters compared when kind-1 names are matched.
inline constexpr std::size_t kRoutineNameMatchLength = 95;

// One registered name. Entries stay in registration order and are never
// removed; the name is the one first registered.
struct RoutineEntry {
  std::string name;
  int32_t kind = 0;
  RoutineAddress function;
};

// ---------------------------------------------------------------------------
// Registry (interface code)

// Registers function under name with the calling kind. A name that matches an
// entry already registered (see RtnFindEntry) replaces that entry's function
// and kind and keeps its place and name; any other is appended. Returns 0
// when added or replaced, 1 for an absent or empty name, -99 when memory runs
// out (nothing is added then).
int RtnRegister(RoutineAddress function, StrArg name, int32_t kind);
// The first entry in registration order whose name equals name exactly, or,
// for a kind-1 entry, whose first 95 characters equal those of name ignoring
// ASCII case. Null for an absent name or when none matches. The entry stays
// valid until ResetCallByNameState.
const RoutineEntry* RtnFindEntry(StrArg name);
// The function registered under name; std::monostate when none.
RoutineAddress RtnGetAddress(StrArg name);
// Kind of the first entry holding function; 0 when none.
int32_t RtnGetKind(const RoutineAddress& function);
// Calls function with text and argument by the kind of the first entry that
// holds it: kind 2 as function(text, argument); kind 1 as
// function(text, *argument), a one-blank text standing for an absent one and
// a scratch integer for an absent argument. Returns 0 when called, 1 for no
// function, an unregistered one, another kind, or a shape that is not
// Kind1Routine or Kind2Routine. The routine's own result is not passed on.
int RtnCallAddress(const RoutineAddress& function, const char* text, int* argument);
// RtnCallAddress of the function registered under name; 1 when none is.
int RtnCallByName(StrArg name, const char* text, int* argument);
// The version text of the version routine registered under name, chosen by
// the first letter of word (as GETVRS), without trailing blanks; none when
// name or word is absent or name is not a registered version routine.
std::optional<std::string> RtnGetVersionText(StrArg name, StrArg word);

// The registered names in registration order.
std::vector<std::string> RtnNames();

// Empties the registry and clears the last-call status; for tests.
void ResetCallByNameState();

// ---------------------------------------------------------------------------
// Calls by name from the computational code

// Calls the routine registered as NAME (blank-padded) with TEXT and ARG.
// Kind 1 (Kind1TextArgRoutine, or Kind1Routine with TEXT read-only) gets the
// caller's area as it is. Kind 2 (Kind2TextArgRoutine, or Kind2Routine) gets a
// copy of TEXT without trailing blanks, which is written back into TEXT
// afterwards, blank-padded and cut at TEXT's size. The last-call status
// becomes 0 when called, 1 for an unknown name, kind or shape, -99 when the
// copy cannot be made.
void RTNCTA(std::string_view NAME, std::span<char> TEXT, int& ARG);
// The same with TEXT alone (Kind1TextRoutine, Kind2TextRoutine).
void RTNCTX(std::string_view NAME, std::span<char> TEXT);
// MODE 1 returns the last-call status in STATUS, MODE 2 sets it from STATUS,
// other modes do nothing.
void RTNSTA(int MODE, int& STATUS);
// All six version texts of the version routine registered as NAME, each
// blank-padded to its area; all blank and last-call status 1 when NAME is not
// a registered version routine, else status 0.
void RTNVRS(std::string_view NAME, std::span<char> P, std::span<char> S, std::span<char> V, std::span<char> I,
            std::span<char> R, std::span<char> D);
// One version text of the routine registered as NAME, chosen by the first
// character of LETTER: "P" name, "S" description, "V" version, "I" and "R"
// spare texts, "D" date (upper case only); any other gives "Error in GETVRS".
// The text is blank-padded or cut to TEXT's size.
void GETVRS(std::string_view NAME, std::string_view LETTER, std::span<char> TEXT);

// This module's version routine: "BINDOR", " ", "1.3-04", " ", " ",
// "13-APR-2011".
void VERSION_18(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
                std::span<char> spare2, std::span<char> date);

// ---------------------------------------------------------------------------
// Conversions between blank-padded and heap texts

// PadToStr, the padded-to-heap direction, is in foundation/text/str.h.
// Fills area with blanks and copies str into it; returns 1 when str had more
// characters than the area (and was cut), else 0. An absent str leaves the
// area blank.
int StrToPad(StrArg str, std::span<char> area);
// Converts N blank-padded texts of len characters each, stored one after the
// other in array, with PadToStr. None for N or len below 1, an array shorter
// than N * len, or when memory runs out.
std::optional<StrVec> PadVecToStrVec(int N, std::string_view array, int len);
// StrToPad of the first N texts of vec (missing ones blank) into the N areas
// of len characters each of array; returns how many were cut (0 for N below
// 1). Areas that do not fit in array are skipped.
int StrVecToPad(int N, std::span<const std::string> vec, int len, std::span<char> array);
// Ends the area at n with a NUL and turns the white space before it into NULs
// (n is clamped so that the NUL stays inside the area).
void PadStrTrim(std::span<char> area, std::size_t n);

// ---------------------------------------------------------------------------
// Call adapters. Blank-padded texts carry their sizes in std::string_view and
// std::span, so no lengths need moving behind the other arguments: each
// adapter calls function with its arguments in the order given.

template <typename F, typename A, typename B>
void PadCall2(F function, A&& a, B&& b) {
  function(static_cast<A&&>(a), static_cast<B&&>(b));
}
template <typename F, typename A, typename B, typename C>
void PadCall3(F function, A&& a, B&& b, C&& c) {
  function(static_cast<A&&>(a), static_cast<B&&>(b), static_cast<C&&>(c));
}
template <typename F, typename Text, typename Arg>
void PadCallTextArg(F function, Text&& text, Arg&& argument) {
  function(static_cast<Text&&>(text), static_cast<Arg&&>(argument));
}
template <typename F, typename T1, typename T2, typename P1, typename P2>
void PadCall2Text2Ptr(F function, T1&& text1, T2&& text2, P1&& pointer1, P2&& pointer2) {
  function(static_cast<T1&&>(text1), static_cast<T2&&>(text2), static_cast<P1&&>(pointer1),
           static_cast<P2&&>(pointer2));
}
template <typename F, typename T1, typename T2, typename T3>
void PadCall3Text(F function, T1&& text1, T2&& text2, T3&& text3) {
  function(static_cast<T1&&>(text1), static_cast<T2&&>(text2), static_cast<T3&&>(text3));
}

}  // namespace korvel
