// The database library's report numbers, named once (statuses.def lists
// those with a text). A routine sets its int status to the number; the
// internal report call takes the name, so a bare number cannot be reported.
#pragma once

#include <array>

namespace korvel {

enum class QbStatus : int {
#define KORVEL_QB_STATUS(name, number) name = number,
#include "qb/src/statuses.def"
#undef KORVEL_QB_STATUS
  // The set-up of the page area found its first frames elsewhere than at
  // word 1. It has no text of its own: the report reads "Illegal error
  // number = -1", a fatal internal error.
  kAreaSetupFailed = -1,
};

// Every status that has a text, in the order of statuses.def.
inline constexpr std::array kQbTextedStatuses{
#define KORVEL_QB_STATUS(name, number) QbStatus::name,
#include "qb/src/statuses.def"
#undef KORVEL_QB_STATUS
};

// The number a routine stores in its status.
constexpr int QbCode(QbStatus status) { return static_cast<int>(status); }

// The one way from a number to a status: a code that another routine has
// set in its status and the caller reports or passes on as it is.
constexpr QbStatus QbStatusFromCode(int code) { return static_cast<QbStatus>(code); }

}  // namespace korvel
