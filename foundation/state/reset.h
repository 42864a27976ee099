// The reset registry: every module that keeps process-wide state registers
// the routine that clears it, once, and "reset all" reaches every module that
// is linked into the program. Test fixtures call ResetAllState between tests;
// the program calls it when another model is opened in the same run.
//
// A module keeps its state in a ModuleState (foundation/state/module_state.h),
// which registers the module's reset the first time the state is used: a
// state never used holds nothing to clear. Resets are named Reset<Module>State.
//
// Each reset clears its own module only and must not depend on the order in
// which the others run. A fixture that has set up the layers below its own
// (an open model, the message module) resets only its own layer.
//
// A state lives as long as the program or as long as a model. When the
// program opens a model it calls ResetModelState: every module that holds
// what a model put in memory starts afresh, while the foundation's unit
// table, the database library and the running interface keep theirs.
#pragma once

#include <cstddef>

namespace korvel {

using ResetRoutine = void (*)();

// How long a state lives: as long as the program (the foundation, the
// database library, the running interface and the caches its dialogs keep
// from one model to the next), or as long as the open model (what the
// session, the results file, the environment and the frame hold of it).
enum class Lifetime : int { Program, Model };

// The layer a module's state belongs to, so that a test fixture that has set
// up the layers below can reset its own alone: Foundation (foundation/),
// Database (qb/), Session (session/ and modeldir/, and the fatigue
// engine's run areas), Results (resfile/ and what hotspot/ keeps of a results
// file), Interface (ui/, graphics/ and the dialogs' own caches), Environment
// (envfat/) and Frame (frame/).
enum class ResetLayer : int { Foundation, Database, Session, Results, Interface, Environment, Frame };

// The lifetime of the states of a layer: Session, Results, Environment and
// Frame hold what a model put in memory.
constexpr Lifetime LayerLifetime(ResetLayer layer) {
  switch (layer) {
    case ResetLayer::Foundation:
    case ResetLayer::Database:
    case ResetLayer::Interface: return Lifetime::Program;
    case ResetLayer::Session:
    case ResetLayer::Results:
    case ResetLayer::Environment:
    case ResetLayer::Frame: return Lifetime::Model;
  }
  return Lifetime::Program;
}

// Adds a module's reset to the registry (a routine registered twice is kept
// once, with its first lifetime and layer). Returns true.
bool RegisterReset(ResetRoutine routine, Lifetime lifetime, ResetLayer layer);

// The same, with the layer's usual lifetime.
bool RegisterReset(ResetRoutine routine, ResetLayer layer);

// Runs every registered reset, in the order they were registered.
void ResetAllState();

// Runs the registered resets of one layer only.
void ResetLayerState(ResetLayer layer);

// Runs the resets of every state that lives as long as a model, in the order
// they were registered; program states keep theirs.
void ResetModelState();

// How many resets are registered.
std::size_t RegisteredResetCount();

}  // namespace korvel
