// A module's process-wide state, built and registered with the reset registry
// the first time it is used. A module declares its state struct in its .cpp
// and reaches it through one accessor that is one line over this template:
//
//   using Store = ModuleState<XxxState, Lifetime::Model, ResetLayer::Session>;
//   XxxState& State() { return Store::Get(); }
//   void ResetXxxState() { Store::Reset(); }
//
// The reset re-creates the state as T{} in place, so that a reference taken
// before it stays valid. A module that must do more on reset (close a file,
// put a hook back) names its own reset as the last argument; the registry then
// runs that routine instead, and the routine clears the state itself:
//
//   using Store = ModuleState<UnitsState, Lifetime::Program, ResetLayer::Foundation, ResetUnitsState>;
//
// A state that routines run at exit still use (the unit table, the results
// files) says so with `static constexpr bool kUsedAtExit = true;` and is then
// never destroyed.
//
// The template keeps one state per T, so T is a type of the module's own (a
// struct in its .cpp), never a shared or built-in type.
//
// A state never used is never built, and its reset never registered: there is
// nothing to clear. Everything runs on one thread, so the first use needs no
// lock.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include "foundation/state/reset.h"

namespace korvel {

template <typename T, Lifetime kLifetime, ResetLayer kLayer, ResetRoutine... kOwnReset>
requires(sizeof...(kOwnReset) <= 1) class ModuleState {
 public:
  // The state, built (and its reset registered) on the first call.
  static T& Get() {
    if (state_ == nullptr) [[unlikely]]
      Build();
    return *state_;
  }

  // Whether the state has been built.
  static bool Built() { return state_ != nullptr; }

  // Re-creates the state as T{}; a state never built stays unbuilt.
  static void Reset() {
    if (state_ != nullptr) *state_ = T{};
  }

 private:
  // Out of line, so that the inlined Get stays a pointer test.
  [[gnu::noinline]] static void Build() {
    if constexpr (requires { requires T::kUsedAtExit; }) {
      state_ = MadeOnZeroes();
    } else {
      static T state{};
      state_ = &state;
    }
    RegisterReset(Registered(), kLifetime, kLayer);
  }

  // A state that is never destroyed is built on storage from calloc, which
  // is zero already when it is fresh from the system (and cleared by calloc
  // otherwise), so that a large state is not cleared a second time: what T{}
  // zeroes is zero, and T's own initializers run as they would in T{}.
  static T* MadeOnZeroes() {
    if constexpr (alignof(T) <= alignof(std::max_align_t)) {
      void* storage = std::calloc(1, sizeof(T));
      if (storage == nullptr) throw std::bad_alloc();
      return ::new (storage) T;
    } else {
      return new T{};
    }
  }

  // The module's own reset when it names one, else Reset.
  static constexpr ResetRoutine Registered() {
    if constexpr (sizeof...(kOwnReset) == 0) {
      return &Reset;
    } else {
      return (kOwnReset, ...);
    }
  }

  inline static T* state_ = nullptr;
};

}  // namespace korvel
