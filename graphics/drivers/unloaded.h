// The drivers of the devices that are not part of this system. Every such
// slot still has an entry, so that each device number resolves to a slot:
// the entry hands its four-character identifier to DRNONE, which refuses the
// device (the availability probe answers "not available", opening fails
// with error 133 and drawing is the fatal error 134).
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/kernel/kernel.h"

namespace korvel {

// The common body: code 1 writes "<id>-Driver not impl. or at least not
// loaded" to the graphics error-report unit and answers 133; code 2 with
// command word 0 (the availability probe) sets it to -1; code 2 with any
// other command reports the fatal error 134; codes 3 and 4 answer 133.
void DRNONE(int32_t& code, std::string_view identifier, int32_t length);

// One stub entry a slot (the identifier is the part after "DR").
void DRSNAP(int32_t& code);
void DRMETA(int32_t& code);
void DRHP20(int32_t& code);
void DRVXPM(int32_t& code);
void DRTX63(int32_t& code);
void DRHP21(int32_t& code);
void DRTX62(int32_t& code);
void DRCALC(int32_t& code);
void DRKING(int32_t& code);
void DRVERS(int32_t& code);
void DRPRIN(int32_t& code);
void DRCC81(int32_t& code);
void DRTX14(int32_t& code);
void DRTX44(int32_t& code);
void DRSVGD(int32_t& code);
void DRAPOL(int32_t& code);
void DRC600(int32_t& code);
void DRALTK(int32_t& code);
void DRHP48(int32_t& code);
void DRRAMT(int32_t& code);
void DRTX27(int32_t& code);
void DRTX25(int32_t& code);
void DRTD22(int32_t& code);
void DRREGI(int32_t& code);
void DRTX42(int32_t& code);
void DRTX43(int32_t& code);
void DRIRGW(int32_t& code);
void DRTX05(int32_t& code);
void DRTDGO(int32_t& code);
void DRWW32(int32_t& code);
void DRTX29(int32_t& code);
void DRTPAZ(int32_t& code);
void DRWWGM(int32_t& code);
void DRCPCI(int32_t& code);
void DRCNA2(int32_t& code);
void DRTA10(int32_t& code);
void DRVCOL(int32_t& code);
void DRLASR(int32_t& code);
void DRCCOL(int32_t& code);
void DRRUBY(int32_t& code);
void DRTX45(int32_t& code);
void DRGTEC(int32_t& code);
void DRNDLA(int32_t& code);

// The stubs with their identifiers and slots.
struct UnloadedDriver {
  const char* identifier;
  GraphicsDriver entry;
  int32_t slots[3];  // 0 after the last
};
inline constexpr int kUnloadedDrivers = 43;
const UnloadedDriver& UnloadedDriverAt(int index);  // 0-based

// Puts each stub in its slots, except slots that already hold an installed
// driver.
void GrInstallUnloadedDrivers();

}  // namespace korvel
