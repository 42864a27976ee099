// A clean interface environment for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/utility/options.h"
#include "ui/databuf.h"
#include "ui/debug.h"
#include "ui/items.h"
#include "ui/startup_dialog.h"
#include "ui/states.h"
#include "ui/ui_msg.h"

namespace korvel::testing {

inline void ResetInterface() {
  BfReset();
  WxStatesReset();
  WxItemsReset();
  WxJnlDbsReset();
  WxDebugReset();
  uimsg::Discard();
  uimsg::StatusClear();
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetInterface(); }
  void TearDown() override { ResetInterface(); }
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string DataPath(const std::string& name) { return std::string(KORVEL_TEST_DATA) + "/" + name; }
inline std::string BuildPath(const std::string& name) { return std::string(KORVEL_TEST_BUILD) + "/" + name; }

}  // namespace korvel::testing
