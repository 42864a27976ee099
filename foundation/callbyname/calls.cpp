// Calls by name from the computational code and their last-call status.
#include <new>

#include "foundation/callbyname/callbyname.h"
#include "foundation/callbyname/registry_internal.h"

namespace korvel {

using callbyname_detail::FindPadded;
using callbyname_detail::Registry;

namespace {

// Runs a kind-2 function on a heap copy of TEXT without its trailing blanks
// and writes the copy, as the function left it, back into TEXT. Returns the
// call's status: 0 done, -99 when the copy cannot be made.
template <typename Call>
int CallWithCopy(std::span<char> TEXT, Call call) {
  try {
    std::optional<std::string> copy = PadToStr(std::string_view(TEXT.data(), TEXT.size()));
    if (!copy) return -99;
    call(*copy);
    StrToPad(*copy, TEXT);
  } catch (const std::bad_alloc&) {
    return -99;
  }
  return 0;
}

int CallTextArg(const RoutineEntry& entry, std::span<char> TEXT, int& ARG) {
  if (entry.kind == kComputationalRoutine) {
    if (const auto* routine = std::get_if<Kind1TextArgRoutine>(&entry.function)) {
      (*routine)(TEXT, ARG);
      return 0;
    }
    if (const auto* routine = std::get_if<Kind1Routine>(&entry.function)) {
      (*routine)(std::string_view(TEXT.data(), TEXT.size()), ARG);
      return 0;
    }
    return 1;
  }
  if (entry.kind == kInterfaceFunction) {
    if (const auto* routine = std::get_if<Kind2TextArgRoutine>(&entry.function))
      return CallWithCopy(TEXT, [&](std::string& copy) { (*routine)(copy, &ARG); });
    if (const auto* routine = std::get_if<Kind2Routine>(&entry.function))
      return CallWithCopy(TEXT, [&](std::string& copy) { (*routine)(copy.c_str(), &ARG); });
    return 1;
  }
  return 1;
}

int CallText(const RoutineEntry& entry, std::span<char> TEXT) {
  if (entry.kind == kComputationalRoutine) {
    const auto* routine = std::get_if<Kind1TextRoutine>(&entry.function);
    if (routine == nullptr) return 1;
    (*routine)(TEXT);
    return 0;
  }
  if (entry.kind == kInterfaceFunction) {
    const auto* routine = std::get_if<Kind2TextRoutine>(&entry.function);
    if (routine == nullptr) return 1;
    return CallWithCopy(TEXT, [&](std::string& copy) { (*routine)(copy); });
  }
  return 1;
}

}  // namespace

void RTNCTA(std::string_view NAME, std::span<char> TEXT, int& ARG) {
  int& status = Registry().lastCallStatus;
  if (const RoutineEntry* entry = FindPadded(NAME, status)) status = CallTextArg(*entry, TEXT, ARG);
}

void RTNCTX(std::string_view NAME, std::span<char> TEXT) {
  int& status = Registry().lastCallStatus;
  if (const RoutineEntry* entry = FindPadded(NAME, status)) status = CallText(*entry, TEXT);
}

void RTNSTA(int MODE, int& STATUS) {
  if (MODE == 1) STATUS = Registry().lastCallStatus;
  if (MODE == 2) Registry().lastCallStatus = STATUS;
}

}  // namespace korvel
