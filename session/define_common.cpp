// Helpers shared by the DEFINE callbacks.
#include <string>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/store.h"
#include "session/define.h"
#include "session/define_internal.h"
#include "ui/xs.h"
#include "ui/xsput.h"

namespace korvel {
namespace {

constexpr auto& Put = xsput::PutTextField<16>;

}  // namespace

void KvAppFlag(std::string_view name, bool on) { Put(on ? "SetAppFlag" : "ClrAppFlag", name); }
void KvAppState(std::string_view name, bool on) { Put(on ? "SetAppState" : "ClrAppState", name); }

void KvWendixError(std::string_view routine, int status) {
  MSGPUT(std::string(routine) + " Error from Wendix  STATUS: $$$$$$$$");
  MSGINT(status);
  MSGUSE(2);
}

void KvStoreInt(std::string_view key, int32_t value) {
  if (HBEXKY("IC", key)) {
    HBCHIC(key, value);
  } else {
    int ierr = 0;
    HBDFIC(key, value, " ", ierr);
  }
}

void KvStoreReal(std::string_view key, float value) {
  if (HBEXKY("RC", key)) {
    HBCHRC(key, value);
  } else {
    int ierr = 0;
    HBDFRC(key, value, " ", ierr);
  }
}

void KvStoreText(std::string_view key, std::string_view text) {
  if (HBEXKY("TC", key)) {
    HBCHTC(key, text);
  } else {
    int ierr = 0;
    HBDFTC(key, text, " ", ierr);
  }
}

void ResetDefineState() {
  ResetFatigueConstantsState();
  ResetDumpState();
}

}  // namespace korvel
