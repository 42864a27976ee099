// Status record, usage-error report and fatal stop of the message module.
#include "foundation/messages/msg.h"

#include <cstdio>
#include <string>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg_state.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"

namespace korvel {
namespace msg {
// Keeps one status record in the shared MessageState and turns it, on request, into message text
// or into a severity for MSGUSE. Setting a status overwrites the previous one, and using it clears
// the record, so a status is consumed once. A non-zero trace value also makes status and trace
// calls write to the message buffer. Usage errors bypass that buffer and go straight to the output
// unit, while system errors send it out first; both can end the process through WINDUP, WALK and
// PRGEXI.
void SendLines(const std::string& first_prefix);
}  // namespace msg

using namespace msg;

namespace {

bool IsBlank(std::string_view text) { return PaddedLength(text) == 0; }

// The bracket opened here is closed by the ")" that MSGSTS adds after the code.
std::string_view SeverityWord(int sev) {
  switch (sev) {
    case 0: return "OK (status";
    case 1: return "WARNING(status";
    case 2: return "ERROR (status";
    default: return "UNKNOWN (status";
  }
}

int OutputUnit() {
  int in = 0;
  int out = 0;
  IOUNIT(2, in, out);
  return out;
}

// A null interface text counts as one blank.
std::string_view OrBlank(const char* text) { return text == nullptr ? std::string_view(" ") : text; }

}  // namespace

void MSGSTS(std::string_view IN, std::string_view SETBY, int CODE, int SEV) {
  MessageState& s = State();
  if (s.trace != 0) {
    MSGPUT(SeverityWord(SEV));
    MSGADI(1, CODE);
    MSGADD(0, ")");
    if (!IsBlank(SETBY)) {
      MSGADD(1, "set by");
      MSGADD(1, SETBY);
    }
    if (!IsBlank(IN)) {
      MSGADD(1, "in");
      MSGADD(1, IN);
    }
  }
  s.statusIn = IN;
  s.statusSetBy = SETBY;
  s.statusCode = CODE;
  s.statusSeverity = SEV;
}

void MSGSTR() {
  MessageState& s = State();
  s.statusCode = 0;
  s.statusSeverity = 0;
  s.statusIn = "";
  s.statusSetBy = "";
}

void MSGSTG(int& CODE, int& SEV) {
  CODE = State().statusCode;
  SEV = State().statusSeverity;
}

void MSGSTN(std::span<char> IN, std::span<char> SETBY) {
  PadInto(IN, State().statusIn.view());
  PadInto(SETBY, State().statusSetBy.view());
}

bool MSGSTE() { return State().statusSeverity == 2; }

void MSGSTU(int MODE) {
  MessageState& s = State();
  const int sev = s.statusSeverity;
  const bool problem = sev == 1 || sev == 2;
  // Below -1 the mode acts as 0 for errors and warnings, as 1 otherwise.
  int mode = MODE;
  // For example, MODE -5 becomes 0 with severity 2 and so selects ierr + 100, but becomes 1 with
  // severity 0 and selects 0.
  if (mode < -1) mode = problem ? 0 : 1;
  // This mode drops the buffered text together with the status, and MSGUSE is not called.
  if (mode == -1) {
    EmptyBuffer();
    MSGSTR();
    return;
  }
  int isev = 0;
  // The more serious the status, the higher the mode that still adds 100. With the initial ierr 4
  // and iwar 2, mode 2 gives 104 for an error but 2 for a warning; mode 3 gives 4 and 2.
  if (sev == 2) isev = mode <= 2 ? s.ierr + 100 : s.ierr;
  else if (sev == 1) isev = mode <= 1 ? s.iwar + 100 : s.iwar;
  else isev = mode == 0 ? 100 : 0;
  MSGUSE(isev);
  // The record is cleared only after MSGUSE returns, so the status can still be read while the
  // message is being handled.
  MSGSTR();
}

// Unlike MSGSTS, this leaves the status record alone; without tracing it has no effect at all.
void MSGTRC(std::string_view IN, std::string_view SETBY, std::string_view TEXT) {
  if (State().trace == 0) return;
  MSGPUT("TRACE:");
  if (!IsBlank(TEXT)) MSGADD(1, TEXT);
  if (!IsBlank(SETBY)) {
    MSGADD(1, "set by");
    MSGADD(1, SETBY);
  }
  if (!IsBlank(IN)) {
    MSGADD(1, "in");
    MSGADD(1, IN);
  }
}

void MSGOPT(std::string_view LETTER, int VALUE) {
  if (!LETTER.empty() && (LETTER[0] == 'S' || LETTER[0] == 's')) State().trace = VALUE;
}

// For any other letter VALUE keeps what the caller put there, so it needs a value before the call.
void MSGOPQ(std::string_view LETTER, int& VALUE) {
  if (!LETTER.empty() && (LETTER[0] == 'S' || LETTER[0] == 's')) VALUE = State().trace;
}

void MsgStatusSet(const char* in, const char* setBy, int code, int severity) {
  MSGSTS(OrBlank(in), OrBlank(setBy), code, severity);
}

void MsgTrace(const char* in, const char* setBy, const char* text) {
  MSGTRC(OrBlank(in), OrBlank(setBy), OrBlank(text));
}

void MsgStatusUse(int mode) { MSGSTU(mode); }
int MsgStatusSeverity() { return State().statusSeverity; }
int MsgStatusCode() { return State().statusCode; }
// Any non-zero severity counts here, including values outside 0 to 2, whereas MsgStatusIsError
// accepts exactly 2.
int MsgStatusIsBad() { return State().statusSeverity != 0 ? 1 : 0; }
int MsgStatusIsError() { return State().statusSeverity == 2 ? 1 : 0; }

void MSGILL(std::string_view ROUTINE, std::string_view TEXT, int VALUE) {
  MessageState& s = State();
  // This name is a switch, not a report: it prints nothing and lets the next report return to its
  // caller. That report sets the flag again, so the exemption covers one report only.
  if (PaddedTrim(ROUTINE) == "NO ABORT") {
    s.abortNext = false;
    return;
  }
  const int unit = OutputUnit();
  UnitWriteLine(unit, "***** ILLEGAL USE OF \"TIDMEL\" MODULE *****");
  UnitWriteLine(unit, "      SUBROUTINE: " + std::string(ROUTINE));
  // Eight is a minimum width; the longest int, -2147483648, takes 11 characters and the
  // terminator, which fits in 16.
  char value[16];
  std::snprintf(value, sizeof value, "%8d", VALUE);
  UnitWriteLine(unit, "      " + std::string(TEXT) + " " + value);
  if (s.lineCount == 0) {
    UnitWriteLine(unit, "      MESSAGE BUFFER IS EMPTY.");
  } else {
    UnitWriteLine(unit, "      CONTENTS OF MESSAGE BUFFER:");
    for (int k = 1; k <= s.lineCount; ++k) {
      const std::string_view line = Line(k).trimmed();
      UnitWriteLine(unit, line.empty() ? std::string(" ") : "      " + std::string(line));
    }
  }
  UnitWriteLine(unit, " ");
  if (!s.abortNext) {
    s.abortNext = true;
    return;
  }
  // A usage error met while the wind-up runs must not start it afresh: the
  // guard stays set, so the wind-up called now ends the process at once.
  if (!WindupInProgress()) WUPCLR();
  WINDUP();
  WALK();
  PRGEXI(1);
}

void MSGICK(int FLAG) {
  MessageState& s = State();
  if (FLAG == 0) {
    s.initialised = true;
    return;
  }
  // After a "NO ABORT" call MSGILL returns, and the module is still marked as not initialised.
  if (!s.initialised) MSGILL("MSGICK", "TIDMEL HAS NOT BEEN INITIALISED", 0);
}

void MSGSYS(std::string_view ROUTINE) {
  MessageState& s = State();
  // The clamp to 0 matters because a negative count cast to size_t would ask for an enormous
  // string.
  const std::string stars(static_cast<std::size_t>(std::max(s.nstars, 0)), '*');
  std::string first = stars + " SYSTEM ERROR IN ROUTINE: " + std::string(ROUTINE) + " " + stars;
  first.resize(kChannelWidth, ' ');
  AIMSGL(-1, -1, first);
  // One more blank than there are stars matches the gap before "SYSTEM" in the heading: 3 stars
  // give a prefix of 4 blanks.
  SendLines(std::string(static_cast<std::size_t>(std::max(s.nstars + 1, 0)), ' '));
  AIMSGL(-1, -1, std::string(kChannelWidth, ' '));
  AIMSGL(102, -1, " ");
  EmptyBuffer();
  // abortNext is not consulted here, so an earlier "NO ABORT" does not prevent this exit.
  WINDUP();
  WALK();
  PRGEXI(1);
}

}  // namespace korvel
