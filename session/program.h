// The program's front door: the version routine of the main program, the
// registration of every module's version routine and command callback by
// name, and the entry shared by main and WinMain.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The built-in menu description (made at build time from session/korvel.mnu):
// its lines without line ends, ended by a null entry.
extern const char* const kKorvelMenuText[];

// Version texts of the main program: "KORVEL", its description, "3.4-03",
// two blank spare texts and the date, each padded or cut to its text.
void VERSION_0(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date);

// Deterministic-fatigue dialogs: every action code is accepted (STATUS 0).
void KVDTRF(std::string_view ACTION, int& STATUS);

// Starts the message module (log unit 6, five star columns, highest and
// default severity 2) and registers the version routines of the modules
// that are built, then the main program's command callbacks, the SET
// command, and the environment library's callbacks. Names whose modules are
// not built are not registered.
void KVREGS();

// The program: KVREGS, the program name and version, the argument vector
// (element 1 the whole command line as one text, absent when null); a
// second instance returns 0 here; otherwise the options are parsed and the
// interface's WxInit and WxStart run, which do not come back. Shared by
// main and the Windows entry.
int KorvelMain(const char* commandLine, bool secondInstance = false);

// The program instance handle of the Windows entry, kept for the window
// layer (null on Linux).
void KvSetInstance(void* instance);
void* KvInstance();

}  // namespace korvel
