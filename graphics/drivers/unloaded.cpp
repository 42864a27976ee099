// The stubs of the devices that are not loaded.
#include "graphics/drivers/unloaded.h"

#include <algorithm>
#include <string>

#include "foundation/utility/run.h"
#include "foundation/utility/units.h"

namespace korvel {
namespace {

// Answers driver calls for graphics devices that have no real driver behind them. The named
// entries differ only in the identifier they pass on to DRNONE, which reports through the kernel's
// shared parameter and command words instead of returning a value. A constant table ties each
// entry to its identifier and device slots, and GrInstallUnloadedDrivers walks that table to fill
// the slots that are still empty. Drivers installed before that walk therefore keep their slots.
constexpr int32_t kNotUsable = 133;  // message 013, severity 3
constexpr int32_t kFatalUse = 134;   // message 013, severity 4

}  // namespace

void DRNONE(int32_t& code, std::string_view identifier, int32_t length) {
  KernelState& k = Kernel();
  // A negative length is raised to 0 before the cast, since it would otherwise become a huge
  // unsigned count and select the whole identifier. A length beyond the end is cut by substr
  // itself.
  const std::string_view id = identifier.substr(0, static_cast<std::size_t>(std::max(length, int32_t{0})));
  switch (code) {
    case kDriverOpen: {
      int in = 0, out = 0;
      // Only the output unit is used; the input unit is fetched because IOUNIT hands back both.
      IOUNIT(2, in, out);
      UnitWriteLine(out, std::string(id) + "-Driver not impl. or at least not loaded");
      k.params[1] = kNotUsable;
      return;
    }
    case kDriverExecute:
      // The probe is answered in the command word itself and leaves params[1] alone, so asking
      // about availability raises no error. Any other command word falls through to the refusal
      // below.
      if (k.words[0] == 0) {
        k.words[0] = -1;
        return;
      }
      k.params[1] = kNotUsable;
      G1ERR(kFatalUse, code);
      return;
    default: k.params[1] = kNotUsable; return;
  }
}

void DRSNAP(int32_t& code) { DRNONE(code, "SNAP", 4); }
void DRMETA(int32_t& code) { DRNONE(code, "META", 4); }
void DRHP20(int32_t& code) { DRNONE(code, "HP20", 4); }
void DRVXPM(int32_t& code) { DRNONE(code, "VXPM", 4); }
void DRTX63(int32_t& code) { DRNONE(code, "TX63", 4); }
void DRHP21(int32_t& code) { DRNONE(code, "HP21", 4); }
void DRTX62(int32_t& code) { DRNONE(code, "TX62", 4); }
void DRCALC(int32_t& code) { DRNONE(code, "CALC", 4); }
void DRKING(int32_t& code) { DRNONE(code, "KING", 4); }
void DRVERS(int32_t& code) { DRNONE(code, "VERS", 4); }
void DRPRIN(int32_t& code) { DRNONE(code, "PRIN", 4); }
void DRCC81(int32_t& code) { DRNONE(code, "CC81", 4); }
void DRTX14(int32_t& code) { DRNONE(code, "TX14", 4); }
void DRTX44(int32_t& code) { DRNONE(code, "TX44", 4); }
void DRSVGD(int32_t& code) { DRNONE(code, "SVGD", 4); }
void DRAPOL(int32_t& code) { DRNONE(code, "APOL", 4); }
void DRC600(int32_t& code) { DRNONE(code, "C600", 4); }
void DRALTK(int32_t& code) { DRNONE(code, "ALTK", 4); }
void DRHP48(int32_t& code) { DRNONE(code, "HP48", 4); }
void DRRAMT(int32_t& code) { DRNONE(code, "RAMT", 4); }
void DRTX27(int32_t& code) { DRNONE(code, "TX27", 4); }
void DRTX25(int32_t& code) { DRNONE(code, "TX25", 4); }
void DRTD22(int32_t& code) { DRNONE(code, "TD22", 4); }
void DRREGI(int32_t& code) { DRNONE(code, "REGI", 4); }
void DRTX42(int32_t& code) { DRNONE(code, "TX42", 4); }
void DRTX43(int32_t& code) { DRNONE(code, "TX43", 4); }
void DRIRGW(int32_t& code) { DRNONE(code, "IRGW", 4); }
void DRTX05(int32_t& code) { DRNONE(code, "TX05", 4); }
void DRTDGO(int32_t& code) { DRNONE(code, "TDGO", 4); }
void DRWW32(int32_t& code) { DRNONE(code, "WW32", 4); }
void DRTX29(int32_t& code) { DRNONE(code, "TX29", 4); }
void DRTPAZ(int32_t& code) { DRNONE(code, "TPAZ", 4); }
void DRWWGM(int32_t& code) { DRNONE(code, "WWGM", 4); }
void DRCPCI(int32_t& code) { DRNONE(code, "CPCI", 4); }
void DRCNA2(int32_t& code) { DRNONE(code, "CNA2", 4); }
void DRTA10(int32_t& code) { DRNONE(code, "TA10", 4); }
void DRVCOL(int32_t& code) { DRNONE(code, "VCOL", 4); }
void DRLASR(int32_t& code) { DRNONE(code, "LASR", 4); }
void DRCCOL(int32_t& code) { DRNONE(code, "CCOL", 4); }
void DRRUBY(int32_t& code) { DRNONE(code, "RUBY", 4); }
void DRTX45(int32_t& code) { DRNONE(code, "TX45", 4); }
void DRGTEC(int32_t& code) { DRNONE(code, "GTEC", 4); }
void DRNDLA(int32_t& code) { DRNONE(code, "NDLA", 4); }

namespace {

// The slot arrays hold up to three numbers and aggregate initialisation fills the rest with 0. So
// {19, 50} is stored as 19, 50, 0, while {32, 38, 59} uses the full array and has no closing 0; a
// reader has to stop at three as well as at 0.
constexpr UnloadedDriver kTable[kUnloadedDrivers] = {
    {"SNAP", DRSNAP, {3}},      {"META", DRMETA, {4}},      {"HP20", DRHP20, {6}},  {"VXPM", DRVXPM, {8}},
    {"TX63", DRTX63, {11}},     {"HP21", DRHP21, {12}},     {"TX62", DRTX62, {13}}, {"CALC", DRCALC, {14}},
    {"KING", DRKING, {15}},     {"VERS", DRVERS, {16}},     {"PRIN", DRPRIN, {17}}, {"CC81", DRCC81, {19, 50}},
    {"TX14", DRTX14, {20, 21}}, {"TX44", DRTX44, {22}},     {"SVGD", DRSVGD, {23}}, {"APOL", DRAPOL, {24}},
    {"C600", DRC600, {25}},     {"ALTK", DRALTK, {26}},     {"HP48", DRHP48, {27}}, {"RAMT", DRRAMT, {28}},
    {"TX27", DRTX27, {29}},     {"TX25", DRTX25, {30}},     {"TD22", DRTD22, {31}}, {"REGI", DRREGI, {32, 38, 59}},
    {"TX42", DRTX42, {33}},     {"TX43", DRTX43, {34}},     {"IRGW", DRIRGW, {35}}, {"TX05", DRTX05, {36}},
    {"TDGO", DRTDGO, {37}},     {"WW32", DRWW32, {39, 40}}, {"TX29", DRTX29, {41}}, {"TPAZ", DRTPAZ, {42, 52}},
    {"WWGM", DRWWGM, {43}},     {"CPCI", DRCPCI, {45}},     {"CNA2", DRCNA2, {46}}, {"TA10", DRTA10, {48}},
    {"VCOL", DRVCOL, {49}},     {"LASR", DRLASR, {51}},     {"CCOL", DRCCOL, {53}}, {"RUBY", DRRUBY, {54}},
    {"TX45", DRTX45, {55}},     {"GTEC", DRGTEC, {60}},     {"NDLA", DRNDLA, {61}},
};

}  // namespace

// The index is not checked and must lie between 0 and kUnloadedDrivers - 1. The reference points
// into the constant table and stays valid for the whole run.
const UnloadedDriver& UnloadedDriverAt(int index) { return kTable[index]; }

void GrInstallUnloadedDrivers() {
  for (const UnloadedDriver& d : kTable) {
    for (const int32_t slot : d.slots) {
      // The test for 0 comes first so that the padding of a short slot list is never looked up or
      // installed as a device slot.
      if (slot != 0 && G1GETD(slot) == nullptr) G1SETD(slot, d.entry);
    }
  }
}

}  // namespace korvel
