// Calls from the session into the fatigue engine, which sits above it: the
// engine installs its routines when the program starts (the program entry
// calls its install routine before anything else). Each hook is empty
// until then, and a program without the engine runs as before.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

struct KvEngineHooks {
  // In KVREGS, right after the session's own command callbacks: registers
  // the engine's command callbacks by name.
  void (*registerCallbacks)() = nullptr;
  // A model file has been created or opened (KVINIT "Initiate+Acc"
  // succeeded); SUPERELEMENTDIR is the directory of the transferred
  // superelement, current on entry, or 0 when the model holds none.
  void (*modelStarted)(bool oldModel, int superelementDir) = nullptr;
  // FILE TRANSFER has stored a superelement in directory DIR.
  void (*superelementTransferred)(int dir) = nullptr;
  // File > Exit, before the model file is closed.
  void (*normalExit)() = nullptr;
  // The run settings that the engine holds in its run areas, one value by
  // its 1-based position in the stored layout of the run areas (integers,
  // reals, logicals, texts). The DEFINE dialogs change them; the next run
  // reads them and saves them with its RUN record.
  int32_t* (*runInt)(int position) = nullptr;
  float* (*runReal)(int position) = nullptr;
  bool* (*runLogical)(int position) = nullptr;
  std::string* (*runText)(int position) = nullptr;
};

// The one set of hooks of the program.
KvEngineHooks& KvEngine();

}  // namespace korvel
