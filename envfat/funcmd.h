// Pieces shared by the command callbacks that keep named functions in FUN
// (earthquake spectra and damping, wave spreading functions): the refusal
// of an illegal action code, the data-buffer status rule, the FUN field
// handles and the rows' common fields.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// "Callback to S/R ROUTINE is illegal. Action code:" and the code,
// severity 5.
void ZuIllegalAction(std::string_view ROUTINE, std::string_view ACTION);

// A nonzero data-buffer status becomes STATUS 1; true when it was nonzero.
bool ZuFailed(int& STATUS);

struct ZuFunIds {
  int tab = 0, nam = 0, txt = 0, typ = 0, scl = 0, par = 0, frq = 0, amp = 0;
};
ZuFunIds ZuResolveFunIds();

// A new FUN row named NAME with room for one parameter; JNOADR when it
// cannot be made.
int ZuNewFunctionRow(const ZuFunIds& f, std::string_view NAME);

// FUN.TYP of row IAREC, 16 characters.
std::string ZuFunTypeOf(const ZuFunIds& f, int IAREC);

// "Function NAME already exists" / "as function type: TYPE", severity 2,
// and the dialog kept for a new try.
void ZuReportFunctionExists(std::string_view NAME, std::string_view TYPE);

// Writes FUN.TXT (the description, the abscissa's title, "Density") and
// FUN.SCL (1, 1) of row IAREC.
void ZuWriteFunTexts(const ZuFunIds& f, int IAREC, std::string_view DESCR, std::string_view ABSCISSA);

// Writes FUN.TYP and the one-value FUN.PAR of row IAREC.
void ZuWriteFunTypeAndPar(const ZuFunIds& f, int IAREC, std::string_view TYPE, float PAR);

}  // namespace korvel
