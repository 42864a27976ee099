// The reset registry: every module that keeps process-wide state registers
// the routine that clears it, once, and "reset all" reaches every module that
// is linked into the program. Test fixtures call ResetAllState between tests;
// the program calls it when another model is opened in the same run.
//
// Resets are named Reset<Module>State. A module registers its reset in the
// source file that holds the state, so that whenever the state is linked in,
// so is its reset:
//
//   namespace {
//   [[maybe_unused]] const bool kRegistered = RegisterReset(ResetXxxState, ResetLayer::Interface);
//   }
//
// Each reset clears its own module only and must not depend on the order in
// which the others run. A fixture that has set up the layers below its own
// (an open model, the message module) resets only its own layer.
//
// When the program opens a model it calls ResetModelState: every module that
// holds what a model put in memory starts afresh, while the foundation's unit
// table, the database library and the running interface keep theirs.
#pragma once

#include <cstddef>

namespace korvel {

using ResetRoutine = void (*)();

// The layer a module belongs to: Foundation (foundation/), Database (qb/),
// Session (session/ and session/base, and the fatigue engine's run areas),
// Results (resfile/ and what hotspot/ keeps of a results file), Interface
// (ui/, graphics/ and the dialogs' own caches), Environment (envfat/) and
// Frame (frame/).
enum class ResetLayer : int { Foundation, Database, Session, Results, Interface, Environment, Frame };

// Adds a module's reset to the registry (a routine registered twice is kept
// once). Returns true, so that a namespace-scope constant can register.
bool RegisterReset(ResetRoutine routine, ResetLayer layer);

// Runs every registered reset, in the order they were registered.
void ResetAllState();

// Runs the registered resets of one layer only.
void ResetLayerState(ResetLayer layer);

// Runs the resets of the layers that hold a model's state (Session, Results,
// Environment, Frame), in the order they were registered.
void ResetModelState();

// How many resets are registered.
std::size_t RegisteredResetCount();

}  // namespace korvel
