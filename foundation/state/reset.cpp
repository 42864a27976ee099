#include "foundation/state/reset.h"

#include <algorithm>
#include <vector>

namespace korvel {

namespace {

// Reached through a function so that registrations made while other source
// files' constants are initialised always find it constructed.
struct Registration {
  ResetRoutine routine;
  Lifetime lifetime;
  ResetLayer layer;
};

std::vector<Registration>& Registered() {
  static std::vector<Registration> routines;
  return routines;
}

template <typename Chosen>
void Run(Chosen chosen) {
  // A copy: a reset that registers another routine does not disturb the walk.
  const std::vector<Registration> routines = Registered();
  for (const Registration& r : routines) {
    if (chosen(r)) r.routine();
  }
}

}  // namespace

bool RegisterReset(ResetRoutine routine, Lifetime lifetime, ResetLayer layer) {
  std::vector<Registration>& routines = Registered();
  const bool known =
      std::any_of(routines.begin(), routines.end(), [routine](const Registration& r) { return r.routine == routine; });
  if (routine != nullptr && !known) routines.push_back(Registration{routine, lifetime, layer});
  return true;
}

bool RegisterReset(ResetRoutine routine, ResetLayer layer) {
  return RegisterReset(routine, LayerLifetime(layer), layer);
}

void ResetAllState() {
  Run([](const Registration&) { return true; });
}

void ResetLayerState(ResetLayer layer) {
  Run([layer](const Registration& r) { return r.layer == layer; });
}

void ResetModelState() {
  Run([](const Registration& r) { return r.lifetime == Lifetime::Model; });
}

std::size_t RegisteredResetCount() { return Registered().size(); }

}  // namespace korvel
