// Golden files: a test's output compared byte for byte with a file kept in
// the tree. With KORVEL_UPDATE_GOLDEN set in the environment the file is
// written instead, to be checked by hand before it is committed; the test
// then passes without comparing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace korvel::testing {

// Whether this run writes the golden files instead of comparing with them.
inline bool UpdatingGolden() { return std::getenv("KORVEL_UPDATE_GOLDEN") != nullptr; }

// Compares GOT with the golden file PATH, read as it is on disc (no line-end
// conversion); a missing file fails. When updating, writes GOT to PATH.
inline void ExpectGolden(const std::string& got, const std::string& path) {
  if (UpdatingGolden()) {
    std::ofstream(path, std::ios::binary) << got;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden file " << path;
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str()) << "differs from the golden file " << path;
}

}  // namespace korvel::testing
