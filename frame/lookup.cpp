// Record lookup by group and name, and member segments at positions.
#include "frame/lookup.h"

#include <array>
#include <cmath>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "modeldir/records.h"

namespace korvel {
namespace {

// The record whose character key FIELD equals NAME in the current
// directory; -1 when the table is not defined here or holds no such name.
int FindByKey(std::string_view field, std::string_view NAME) {
  // The field is resolved anew on each call, so the same function serves the current directory
  // and, after YGCADR has switched, directory 1.
  int idtab = 0, idfld = 0, kind = 0, ierr = 0;
  QBGTID(field, idtab, idfld, kind, ierr);
  if (ierr != 0 || idtab < 1 || idfld < 1) return JNOADR;
  const Chars<80> key(NAME);
  int pos = 0, iarec = JNOADR;
  QBKCH1(idtab, idfld, key.view(), pos, iarec);
  return iarec;
}

// A field that cannot be resolved counts as visible, and only the exact value 1 hides a record.
bool Hidden(std::string_view field, int iarec) {
  int idtab = 0, idfld = 0, kind = 0, ierr = 0;
  QBGTID(field, idtab, idfld, kind, ierr);
  if (ierr != 0 || idtab < 1 || idfld < 1) return false;
  int32_t vis = 0;
  QBFI1(JGET, idtab, iarec, idfld, vis);
  return vis == 1;
}

// Since this does not return, YGCADR may use its group pointer after the null test without another
// check.
[[noreturn]] void WrongGroup(std::string_view GROUP) {
  MSGPUT("Programming error. Sorry!");
  MSGPUT("Routine YGCADR with a $$$ argument.");
  MSGCHR(GROUP);
  MSGPUT("Program deliberately crashed for traceback");
  MSGPUT("Please contact your VANTO representative");
  MSGUSE(0);
  MSGSYS("YGCADR");
}

}  // namespace

void YGCADR(std::string_view GROUP, std::string_view NAME, int& DIRID, int& IAREC, int& FLAG) {
  struct Group {
    std::string_view group, key, visibility;
    bool here, common;
  };
  // The flag here allows the search in the current directory, common the one in directory 1. An
  // empty visibility name means records of that group are never reported as hidden.
  static constexpr std::array<Group, 5> kGroups{{
      {"MEM", "MEM.NAM", "", true, false},
      {"SEC", "SEC.NAM", "SEC.VIS", true, true},
      {"JNT", "JNT.NAM", "", true, false},
      {"MAT", "MAT.NAM", "MAT.VIS", true, true},
      {"SNC", "SNC.NAM", "", false, true},
  }};
  // Only the first three characters count, so "SEC" and "SECTION" choose the same group, while a
  // shorter word matches none.
  const std::string_view word = GROUP.substr(0, std::min<std::size_t>(GROUP.size(), 3));
  const Group* g = nullptr;
  for (const Group& candidate : kGroups) {
    if (candidate.group == word) g = &candidate;
  }
  if (g == nullptr) WrongGroup(GROUP);
  int saved = 0;
  RSCURD(saved);
  FLAG = 0;
  DIRID = saved;
  IAREC = g->here ? FindByKey(g->key, NAME) : JNOADR;
  bool moved = false;
  if (IAREC == JNOADR) {
    if (!g->common) {
      FLAG = -2;
      return;
    }
    int ierr = 0;
    RSSELD(1, ierr);
    moved = true;
    if (ierr == 0) IAREC = FindByKey(g->key, NAME);
    // DIRID still holds the starting directory here, and that directory is selected again before
    // leaving.
    if (ierr != 0 || IAREC == JNOADR) {
      IAREC = JNOADR;
      FLAG = -2;
      RSSELD(saved, ierr);
      return;
    }
    DIRID = 1;
    FLAG = 1;
  }
  // The visibility field must be read while the directory holding the record is still selected.
  // Hidden replaces the 0 or 1 in FLAG, so DIRID alone then tells where the record is: a hidden
  // common section gives DIRID 1 and FLAG -1.
  if (!g->visibility.empty() && Hidden(g->visibility, IAREC)) FLAG = -1;
  if (moved) {
    int ierr = 0;
    RSSELD(saved, ierr);
  }
}

void GTMLEN(int IAREC, int N, std::span<const float> FRAC, std::span<int32_t> ISEG) {
  int idtab = 0, idfld = 0, kind = 0, ierr = 0;
  QBGTID("MEM.LEN", idtab, idfld, kind, ierr);
  if (ierr != 0 || idtab < 1) return;
  std::array<float, 150> len{};
  int nseg = 0;
  QBFRA1(JGET, idtab, IAREC, idfld, len, 150, nseg);
  float total = 0.0f;
  for (int i = 0; i < nseg; ++i) total += std::fabs(len[i]);
  const int n = std::min({N, static_cast<int>(FRAC.size()), static_cast<int>(ISEG.size())});
  for (int k = 0; k < n; ++k) {
    const float f = FRAC[k];
    if (std::fabs(f) < 0.0001f) {
      ISEG[k] = 1;
      continue;
    }
    if (std::fabs(f - 1.0f) < 0.0001f) {
      ISEG[k] = nseg;
      continue;
    }
    // With lengths 2, 3 and 5 the total is 10. A fraction of 0.5 gives d = 5, and the sums 2 and 5
    // lead to segment 2: a position on a boundary belongs to the segment that ends there.
    const float d = f * total;
    float sum = 0.0f;
    for (int i = 0; i < nseg; ++i) {
      sum += std::fabs(len[i]);
      if (d <= sum) {
        ISEG[k] = i + 1;
        break;
      }
    }
  }
}

}  // namespace korvel
