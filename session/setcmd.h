// The SET command: the "Set" and "Graph" pull-downs and their dialogs, which
// show the model's settings from the keyed store in dialog items and store
// the accepted items back. HBCSET is called by name with the action code;
// every dialog routine takes (ACTION, STATUS) and ends with STATUS 0 when
// all its steps were done or skipped and 1 when one failed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Registers HBCSET under "HBCSET" as a computational routine.
void HBRCBK();
// The SET callback: pull-down updates and dispatch to the dialogs.
void HBCSET(std::string_view ACTION, int& STATUS);

// Dialogs: display, drawing, plot, print, title and company name.
void HBCSDI(std::string_view ACTION, int& STATUS);
void HBCSDR(std::string_view ACTION, int& STATUS);
void HBCSPL(std::string_view ACTION, int& STATUS);
void HBCSPR(std::string_view ACTION, int& STATUS);
void HBCSTX(std::string_view ACTION, int& STATUS);
// Graph dialogs: X, Y, Z axis, line options, pie chart, histogram.
void HBCSGX(std::string_view ACTION, int& STATUS);
void HBCSGY(std::string_view ACTION, int& STATUS);
void HBCSGZ(std::string_view ACTION, int& STATUS);
void HBCSGL(std::string_view ACTION, int& STATUS);
void HBCSGP(std::string_view ACTION, int& STATUS);
void HBCSGH(std::string_view ACTION, int& STATUS);

// Dialog-field routines. STATUS: -1 the dialog has no item IDENT (nothing
// done), 0 done, 1 the value routine gave 1, 2 it gave another non-zero
// status, 3 an alternative not in the list or a stored index out of range.
// Alternative lists: stored value = position (1-based) - SHIFT.
void HBPALT(std::string_view IDENT, std::string_view KEY, int SHIFT, int NALT, std::span<const std::string_view> ALTS,
            int& STATUS);
void HBFDIC(std::string_view IDENT, std::string_view KEY, int SHIFT, int NALT, std::span<const std::string_view> ALTS,
            int& IALT, int& STATUS);
void HBTDLC(std::string_view IDENT, std::string_view KEY, int& STATUS);
void HBFDLC(std::string_view IDENT, std::string_view KEY, int32_t& VALUE, int& STATUS);
void HBTDNC(std::string_view IDENT, std::string_view KEY, int& STATUS);
void HBFDNC(std::string_view IDENT, std::string_view KEY, int32_t& VALUE, int& STATUS);
void HBTDRC(std::string_view IDENT, std::string_view KEY, int& STATUS);
void HBFDRC(std::string_view IDENT, std::string_view KEY, float& VALUE, int& STATUS);
void HBTDDC(std::string_view IDENT, std::string_view KEY, int& STATUS);
void HBFDDC(std::string_view IDENT, std::string_view KEY, double& VALUE, int& STATUS);
void HBTDTC(std::string_view IDENT, std::string_view KEY, int& STATUS);
void HBFDTC(std::string_view IDENT, std::string_view KEY, std::span<char> TEXT, int& STATUS);

// Forgets what the print and line-options dialogs remember for the run.
void ResetSetCommandState();

}  // namespace korvel
