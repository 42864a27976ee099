/*
 * Turns a click in the 3-D display into an element name for the dialog. YCXMEM reads the click
 * position from the keys PickX and PickY, SKGHIT finds the id drawn there, and YGMNAM looks that
 * id up as a MEM record. The outcome goes back through two further keys, which are undefined when
 * no name was found.
 */
#include "display/modelpick.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "frame/fields.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "drawing/pick.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {

namespace {

// Trailing blanks do not count: in "AddPck  " e is 5 and the tail starts at 3. With e below 2
// there are fewer than three characters and e - 2 would wrap round.
bool EndsInPick(std::string_view action) {
  std::size_t e = action.find_last_not_of(' ');
  if (e == std::string_view::npos || e < 2) return false;
  const std::string_view tail = action.substr(e - 2, 3);
  return std::toupper(static_cast<unsigned char>(tail[0])) == 'P' &&
         std::toupper(static_cast<unsigned char>(tail[1])) == 'C' &&
         std::toupper(static_cast<unsigned char>(tail[2])) == 'K';
}

void AccessFailed(int status) {
  MSGPUT("YCXMEM Error from Wendix  STATUS:");
  MSGADI(1, status);
  MSGUSE(2);
}

}  // namespace

std::string YGMNAM(int IAREC, char KIND) {
  const std::string blank(8, ' ');
  const YxField memNam = YxResolve("MEM.NAM"), memKey = YxResolve("MEM.KEY");
  // Id 0, carried by elements drawn without a MEM record, ends here as blanks, which YCXMEM treats
  // as a miss.
  if (!memNam.ok || !memKey.ok || IAREC <= 0 || !QBRECX(IAREC, memNam.tab)) return blank;
  if (YxGetInt(memKey, IAREC, -1) < 0) return blank;
  if (KIND == 'B' || KIND == 'C') return blank;
  std::string name(8, ' ');
  int n = 8;
  QBFC1(JGET, memNam.tab, IAREC, memNam.fld, std::span<char>(name), n);
  return name;
}

void YCXMEM(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  if (!EndsInPick(ACTION)) {
    MSGPUT("YCXMEM Action not implemented:");
    MSGADD(1, ACTION);
    MSGUSE(1);
    STATUS = 1;
    return;
  }
  int xs = 0;
  int32_t x = 0, y = 0;
  XSGINT("PickX", x, xs);
  if (xs == 0) XSGINT("PickY", y, xs);
  if (xs != 0) {
    AccessFailed(xs);
    STATUS = 1;
    return;
  }
  int32_t found = 0, id = 0;
  SKGHIT(x, y, 1, found, id);
  std::vector<std::string> values, descs;
  if (found == 1) {
    // YGMNAM reads the current directory, so directory 2 must be selected before the call.
    const ScopedDirectory in(2);
    const std::string name = YGMNAM(id, ' ');
    const std::size_t b = name.find_first_not_of(' ');
    if (b != std::string::npos) {
      descs.push_back("Member: " + name);
      std::string left = name.substr(b);
      left.resize(8, ' ');
      values.push_back(left);
    }
  }
  if (values.empty()) {
    XSPUND("PickHitValue", xs);
    if (xs == 0) XSPUND("PickHitDesc", xs);
  } else {
    // Entries are packed without separators, so each must fill its width exactly: 8 characters a
    // value, 72 a description.
    std::string v, d;
    for (std::size_t i = 0; i < values.size(); ++i) {
      v += values[i];
      std::string t = descs[i];
      t.resize(72, ' ');
      d += t;
    }
    int32_t nput = 0;
    const auto n = static_cast<int32_t>(values.size());
    XSPTVC("PickHitValue", v, n, nput, xs, 8);
    if (xs == 0) XSPTVC("PickHitDesc", d, n, nput, xs, 72);
  }
  // Holds the first failure of either branch, since the second key is skipped after one.
  if (xs != 0) {
    AccessFailed(xs);
    STATUS = 1;
  }
}

void KvRegisterModelPick() { AIRGCB(1, Kind1Routine(YCXMEM), "YCXMEM"); }

}  // namespace korvel
