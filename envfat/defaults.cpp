#include "envfat/defaults.h"

#include <array>

#include "qb/src/store.h"

namespace korvel {
namespace {

constexpr std::array<EnvDefaultKey, 19> kKeys{{
    {"DISPLAY ID Name", 'T', " ", 0, 0.0f},    {"SN CURVE SOCIETY", 'T', "YTX", 0, 0.0f},
    {"SN CURVE GROUP", 'T', "Older", 0, 0.0f}, {"ABSCISSA AXIS", 'I', "", 1, 0.0f},
    {"ORDINATE VALUES", 'I', "", 1, 0.0f},     {"RAINFLOW OPTION", 'I', "", 0, 0.0f},
    {"RAINFLOW NOF STEPS", 'I', "", 14, 0.0f}, {"RAINFLOW SEED", 'I', "", 123456, 0.0f},
    {kRainflowTimeStepsKey, 'I', "", 0, 0.0f}, {"TIME HISTORY LOAD CASES", 'I', "", 0, 0.0f},
    {"RAINFLOW TIME STEPS", 'R', "", 0, 0.2f}, {"GRAVITY", 'R', "", 0, 9.81f},
    {"WATER DENSITY", 'R', "", 0, 1025.0f},    {"TOLERANCE HS", 'R', "", 0, 0.01f},
    {"TOLERANCE TZ", 'R', "", 0, 0.01f},       {"TOLERANCE FR", 'R', "", 0, 0.001f},
    {"TOLER DIR DEG", 'R', "", 0, 0.005f},     {"TOLER FROUDE", 'R', "", 0, 0.0005f},
    {"DISPLAY ID Space", 'R', "", 0, 1.0f},
}};

}  // namespace

std::span<const EnvDefaultKey> EnvDefaultKeys() { return kKeys; }

void ZUDEFS(int& STATUS) {
  STATUS = 0;
  constexpr std::string_view kNoReset = " ";
  for (const EnvDefaultKey& k : kKeys) {
    int ierr = 0;
    switch (k.kind) {
      case 'T': HBDFTC(k.key, k.text, kNoReset, ierr); break;
      case 'I': HBDFIC(k.key, k.ivalue, kNoReset, ierr); break;
      default: HBDFRC(k.key, k.rvalue, kNoReset, ierr); break;
    }
    if (ierr != 0) {
      STATUS = 1;
      return;
    }
  }
}

}  // namespace korvel
