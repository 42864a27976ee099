// Printed output: the interface's end of the print device "screen". In
// window mode each printed line goes to the print text window; in line mode,
// where there is no print window, it is written to standard output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

void WxAiprtl(std::string_view TEXT);
int AIPEND();
void WxPrintStart(const std::string& title, intptr_t owner);
void WxPrintEnd();
// The page-end answer (installed as the pager; reached as WxPrintPageEnd):
// 1 continue printing, 2 abort (an interrupt is pending).
int WxPrintPageAnswer();
// Installs the print sink and the pager as the foundation's hooks.
void WxPrintInstallHooks();
void ResetPrintoutState();

}  // namespace korvel
