// The model check of the main program's command callbacks.
#include "session/modelcheck.h"

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "frame/superelements.h"
#include "qb/src/checks.h"
#include "qb/src/qbint.h"
#include "modeldir/records.h"
#include "respstat/dirs.h"
#include "session/kvsession.h"

namespace korvel {
namespace {

// True when directory 2 is open on the file that holds the common data
// (directory 1): the model part of the model file.
bool SuperelementDirectoryOpen() {
  if (!qb::Initialised()) return false;
  int commonUnit = 0, modelUnit = 0;
  for (int slot = 1; slot <= qb::Slots(); ++slot) {
    int unit = 0, dir = 0;
    Chars<80> text;
    QBTABQ(slot, unit, dir, text.span());
    if (unit == 0) continue;
    if (dir == 1) commonUnit = unit;
    if (dir == 2) modelUnit = unit;
  }
  return modelUnit != 0 && modelUnit == commonUnit;
}

}  // namespace

bool KvModelDirectoryOpen() { return SuperelementDirectoryOpen(); }

void KvSelectModelDirectory() {
  if (!SuperelementDirectoryOpen()) return;
  int current = 0, ierr = 0;
  RSCURD(current);
  if (current >= kRsFirstBodyDirectory) RSSELD(kRsFatigueFirstDirectory, ierr);
}

void KvNoModelWarning() {
  MSGPUT("WARNING - The database containing the VKB file");
  MSGPUT("data has not been opened. Use commands");
  MSGPUT("FILE OPEN and FILE TRANSFER to read .VKB file.");
  MSGUSE(2);
}

void KvModelCheck(int& STATUS) {
  STATUS = 0;
  KvSelectModelDirectory();
  int saved = 0;
  RSCURD(saved);
  if (!SuperelementDirectoryOpen()) {
    KvNoModelWarning();
    STATUS = 1;
    return;
  }
  int ierr = 0;
  RSSELD(2, ierr);
  YXNSUP(STATUS);
  RSSELD(saved, ierr);
}

}  // namespace korvel
