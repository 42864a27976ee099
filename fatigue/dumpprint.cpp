#include "fatigue/dumpprint.h"

#include "foundation/messages/msg.h"

namespace korvel {

void KVDMPR(std::string_view, int, int& ISTAT) {
  MSGPUT("The dump print of fatigue results (KVDMPR) is not available in this version of the program.");
  MSGUSE(2);
  ISTAT = 1;
}

void KVPDMP(int& ISTAT) {
  MSGPUT("The dump print of stored fatigue results (KVPDMP) is not available in this version of the program.");
  MSGUSE(2);
  ISTAT = 1;
}

}  // namespace korvel
