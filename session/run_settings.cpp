// The session's view of the run settings held by the fatigue engine.
#include "session/run_settings.h"

#include "foundation/messages/msg.h"
#include "session/engine_hooks.h"
#include "session/run_positions.h"

namespace korvel {

// Gives access to single run settings as references into storage reached through the engine's
// hooks. The accessors call the hooks and dereference the result directly, so KvRunSettingsReady
// is asked first; one hook of the four missing is enough for it to refuse.
bool KvRunSettingsReady(std::string_view routine) {
  const KvEngineHooks& h = KvEngine();
  if (h.runInt != nullptr && h.runReal != nullptr && h.runLogical != nullptr && h.runText != nullptr) return true;
  MSGPUT(std::string(routine) + ": the run settings are not available in this program,");
  MSGPUT("so nothing has been defined.");
  MSGUSE(1);
  return false;
}

int32_t& RsInt(int position) { return *KvEngine().runInt(position); }
float& RsReal(int position) { return *KvEngine().runReal(position); }
bool& RsLog(int position) { return *KvEngine().runLogical(position); }
std::string& RsText(int position) { return *KvEngine().runText(position); }

void RsSetText(int position, std::string_view text) {
  // A text of 80 characters keeps its first 72; a shorter one is stored as it is, without padding.
  RsText(position) = std::string(text.substr(0, static_cast<std::size_t>(kRunTextWidth)));
}

}  // namespace korvel
