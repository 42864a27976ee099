// Helpers shared by the DEFINE callbacks.
#include <string>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/define.h"
#include "session/define_internal.h"
#include "ui/xs.h"
#include "ui/xsput.h"

namespace korvel {
namespace {

constexpr auto& Put = xsput::PutTextField<16>;

}  // namespace

// The switch selects the identifier and the name is the value: turning "DefDmpWbl" off puts that
// name under "ClrAppFlag".
void KvAppFlag(std::string_view name, bool on) { Put(on ? "SetAppFlag" : "ClrAppFlag", name); }
void KvAppState(std::string_view name, bool on) { Put(on ? "SetAppState" : "ClrAppState", name); }

void KvWendixError(std::string_view routine, int status) {
  MSGPUT(std::string(routine) + " Error from Wendix  STATUS: $$$$$$$$");
  MSGINT(status);
  MSGUSE(2);
}

// An existing key is overwritten and a missing one defined first, so callers need not test for it.
// The real and text versions below work the same way.
void KvStoreInt(const settings::IntSetting& key, int32_t value) {
  if (key.exists()) {
    key.set(value);
  } else {
    int ierr = 0;
    key.define(value, " ", ierr);
  }
}

void KvStoreReal(const settings::RealSetting& key, float value) {
  if (key.exists()) {
    key.set(value);
  } else {
    int ierr = 0;
    key.define(value, " ", ierr);
  }
}

void KvStoreText(const settings::TextSetting& key, std::string_view text) {
  if (key.exists()) {
    key.set(text);
  } else {
    int ierr = 0;
    key.define(text, " ", ierr);
  }
}

void ResetDefineState() {
  // Each DEFINE module with remembered state has its own reset; a new one must be called here too.
  ResetFatigueConstantsState();
  ResetDumpState();
}

}  // namespace korvel
