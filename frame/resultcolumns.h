// The column definitions of a run's check-result table: one record of the
// table CTB per run, built from the run's code of practice and check type.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// One column of a set: name (at most 9 characters), print format code ("F",
// "E", "A" or "I"), 1 when the column belongs to the summary, description.
struct CtbColumn {
  const char* name;
  char format;
  int sum;
  const char* text;
};

// One column set. HEADING null for the fatigue methods, whose first heading
// line is the 16-character method word and " fatigue check results".
struct CtbSet {
  const char* code;
  const char* type;
  const char* heading;
  int perLine;
  std::span<const CtbColumn> columns;
};

// The set of CODE and TYPE (blank-padded, exact case); null when there is
// none. KNOWNCODE tells whether CODE is a code of practice with sets.
const CtbSet* FindCtbSet(std::string_view code, std::string_view type, bool& knownCode);

// Every set, in the order of the codes.
std::span<const CtbSet> CtbSets();

// Builds and stores the CTB record of run NAM (8 characters) for code of
// practice COD and check type TYP (16 each). ISTAT in: the status of the
// RUN record's creation; out: -1 when the code has no set for the type or
// no record could be made (then a three-line message), else as the record
// creation left it. A code that is not listed stores nothing and says
// nothing.
void YXPCTB(std::string_view NAM, std::string_view COD, std::string_view TYP, int& ISTAT);

}  // namespace korvel
