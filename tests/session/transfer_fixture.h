// A small results file of one superelement for the transfer tests: nine
// nodes on a 3 x 3 grid in the plane z = 0; three 4-node shells (type 24),
// one 8-node shell (type 28) around the grid and one solid (type 33), each
// with one result point (its centroid) and its axes in "RDPOINTS"; two
// materials; an element set "DECK" and a joint set "EDGE"; six wave load
// cases for the directions 0 and 45 degrees with the frequencies 0.8, 0.2
// and 0.5 rad/s given in that order; a static case and a combination of
// the static case and the first wave case.
#pragma once

#include <string>

#include "resfile/builder/results_builder.h"

namespace korvel::transfertest {

// Radians of 45 degrees as the file holds them.
inline constexpr float kAngle45 = 0.785398163f;

// The description above. The frequencies of every direction come in the
// order 0.8, 0.2, 0.5; result cases 1..3 are the 0-degree cases, 4..6 the
// 45-degree ones, 7 the static case, 8 the combination.
ResultsFileSpec NineNodeFixture();

// The records of SPEC written as a sequential results file at PATH:
// formatted (.VKT) or unformatted (.VKU), through the record layer's
// writers, ended by "IEND". Runs the storage engine on its own and leaves
// the record layer reset. False when a writer failed.
bool WriteSequentialResults(const ResultsFileSpec& spec, const std::string& path, bool formatted);

}  // namespace korvel::transfertest
