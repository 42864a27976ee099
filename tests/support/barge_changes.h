// The command lines that enter the synthetic barge's mass and restoring
// after its WAMIT files are read (the files carry neither).
#pragma once

#include <cstdio>
#include <string>

#include "tools/wamitgen/wamit_generator.h"

namespace korvel::sessiontest {

// CHANGE BODY-MATRIX-ELEMENT of element (I, J) (from 0) of MATRIX
// ("BODY-MATRIX" or "RESTORING") of BODY1.
inline std::string MatrixChange(const char* matrix, int i, int j, double value) {
  char line[128];
  std::snprintf(line, sizeof line, "CHANGE BODY-MATRIX-ELEMENT BODY1 %s %d%d %.7E\n", matrix, i + 1, j + 1, value);
  return line;
}

// The changes of every element of the barge's mass and restoring that is
// not 0.
inline std::string BargeMatrixChanges(const wamitgen::Barge& b) {
  std::string lines;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      const std::size_t k = static_cast<std::size_t>(i + 6 * j);
      if (b.mass[k] != 0.0) lines += MatrixChange("BODY-MATRIX", i, j, b.mass[k]);
      if (b.restoring[k] != 0.0) lines += MatrixChange("RESTORING", i, j, b.restoring[k]);
    }
  return lines;
}

}  // namespace korvel::sessiontest
