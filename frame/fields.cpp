// Field handles and key lookups of the frame-structure module.
#include "frame/fields.h"

#include <algorithm>
#include <cstdint>

#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"

namespace korvel {

// Resolving succeeds only when the status is zero and both numbers are positive; ok is what the
// other functions test before passing tab and fld on.
YxField YxResolve(std::string_view name) {
  YxField h;
  int kind = 0, ierr = 0;
  QBGTID(name, h.tab, h.fld, kind, ierr);
  h.ok = ierr == 0 && h.tab > 0 && h.fld > 0;
  return h;
}

int YxFindKey(const YxField& f, std::string_view key, int len) {
  if (!f.ok) return JNOADR;
  Chars<16> padded(key);
  // Only the first n characters of the padded key are passed: a LEN of 8 gives 8 of the 16, and
  // the clamp keeps n within the buffer.
  const std::size_t n = static_cast<std::size_t>(std::clamp(len, 1, 16));
  int pos = 0, iarec = JNOADR;
  QBKCH1(f.tab, f.fld, padded.view().substr(0, n), pos, iarec);
  return iarec;
}

void YxPutInt(const YxField& f, int iarec, int value) {
  if (!f.ok) return;
  int32_t v = value;
  QBFI1(JPUT, f.tab, iarec, f.fld, v);
}

int YxGetInt(const YxField& f, int iarec, int fallback) {
  if (!f.ok) return fallback;
  int32_t v = 0;
  QBFI1(JGET, f.tab, iarec, f.fld, v);
  return v;
}

}  // namespace korvel
