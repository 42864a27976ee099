// The interface's link to the message module: pending message lines, the
// status record, the trace and the showing of a pending message with a kind.
// Every part of the interface reports through these few routines, so the
// message module is reached from one place.
#pragma once

#include <string>
#include <string_view>

namespace korvel::uimsg {

// Adds a line to the pending message; a text holding line feeds adds one
// line per piece (a trailing line feed adds nothing).
void Put(std::string_view text);
// Appends to the last pending line after nblank blanks (wrapping at a
// blank when the line grows too long).
void Add(int nblank, std::string_view text);
void AddInt(int nblank, int value);
// Sets the message module's status (module name, set-by routine, code,
// severity 0 OK, 1 warning, 2 error).
void StatusSet(std::string_view in, std::string_view setBy, int code, int severity);
int StatusCode();
int StatusSeverity();
// Mode -1 discards the pending message, mode 9 issues it without a box by
// the status severity; the status is reset in both cases.
void StatusUse(int mode);
// Resets the status to code 0, severity 0 without touching the pending lines.
void StatusClear();
// Trace line (shown only while the status trace is on).
void Trace(std::string_view in, std::string_view setBy, std::string_view text);
// Shows the pending message with a message kind (0/100 information, 1/101
// warning, 2/102 error; 100 and more ask for a box) and empties it.
void Show(int kind);
// Drops the pending message.
void Discard();

}  // namespace korvel::uimsg
