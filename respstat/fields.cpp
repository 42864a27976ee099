// Field handles kept per routine and directory.
#include "respstat/fields.h"

#include <algorithm>
#include <map>
#include <string>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"

namespace korvel::respstat {
namespace {

// Turns field names into table and field numbers through QBGTID and reuses them while the same
// directory stays current. FindKey then searches a text key through such a handle.
struct Entry {
  int dir = -1;
  std::vector<Fld> fields;
};
struct Caches {
  std::map<std::string, Entry, std::less<>> byRoutine;
};
Caches& State() { return ModuleState<Caches, Lifetime::Model, ResetLayer::Database>::Get(); }

}  // namespace

int CurrentDir() {
  int dir = 0;
  RSCURD(dir);
  return dir;
}

// The reuse test compares only the directory and the number of names, so a routine must pass the
// same list each time. The span points into the cached entry and is invalidated when that routine
// resolves again.
std::span<const Fld> Fields(std::string_view routine, std::initializer_list<std::string_view> names) {
  Entry& e = State().byRoutine[std::string(routine)];
  const int dir = CurrentDir();
  if (e.dir == dir && e.fields.size() == names.size()) return e.fields;
  e.fields.clear();
  // Stays -1 until every name has resolved, so a failed attempt is retried on the next call.
  e.dir = -1;
  for (std::string_view name : names) {
    Fld f;
    int kind = 0, ierr = 0;
    QBGTID(Chars<16>(name).view(), f.tab, f.fld, kind, ierr);
    f.ok = ierr == 0 && f.tab > 0 && f.fld > 0;
    if (!f.ok) {
      e.fields.clear();
      return {};
    }
    e.fields.push_back(f);
  }
  e.dir = dir;
  return e.fields;
}

int FindKey(const Fld& f, std::string_view key, int len) {
  if (!f.ok) return JNOADR;
  Chars<80> padded(key);
  // LEN 0 compares 1 character, LEN 200 compares 80.
  const std::size_t n = static_cast<std::size_t>(std::clamp(len, 1, 80));
  int pos = 0, iarec = JNOADR;
  QBKCH1(f.tab, f.fld, padded.view().substr(0, n), pos, iarec);
  return iarec;
}

bool SameText(std::string_view a, std::string_view b) { return PaddedTrim(a) == PaddedTrim(b); }

}  // namespace korvel::respstat
