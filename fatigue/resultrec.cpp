#include "fatigue/resultrec.h"

#include <string>

#include "foundation/messages/msg.h"

namespace korvel {
namespace {
int NotBuilt(std::string_view routine) {
  MSGPUT("The result records of a fatigue run");
  MSGADD(1, std::string("(") + std::string(routine) + ")");
  MSGADD(1, "are not available in this version of the program.");
  MSGUSE(2);
  return 1;
}
}  // namespace

void KVDSPG(std::string_view, int& ISTAT) { ISTAT = NotBuilt("KVDSPG"); }
void KVDSPD(std::string_view, int& ISTAT) { ISTAT = NotBuilt("KVDSPD"); }
void KVMEMG(int, int& NPOS, int& ITYP, std::span<int32_t>) {
  NPOS = ITYP = 0;
  NotBuilt("KVMEMG");
}
void KVMNAM(int, Chars<8>& NAME) {
  NAME = Chars<8>();
  NotBuilt("KVMNAM");
}
void KVRESG(int, int& ICAL, int& ICPX, int& IRS, Chars<8>& NAME, int& ISTAT) {
  ICAL = ICPX = IRS = 0;
  NAME = Chars<8>();
  ISTAT = NotBuilt("KVRESG");
}

}  // namespace korvel
