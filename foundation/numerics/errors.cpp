// Error package: the pending error, the recovery switch and the last saved
// message, with the reports of SETERR.
#include "foundation/numerics/errors.h"
#include "foundation/state/module_state.h"

#include <string>

#include "foundation/messages/hooks.h"
#include "foundation/numerics/errors_internal.h"
#include "foundation/numerics/machine.h"
#include "foundation/text/chars.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"

namespace korvel {

namespace {

constexpr int32_t kRecoverOff = 2;

struct ErrorPackageState {
  int32_t LERROR = 0;            // pending error number, 0 for none
  int32_t LRECOV = kRecoverOff;  // 1 recover, 2 do not; nothing sets 1
  Chars<72> message;             // last saved message
  int32_t number = 0;            // its error number
};

ErrorPackageState& State() { return ModuleState<ErrorPackageState, Lifetime::Program, ResetLayer::Foundation>::Get(); }

// Iw edit of a Fortran formatted write: right-justified, "*" fill on overflow.
std::string IntegerField(int32_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() > width) return std::string(width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

void WriteRecord(std::string_view record) { numerics_detail::WriteErrorRecord(record); }

// The six records that introduce a report of SETERR about its own call.
void WriteSelfReport(std::string_view first, std::string_view follows) {
  WriteRecord(first);
  WriteRecord("");
  WriteRecord(follows);
  WriteRecord("");
  WriteRecord("");
  WriteRecord("");
}

}  // namespace

namespace numerics_detail {

// The error unit is I1MACH(4); a failed write has nowhere to be reported.
void WriteErrorRecord(std::string_view record) { UnitWriteLine(I1MACH(4), record); }

// As every fatal stop of the program: the session's wind-up (which saves the
// model file), the walkback, exit code 1.
void FatalEnd() {
  WINDUP();
  WALK();
  PRGEXI(1);
}

}  // namespace numerics_detail

int32_t I8SAVE(int ISW, int32_t IVALUE, bool SET) {
  ErrorPackageState& s = State();
  int32_t* item = ISW == 1 ? &s.LERROR : ISW == 2 ? &s.LRECOV : nullptr;
  if (item == nullptr) return 0;
  const int32_t old = *item;
  if (SET) *item = IVALUE;
  return old;
}

void E9RINT(std::string_view MESSG, int NW, int NERR, bool SAVE) {
  ErrorPackageState& s = State();
  if (SAVE) {
    s.number = NERR;
    s.message = MESSG;
    return;
  }
  if (I8SAVE(1, 0, false) == 0) return;
  WriteRecord(" ERROR " + IntegerField(s.number, 4) + " IN ");
  WriteRecord("+" + std::string(14, ' ') + std::string(s.message.view()));
}

void EPRINT() { E9RINT(" ", 1, 0, false); }

void ERROFF() { I8SAVE(1, 0, true); }

// A numerical error used to end the process with exit code 0 and without the
// wind-up, so the model file was not saved and a caller saw success. It now
// ends as every other fatal stop does.
void ERSTOP() { numerics_detail::FatalEnd(); }

void SETERR(std::string_view MESSG, int NMESSG, int NERR, int IOPT) {
  if (NMESSG < 1) {
    WriteRecord("ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE.");
    ERSTOP();
  }
  if (NERR == 0) {
    WriteSelfReport("ERROR    2 IN SETERR - CANNOT HAVE NERR=0", " THE CURRENT ERROR MESSAGE FOLLOWS");
    E9RINT(MESSG, NMESSG, NERR, true);
    I8SAVE(1, 1, true);
    EPRINT();
    ERSTOP();
  }
  const int32_t previous = I8SAVE(1, NERR, true);
  if (previous != 0) {
    WriteSelfReport("ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.",
                    " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW.");
    EPRINT();
    E9RINT(MESSG, NMESSG, NERR, true);
    EPRINT();
    ERSTOP();
  }
  E9RINT(MESSG, NMESSG, NERR, true);
  if (IOPT != 1 && IOPT != 2) {
    WriteSelfReport("ERROR    4 IN SETERR - BAD VALUE FOR IOPT", " THE CURRENT ERROR MESSAGE FOLLOWS");
    EPRINT();
    ERSTOP();
  }
  if (IOPT == 1 && I8SAVE(2, 0, false) == 1) return;
  EPRINT();
  ERSTOP();
}

void ResetErrorPackageState() { ModuleState<ErrorPackageState, Lifetime::Program, ResetLayer::Foundation>::Reset(); }

}  // namespace korvel
