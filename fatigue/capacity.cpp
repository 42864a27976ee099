#include "fatigue/capacity.h"

#include "foundation/messages/msg.h"

namespace korvel {

void KVRCAP(std::string_view, int& STATUS) {
  MSGPUT("The database capacity check (KVRCAP) is not available in this version of the program.");
  MSGUSE(2);
  STATUS = 1;
}

// Progress lines are a report only; until they are built nothing is shown.
void KVPTIM(int, int, int) {}

}  // namespace korvel
