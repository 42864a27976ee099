// The library's settings in the keyed store and their defaults. Two callers
// define them: the creation of a new model file and the response-statistics
// module's start-up; a key the store already holds keeps its value, so both
// may run on one model file.
#pragma once

#include <span>
#include <string_view>

#include "qb/src/settings.h"

namespace korvel {

// One default key: its kind ('T' text, 'I' integer, 'R' real) and value.
struct EnvDefaultKey {
  std::string_view key;
  char kind;
  std::string_view text;
  int ivalue;
  float rvalue;
};

// The time-history step count's key (settings::kRainflowThSteps; settings.def
// says why it is not "RAINFLOW NOF STEPS TIME").
inline constexpr std::string_view kRainflowTimeStepsKey = settings::kRainflowThSteps.key;

// The keys in the order ZUDEFS defines them.
std::span<const EnvDefaultKey> EnvDefaultKeys();

// Defines every key of EnvDefaultKeys() with HBDFTC, HBDFIC or HBDFRC and a
// blank reset flag; an existing key is left as it is. STATUS 0, or 1 when a
// definition failed (the keys after it are not defined).
void ZUDEFS(int& STATUS);

}  // namespace korvel
