// The drawing module's test fixture: a fresh module, kernel and message
// module for each test, the issued messages recorded line by line with the
// severity kind that closed them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/state/reset.h"
#include "graphics/drivers/install.h"
#include "drawing/drawing.h"
#include "tests/support/test_files.h"

namespace korvel::drawingtest {

struct Issued {
  std::vector<std::string> lines;  // without the star columns
  int kind = 0;                    // the severity, for severities 0 to 2
};

inline std::vector<Issued>& Messages() {
  static std::vector<Issued> messages;
  return messages;
}

inline void Record(int kind, int /*code*/, std::string_view text) {
  static Issued pending;
  if (kind == -1) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == '*' || text[i] == ' ')) ++i;
    std::size_t n = text.size();
    while (n > i && text[n - 1] == ' ') --n;
    pending.lines.emplace_back(text.substr(i, n - i));
  } else if (kind >= 0) {
    pending.kind = kind;
    Messages().push_back(pending);
    pending = {};
  }
}

class DrawingModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    Messages().clear();
    Hooks().messageSink = &Record;
    int stars = 2, highest = 2;
    TIDMEL(0, stars, highest);
    // Severities 0, 1 and 2 close their messages with kinds 0, 1 and 2.
    MSGSEV(2, 1);
    GrInstallDrivers();
  }
  void TearDown() override {
    ResetAllState();
    ResetHooksState();
  }
  static void Init(std::string_view program = "KORVEL") {
    int32_t status = 99;
    SKINIT(program, "1.0", "VANTO PROG VERS DATE", 8, status);
    ASSERT_EQ(status, 0);
    Messages().clear();
  }
  // The lines of every message issued so far, one after another.
  static std::vector<std::string> AllLines() {
    std::vector<std::string> all;
    for (const Issued& m : Messages()) all.insert(all.end(), m.lines.begin(), m.lines.end());
    return all;
  }
};

}  // namespace korvel::drawingtest
