// The modules of the program, installed when it starts: the one list that
// the program's entry and the command reference (tools/menudoc) share, so
// that the reference names exactly the commands the program has.
#pragma once

namespace korvel {

// Installs every module above the session, in this order: the fatigue
// engine (its session hooks and callbacks), the result reports, the hot-spot
// commands. Each installer registers its callbacks after those installed
// before it. Called once, before KorvelMain or KVREGS.
void KvInstallModules();

}  // namespace korvel
