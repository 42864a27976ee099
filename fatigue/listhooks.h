// The fatigue engine's side of the session's dialog lists, and the run
// description from which the wave environment is built.
#pragma once

#include "fatigue/waveenv.h"
#include "foundation/text/chars.h"

namespace korvel {

// What KVGENV needs of the run NAME: its name and the frequency flags of
// the load set transferred in this session.
WaveEnvRun KvWaveEnvRunFor(const Chars<8>& name);

// Installs the list hooks (KvListEngine()) of the engine.
void KvInstallListHooks();

}  // namespace korvel
