// Values by Ident: the interface's typed access to the data buffer "Wendix",
// where every dialog item keeps its value under its Ident (compared exactly).
// Beside an Ident live its undefined mark ("WxUndefined_" + Ident, INT 0: known
// but without value) and its validation mark ("WxValidate_" + Ident, set by
// the application). Also: the lists through which a callback sets and clears
// application flags and states, conversion of values to and from texts by
// field type, and the version information fields.
//
// Every function starts by clearing the message module's status, so that the
// status it returns describes its own work only, and ends with WxAiStatus:
//   0 success, 1 key not found, -2 wrong type, -3 index out of range or vector
//   cut, -4 text cut, -5 vector texts cut, -7 illegal field type, -10 missing
//   argument, -11 text not acceptable for the field type, -90 any other status
//   of the message module, -99 out of memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "foundation/text/str.h"

namespace korvel {

// Field types of items and values.
enum WxFieldType : int32_t {
  kWxInteger = 1,
  kWxReal = 2,
  kWxDouble = 3,
  kWxName = 4,
  kWxFilename = 5,
  kWxDirname = 6,
  kWxText = 7,
};

inline constexpr const char* kWxInterfaceBuffer = "Wendix";

// ---- Status and marks ----------------------------------------------------

// Selects "Wendix", creating it (case flag 1) when missing.
void WxAiSelect();
// Clears the message module's status and selects "Wendix": the start of
// every value and XS operation.
void WxAiBegin();
// Translates the message module's status and issues or discards the pending
// message by the XS print switch.
int WxAiStatus();
int WxAiIsPresent(StrArg ident);
int WxAiDelete(StrArg ident);
// WxAiDelete of each ident in turn, the status made once at the end as the
// last delete would leave it.
void WxAiDeleteAll(std::span<const char* const> idents);
// False when WxAiIsPresent is 0 for every ident (one look at the buffer);
// true when any of them may be present.
bool WxAiAnyPresent(std::span<const char* const> idents);
// The type name of the value, "UND" when only the undefined mark exists,
// none when absent.
std::optional<std::string> WxAiGetType(StrArg ident);
// Whether WxAiGetType(ident) is "INT", asked without making the type's name.
bool WxAiHoldsInt(StrArg ident);
void WxAiPutUndefined(StrArg ident);
void WxAiClearUndefined(StrArg ident);
void WxAiPutValidate(StrArg ident, int32_t value);
// The validation mark; -1 when the Ident is present without a mark; else 0.
int32_t WxAiGetValidate(StrArg ident);

// ---- Typed access ------------------------------------------------------------

int WxAiGetInt(StrArg ident, int32_t& value);
int WxAiPutInt(StrArg ident, int32_t value);
int WxAiGetLog(StrArg ident, int32_t& value);
int WxAiPutLog(StrArg ident, int32_t value);
int WxAiGetRea(StrArg ident, float& value);
int WxAiPutRea(StrArg ident, float value);
int WxAiGetDbl(StrArg ident, double& value);
int WxAiPutDbl(StrArg ident, double value);
int WxAiGetTxt(StrArg ident, std::optional<std::string>& value);
int WxAiPutTxt(StrArg ident, StrArg value);
int WxAiGetIvc(StrArg ident, std::vector<int32_t>& values);
int WxAiPutIvc(StrArg ident, std::span<const int32_t> values);
int WxAiGetRvc(StrArg ident, std::vector<float>& values);
int WxAiPutRvc(StrArg ident, std::span<const float> values);
int WxAiGetDvc(StrArg ident, std::vector<double>& values);
int WxAiPutDvc(StrArg ident, std::span<const double> values);
int WxAiGetTvc(StrArg ident, StrVec& values);
int WxAiPutTvc(StrArg ident, std::span<const std::string> values);

// ---- Text conversions by field type ---------------------------------------

std::optional<std::string> WxAiGetValAsText(StrArg ident, int32_t fieldType, int& status);
// The values as texts; an element that is blank for a text kind is empty
// (absent).
StrVec WxAiGetVecAsText(StrArg ident, int32_t fieldType, int& status);
int WxAiPutValFromText(StrArg ident, int32_t fieldType, StrArg text);
int WxAiPutVecFromText(StrArg ident, int32_t fieldType, std::span<const std::string> texts);

// ---- Application flags and states ---------------------------------------------

void WxAiSetAppFlag(StrArg name);
void WxAiClrAppFlag(StrArg name);
void WxAiSetAppState(StrArg name);
void WxAiClrAppState(StrArg name);

// ---- Version information ------------------------------------------------------

// Stores the version texts of a module ("Module", "Subtitle", "Version ID",
// "Version Date", "Impl Update"); index 0 (the program) also stores the access
// time, the host facts and the user name.
void WxAiPutVersionInfo(int index, VersionRoutine routine);

}  // namespace korvel
