// The library's settings in the keyed store and their defaults. Two callers
// define them: the creation of a new model file and the response-statistics
// module's start-up; a key the store already holds keeps its value, so both
// may run on one model file.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// One default key: its kind ('T' text, 'I' integer, 'R' real) and value.
struct EnvDefaultKey {
  std::string_view key;
  char kind;
  std::string_view text;
  int ivalue;
  float rvalue;
};

// The keyed store tells keys apart by their first 16 characters, so the
// time-history step count ("RAINFLOW NOF STEPS TIME") would be one entry
// with the rainflow step exponent "RAINFLOW NOF STEPS", and a transfer that
// sets the one would overwrite the other. The step count is therefore kept
// under a key of its own; every reader and writer of it uses this name.
inline constexpr std::string_view kRainflowTimeStepsKey = "RAINFLOW TH STEPS";

// The keys in the order ZUDEFS defines them.
std::span<const EnvDefaultKey> EnvDefaultKeys();

// Defines every key of EnvDefaultKeys() with HBDFTC, HBDFIC or HBDFRC and a
// blank reset flag; an existing key is left as it is. STATUS 0, or 1 when a
// definition failed (the keys after it are not defined).
void ZUDEFS(int& STATUS);

}  // namespace korvel
