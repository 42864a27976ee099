// The model check of the main program's command callbacks.
#include "session/modelcheck.h"

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "frame/superelements.h"
#include "qb/src/checks.h"
#include "qb/src/qbint.h"
#include "session/base/records.h"
#include "session/kvsession.h"

namespace korvel {
namespace {

// True when some directory slot holds directory 2 of the model file.
bool SuperelementDirectoryOpen() {
  const KvSessionState& s = KvSession();
  if (!s.modelOpen || !qb::Initialised()) return false;
  for (int slot = 1; slot <= qb::Slots(); ++slot) {
    int unit = 0, dir = 0;
    Chars<80> text;
    QBTABQ(slot, unit, dir, text.span());
    if (dir == 2 && unit == s.dbUnit) return true;
  }
  return false;
}

}  // namespace

void KvModelCheck(int& STATUS) {
  STATUS = 0;
  int saved = 0;
  RSCURD(saved);
  if (!SuperelementDirectoryOpen()) {
    MSGPUT("WARNING - The database containing the VKB file");
    MSGADD(1, "data has not been opened. Use commands");
    MSGADD(1, "FILE OPEN and FILE TRANSFER to read .VKB file.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  int ierr = 0;
  RSSELD(2, ierr);
  YXNSUP(STATUS);
  RSSELD(saved, ierr);
}

}  // namespace korvel
