// A model file brought up the way the start-up will: created with its
// default settings, closed, opened again, and a few settings and the
// administration records shown.
#pragma once

#include <string>

namespace korvel {

// Runs the round trip in FOLDER; returns 0 when every step succeeded.
int RunModelDemo(const std::string& folder);

}  // namespace korvel
