#include "foundation/state/reset.h"

#include <algorithm>
#include <vector>

namespace korvel {

namespace {

// Reached through a function so that registrations made while other source
// files' constants are initialised always find it constructed.
struct Registration {
  ResetRoutine routine;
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
    if (chosen(r.layer)) r.routine();
  }
}

}  // namespace

bool RegisterReset(ResetRoutine routine, ResetLayer layer) {
  std::vector<Registration>& routines = Registered();
  const bool known =
      std::any_of(routines.begin(), routines.end(), [routine](const Registration& r) { return r.routine == routine; });
  if (routine != nullptr && !known) routines.push_back(Registration{routine, layer});
  return true;
}

void ResetAllState() {
  Run([](ResetLayer) { return true; });
}

void ResetLayerState(ResetLayer layer) {
  Run([layer](ResetLayer l) { return l == layer; });
}

void ResetModelState() {
  Run([](ResetLayer l) {
    return l == ResetLayer::Session || l == ResetLayer::Results || l == ResetLayer::Environment ||
           l == ResetLayer::Frame;
  });
}

std::size_t RegisteredResetCount() { return Registered().size(); }

}  // namespace korvel
